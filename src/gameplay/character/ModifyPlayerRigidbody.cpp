/*
 * Lowers a character's linear drag to 1.5 on entering the trigger and to 1 while it stays, then
 * starts a timed restore on leaving. Enter and stay change the body that touched the zone, while
 * the restore goes to `player`.
 */
#include "gameplay/character/ModifyPlayerRigidbody.h"

#include "platform/physics/Rigidbody2D.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
Rigidbody2D* PlayerBody(Collider2D* other) {
  // Null and untagged colliders give null, which the callers skip.
  if (!other || !other->CompareTag("Player")) return nullptr;
  Rigidbody2D* rb = other->attachedRigidbody();
  return rb ? rb : other->GetComponent<Rigidbody2D>();
}
}  // namespace

void ModifyPlayerRigidbody::Visit(FieldVisitor& v) {
  v.Field("waitTime", waitTime);
  v.Field("player", player);
}

void ModifyPlayerRigidbody::OnTriggerEnter2D(Collider2D* other) {
  if (Rigidbody2D* rb = PlayerBody(other)) rb->SetDrag(1.5f);
}

void ModifyPlayerRigidbody::OnTriggerStay2D(Collider2D* other) {
  if (Rigidbody2D* rb = PlayerBody(other)) rb->SetDrag(1.f);
}

void ModifyPlayerRigidbody::OnTriggerExit2D(Collider2D* other) {
  if (other && other->CompareTag("Player")) StartSequence(RestoreDrag());
}

Sequence ModifyPlayerRigidbody::RestoreDrag() {
  co_await Wait(waitTime);
  // Looked up after the wait, since the object may be gone by then.
  if (Object* p = player.get())
    if (auto* rb = p->GetComponent<Rigidbody2D>()) rb->SetDrag(2.5f);
}

TWINROLL_COMPONENT(ModifyPlayerRigidbody);
