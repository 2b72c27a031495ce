/*
 * The head gathers its two zone flags from trigger callbacks and reads them only when a collision
 * begins, so both must be set before the contact for it to hurt. The mover works apart from the
 * head: its trigger callbacks change moveOn, at once on entry and after a delay on exit, and
 * Update reads that flag each frame to pick the hammer's goal.
 */
#include "mechanics/projectiles/Hammer.h"

#include "gameplay/GameplayServices.h"
#include "mechanics/Harm.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"

using namespace engine;

void TopHammer::Visit(FieldVisitor& v) {
  v.Field("damageToGive", damageToGive);
  v.Field("deathZone", deathZone);
  v.Field("onZone", onZone);
}

void TopHammer::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  if (other->CompareTag("Rocks")) deathZone = true;
  if (other->CompareTag("Player")) onZone = true;
}

void TopHammer::OnTriggerExit2D(Collider2D* other) {
  if (!other) return;
  // Set by a tag but cleared by an object name: a rock that leaves under another name changes
  // nothing, and renaming DownHammer in the level would leave the flag set.
  if (other->object()->name() == "DownHammer") deathZone = false;
  if (other->CompareTag("Player")) onZone = false;
}

void TopHammer::OnCollisionEnter2D(const Collision2D& c) {
  Object* o = c.gameObject();
  if (!o || !o->CompareTag("Player") || !deathZone || !onZone) return;
  gameplay::PlaySound("dameSfx");
  mechanics::HurtWithKnockback(mechanics::PlayerOf(c.collider), static_cast<float>(damageToGive), object());
}

void EventPointForHammer::Visit(FieldVisitor& v) {
  v.Field("hammer", hammer);
  v.Field("startPos", startPos);
  v.Field("endPos", endPos);
  v.Field("moveSpeed", moveSpeed);
  v.Field("moveOn", moveOn);
}

void EventPointForHammer::OnTriggerEnter2D(Collider2D* other) {
  if (other && other->CompareTag("Player")) moveOn = true;
}

void EventPointForHammer::OnTriggerExit2D(Collider2D* other) {
  // The return is not cancelled by a character coming back within the second.
  if (other && other->CompareTag("Player")) StartSequence(ClearLater());
}

Sequence EventPointForHammer::ClearLater() {
  co_await Wait(kReturnDelay);
  moveOn = false;
}

void EventPointForHammer::Update() {
  Object* h = hammer.get();
  Object* a = startPos.get();
  Object* b = endPos.get();
  if (!h || !a || !b) return;
  float step = moveSpeed * engine().time().deltaTime;
  Vec2 goal = moveOn ? b->transform().position().xy() : a->transform().position().xy();
  // With moveSpeed 5 the hammer goes out at 5 units per second and returns at about 1.67.
  if (!moveOn) step /= kReturnSlowdown;
  h->transform().SetPosition(Vec2::MoveTowards(h->transform().position().xy(), goal, step));
}

TWINROLL_COMPONENT(TopHammer);
TWINROLL_COMPONENT(EventPointForHammer);
