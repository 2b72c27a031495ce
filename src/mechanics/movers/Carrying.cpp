/*
 * Contact and frame callbacks change how other objects relate to this one. Riders are re-parented
 * when a contact begins and released when it ends, while the pass-through body keeps its collider
 * pairs ignored by checking them every frame. The reset point records a position at start and
 * writes it back when level data asks for it by method name.
 */
#include "mechanics/movers/Carrying.h"

#include "gameplay/character/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Physics2D.h"

using namespace engine;

void SetParent::Visit(FieldVisitor& v) { v.Field("isCanCheckCollision", isCanCheckCollision); }

Object* SetParent::RiderOf(const Collision2D& c) {
  // The body's object comes first, so a collider sitting on a child object still yields the whole
  // body as the rider.
  if (c.rigidbody) return c.rigidbody->object();
  return c.collider ? c.collider->object() : nullptr;
}

void SetParent::OnCollisionEnter2D(const Collision2D& c) {
  // The enabled flag is tested by hand because ChainMove suspends carrying by switching this
  // component off.
  if (!enabled() || !isCanCheckCollision) return;
  Object* rider = RiderOf(c);
  if (!rider || !(rider->CompareTag("Player") || rider->CompareTag("Box"))) return;
  // Parenting an object to itself or to its own descendant would make a loop in the hierarchy.
  if (rider == object() || transform().IsChildOf(&rider->transform())) return;
  rider->transform().SetParent(&transform(), true);
}

void SetParent::OnCollisionExit2D(const Collision2D& c) {
  if (!enabled() || !isCanCheckCollision) return;
  Object* rider = RiderOf(c);
  if (!rider || !(rider->CompareTag("Player") || rider->CompareTag("Box"))) return;
  // The rider may have been taken over by another carrier meanwhile, so it is released only if it
  // is still a child of this one.
  if (rider->activeInHierarchy() && rider->transform().parent() == &transform())
    rider->transform().SetParent(nullptr, true);
}

void DisableCollision::Start() {
  if (PlayerController* r = mech::Red()) red_.Reset(r->object());
  if (PlayerController* b = mech::Blue()) blue_.Reset(b->object());
}

void DisableCollision::Update() {
  auto* mine = GetComponent<Collider2D>();
  if (!mine) return;
  for (Object* o : {red_.get(), blue_.get()}) {
    if (!o) continue;
    // Checking each frame also covers colliders the characters gain later. Pairs already ignored
    // are not set again.
    for (Collider2D* c : o->GetComponents<Collider2D>())
      if (!Physics2D::GetIgnoreCollision(mine, c)) Physics2D::IgnoreCollision(mine, c, true);
  }
}

void ResetObjectsPositionL2::Start() {
  if (Object1) start_ = Object1->transform().position().xy();
}

void ResetObjectsPositionL2::ResetPosition() {
  if (Object1) Object1->transform().SetPosition(Vec3(start_, 0));
}

bool ResetObjectsPositionL2::CallLevelMethod(const std::string& method) {
  // False tells the caller that the name is not one of this component's methods.
  if (method != "ResetPosition") return false;
  ResetPosition();
  return true;
}

TWINROLL_COMPONENT(SetParent);
TWINROLL_COMPONENT(DisableCollision);
TWINROLL_COMPONENT(GetTransform);
TWINROLL_COMPONENT(ResetObjectsPositionL2);
