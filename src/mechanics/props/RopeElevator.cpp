/*
 * Collisions keep a running mass for each cabin, and Update compares it with the sibling's. The
 * heavier cabin moves both, so one comparison drives the pair, and each step goes to the cabin's
 * parent rather than the cabin. Moving then reports the direction to the wheel controller, which
 * shifts its links and hides those outside its span. The wheel must be enabled to hear these
 * steps.
 */
#include "mechanics/props/RopeElevator.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Physics2D.h"

using namespace engine;

// ---------------------------------------------------------------- wheel

void FixedWheelController::Visit(FieldVisitor& v) {
  v.Field("chains", chains);
  v.Field("fixedWheelRight", fixedWheelRight);
  v.Field("ropeLeft", ropeLeft);
  v.Field("isLeft", isLeft);
  v.Field("movingSpeed", movingSpeed);
}

void FixedWheelController::OnEnable() {
  OnElevatorMovement.Add(this, [this](Vec2 d) { OnElevatorMoving(d); });
  UpdateChain();
}

void FixedWheelController::OnDisable() { OnElevatorMovement.Remove(this); }

void FixedWheelController::OnElevatorMoving(Vec2 direction) {
  if (!isLeft) return;
  UpdateChainsPosition(direction.y > 0 ? movingSpeed : -movingSpeed);
  UpdateChain();
}

void FixedWheelController::UpdateChainsPosition(float speed) {
  // Hidden links are shifted too, so they can come back into the span and be shown again.
  for (auto& c : chains)
    if (Object* o = c.get()) o->transform().Translate({speed, 0});
}

void FixedWheelController::UpdateChain() {
  if (!fixedWheelRight) return;
  float a = transform().position().x, b = fixedWheelRight->transform().position().x;
  float lo = std::min(a, b), hi = std::max(a, b);
  for (auto& c : chains)
    if (Object* o = c.get()) {
      float x = o->transform().position().x;
      o->SetActive(x >= lo && x <= hi);
    }
}

// ---------------------------------------------------------------- cabin

void RopeElevator::Visit(FieldVisitor& v) {
  v.Field("fixedWheel", fixedWheel);
  v.Field("siblingRopeElevator", siblingRopeElevator);
  v.Field("speed", speed);
  v.Field("skinWidth", skinWidth);
  int mask = static_cast<int>(collisionMask.value);
  v.Field("collisionMask", mask);
  collisionMask = LayerMask(static_cast<uint32_t>(mask));
  v.Field("chains", chains);
  v.Field("sumWeight", sumWeight);
}

void RopeElevator::Start() {
  if (Transform* p = transform().parent()) parentTrans.Reset(p->object());
  col2D.Reset(GetComponent<BoxCollider2D>());
  rigi.Reset(GetComponent<Rigidbody2D>());
  if (fixedWheel) fixedWheelController.Reset(fixedWheel->GetComponent<FixedWheelController>());
  UpdateChain();
}

void RopeElevator::UpdateChain() {
  if (!fixedWheel) return;
  float top = fixedWheel->transform().position().y;
  for (auto& c : chains)
    if (Object* o = c.get()) o->SetActive(o->transform().position().y < top);
}

void RopeElevator::OnCollisionEnter2D(const Collision2D& c) {
  Rigidbody2D* rb = c.collider ? c.collider->attachedRigidbody() : nullptr;
  if (!rb || rb == rigi.get() || rb->bodyType() == RigidbodyType2D::Static) return;
  // The mass is stored with the load so that the exit subtracts exactly what was added, even if
  // the body's mass changes meanwhile. Parenting makes the load travel with the cabin.
  float m = rb->mass();
  sumWeight += m;
  loads_.push_back({Ref<Rigidbody2D>(rb), m});
  rb->transform().SetParent(&transform(), true);
}

