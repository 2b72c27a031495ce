/*
 * Latches a button down on a hard hit by a tagged body and frees it through a waiting sequence.
 * The hit fires onPush, starts the mover and sets `pushed`, which blocks further hits. A collision
 * exit while pushed starts the release check, which waits for the mover to rest and then looks for
 * tagged colliders still touching. If it finds one it ends, and the next exit must start it again.
 */
#include "mechanics/buttons/PhysicsButton.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

void PhysicsButton::Visit(FieldVisitor& v) {
  v.Field("effectedTags", effectedTags);
  v.Field("buttonMovement", buttonMovement);
  v.Field("minImpactForce", minImpactForce);
  mech::VisitEvent(v, "onPush", onPush);
  mech::VisitEvent(v, "onRelease", onRelease);
  v.Field("pushed", pushed);
}

void PhysicsButton::Awake() {
  collider.Reset(GetComponent<Collider2D>());
  contacts.assign(kContacts, nullptr);
}

bool PhysicsButton::Affects(const Object* o) const {
  return o && std::find(effectedTags.begin(), effectedTags.end(), o->tag()) != effectedTags.end();
}

bool PhysicsButton::ReadyToMove() const {
  MovingObject* m = buttonMovement.get();
  if (!m) return true;
  return !m->IsMoving && engine().time().time - m->LastMovedTime > kRest;
}

void PhysicsButton::OnCollisionEnter2D(const Collision2D& c) {
  if (pushed || !c.rigidbody || !Affects(c.rigidbody->object())) return;
  // Impulses are tested point by point, not summed: with a minimum of 5, two points of 3 each do
  // not push the button.
  bool hard = std::any_of(c.contacts.begin(), c.contacts.end(),
                          [this](const ContactPoint2D& p) { return p.normalImpulse >= minImpactForce; });
  if (!hard) return;
  onPush.Invoke(this, "onPush");
  if (MovingObject* m = buttonMovement.get()) m->Move();
  pushed = true;
}

void PhysicsButton::OnCollisionExit2D(const Collision2D&) { CheckForRelease(); }

void PhysicsButton::CheckForRelease() {
  if (!pushed) return;
  // Restarting the wait on each exit keeps at most one check pending.
  if (releaseCheckIe_) StopSequence(releaseCheckIe_);
  releaseCheckIe_ = {};
  if (object()->activeInHierarchy()) releaseCheckIe_ = StartSequence(ReleaseCheck());
}

Sequence PhysicsButton::ReleaseCheck() {
  co_await Until([this] { return ReadyToMove(); });
  releaseCheckIe_ = {};
  std::vector<Collider2D*> touching;
  if (Collider2D* own = collider.get()) own->GetContacts(touching);
  std::fill(contacts.begin(), contacts.end(), nullptr);
  for (size_t i = 0; i < touching.size() && i < contacts.size(); ++i) contacts[i] = touching[i];
  for (Collider2D* c : contacts) {
    // The buffer was cleared and then filled from the front, so the first null ends the list.
    if (!c) break;
    Object* body = c->attachedRigidbody() ? c->attachedRigidbody()->object() : c->object();
    if (c->isActiveAndEnabled() && (Affects(body) || Affects(c->object())) && collider && collider->IsTouching(c))
      co_return;  // still pressed
  }
  onRelease.Invoke(this, "onRelease");
  if (MovingObject* m = buttonMovement.get()) m->MoveBack();
  pushed = false;
}

TWINROLL_COMPONENT(PhysicsButton);