void RopeElevator::OnCollisionExit2D(const Collision2D& c) {
  Object* other = c.collider ? c.collider->object() : nullptr;
  if (other && other->CompareTag("Ground")) speed = 0;
  Rigidbody2D* rb = c.collider ? c.collider->attachedRigidbody() : nullptr;
  if (!rb) return;
  auto it = std::find_if(loads_.begin(), loads_.end(), [rb](const Load& l) { return l.body.get() == rb; });
  if (it == loads_.end()) return;
  sumWeight -= it->mass;
  // Adding and subtracting floats can leave a tiny remainder, which would make an empty cabin
  // outweigh an empty sibling, as Update moves on any excess.
  if (sumWeight < 1e-4f) sumWeight = 0;
  loads_.erase(it);
  // A body that has been given another parent in the meantime keeps it.
  if (rb->object()->activeInHierarchy() && rb->transform().parent() == &transform()) rb->transform().SetParent(nullptr, true);
}

void RopeElevator::Update() {
  RopeElevator* sib = siblingRopeElevator.get();
  // Equal weights rest. Both barrier checks come before either move, so the cabins step together
  // or not at all.
  if (sib && sumWeight > sib->sumWeight && CanMoveDownwards() && sib->CanMoveUpwards()) {
    Moving({0, -1});
    sib->Moving({0, 1});
  }
  UpdateChain();
}

void RopeElevator::Moving(Vec2 direction) {
  Object* p = parentTrans.get();
  if (!p) return;
  Vec3 at = transform().position();
  // The cabin sits where its parent is plus its own offset: the parent goes one step on.
  Vec3 offset = at - p->transform().position();
  // With the cabin at y = 5, its parent at y = 8 and a downward step of 0.05, the offset is -3 and
  // the parent goes to 4.95 + 3 = 7.95. The parent's own z is kept.
  p->transform().SetPosition(Vec3(at.xy() + direction * speed - offset.xy(), p->transform().position().z));
  if (FixedWheelController* w = fixedWheelController.get()) w->OnElevatorMovement(direction);
}

bool RopeElevator::CanMoveDownwards() const {
  if (!col2D || !col2D->hasFixtures()) return false;
  Rect b = col2D->bounds();
  // Rays start one skinWidth outside the box and run one more: from a bottom edge at 2 they cover
  // 1.96 down to 1.92.
  return !ExistBarrier({0, -1}, b.y - skinWidth);
}

bool RopeElevator::CanMoveUpwards() const {
  if (!col2D || !col2D->hasFixtures()) return false;
  Rect b = col2D->bounds();
  return !ExistBarrier({0, 1}, b.y + b.h + skinWidth);
}

bool RopeElevator::ExistBarrier(Vec2 direction, float y) const {
  if (!col2D) return false;
  Rect b = col2D->bounds();
  // The inset of 0.08 at both ends keeps walls beside the cabin from counting. A cabin 2.14 wide
  // gets rays 1.98 / 99 = 0.02 apart.
  float x0 = b.x + 2 * skinWidth, x1 = b.x + b.w - 2 * skinWidth;
  for (int i = 0; i < kRays; ++i) {
    float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(kRays - 1);
    RaycastHit2D hit = Physics2D::Raycast({x, y}, direction, skinWidth, collisionMask);
    if (!hit) continue;
    Object* o = hit.collider->object();
    Object* body = hit.rigidbody ? hit.rigidbody->object() : o;
    // Riders on the roof must not stop a rising cabin, but the same bodies under a sinking one do
    // block it. The tag may be on the collider's object or on its body.
    if (direction.y > 0 && (o->CompareTag("Player") || o->CompareTag("Stone") || body->CompareTag("Player") ||
                            body->CompareTag("Stone")))
      continue;
    if (body == object() || (hit.collider->attachedRigidbody() && hit.collider->attachedRigidbody() == rigi.get()))
      continue;
    return true;
  }
  return false;
}

TWINROLL_COMPONENT(FixedWheelController);
TWINROLL_COMPONENT(RopeElevator);
