/*
 * Keeps the hinge's settings and passes them to a Box2D revolute joint that the physics world
 * owns. Enabling only marks the hinge, and the world makes the joint later, so settings must work
 * with or without a live joint. Changes to bodies, anchors or collision go through Rebuild, which
 * destroys the joint and queues a new one, while limits and motor go through Push, which updates
 * the live joint in place.
 */
#include "platform/physics/HingeJoint2D.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

HingeJoint2D::~HingeJoint2D() {
  if (world_ && joint_) world_->DestroyJoint(this);
}

void HingeJoint2D::Visit(FieldVisitor& v) {
  v.Field("connectedBody", connectedBody_);
  v.Field("anchor", anchor_);
  v.Field("connectedAnchor", connectedAnchor_);
  v.Field("autoConfigureConnectedAnchor", autoConfigure_);
  v.Field("enableCollision", enableCollision_);
  v.Field("useLimits", useLimits_);
  v.Field("lowerAngle", limits_.min);
  v.Field("upperAngle", limits_.max);
  v.Field("useMotor", useMotor_);
  v.Field("motorSpeed", motor_.motorSpeed);
  v.Field("maxMotorTorque", motor_.maxMotorTorque);
  if (joint_) Push();
}

void HingeJoint2D::OnEnable() {
  wanted_ = true;
  PhysicsWorld& w = engine().Module<PhysicsWorld>();
  w.MarkJoint(this);
}

void HingeJoint2D::OnDisable() {
  wanted_ = false;
  if (world_) world_->DestroyJoint(this);
}

void HingeJoint2D::OnDestroy() {
  wanted_ = false;
  if (world_) world_->DestroyJoint(this);
}

// A disabled hinge does nothing here; the changed fields wait for the next enable. Rebuilding also
// restarts angle measurement from the pose at that moment, so limits then apply around a new zero.
void HingeJoint2D::Rebuild() {
  if (!world_ || !wanted_) return;
  world_->DestroyJoint(this);
  world_->MarkJoint(this);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* rb) {
  connectedBody_.Reset(rb);
  Rebuild();
}
void HingeJoint2D::SetAnchor(Vec2 a) {
  anchor_ = a;
  Rebuild();
}
void HingeJoint2D::SetConnectedAnchor(Vec2 a) {
  connectedAnchor_ = a;
  // An explicit anchor must switch this off, or the next build would replace it with a computed
  // one.
  autoConfigure_ = false;
  Rebuild();
}

// Clamped in place, so a bad value is reported once.
JointAngleLimits2D HingeJoint2D::SafeLimits() {
  using namespace physics_detail;
  limits_.min = Limit(limits_.min, -kMaxJointAngle, kMaxJointAngle, "lowerAngle", object());
  limits_.max = Limit(limits_.max, -kMaxJointAngle, kMaxJointAngle, "upperAngle", object());
  // Box2D needs lower <= upper, so swapped limits are ordered in the result only: min 30, max -10
  // returns {-10, 30} while the fields keep their order.
  return {std::min(limits_.min, limits_.max), std::max(limits_.min, limits_.max)};
}

JointMotor2D HingeJoint2D::SafeMotor() {
  using namespace physics_detail;
  motor_.motorSpeed = Limit(motor_.motorSpeed, -kMaxMotorSpeed, kMaxMotorSpeed, "motorSpeed", object());
  motor_.maxMotorTorque = Limit(motor_.maxMotorTorque, 0, kMaxMotorTorque, "maxMotorTorque", object());
  return motor_;
}

void HingeJoint2D::Push() {
  if (!joint_) return;
  joint_->EnableLimit(useLimits_);
  JointAngleLimits2D lim = SafeLimits();
  joint_->SetLimits(lim.min * kDeg2Rad, lim.max * kDeg2Rad);
  joint_->EnableMotor(useMotor_);
  JointMotor2D motor = SafeMotor();
  joint_->SetMotorSpeed(motor.motorSpeed * kDeg2Rad);
  joint_->SetMaxMotorTorque(motor.maxMotorTorque);
  // The solver skips sleeping bodies, so both are woken for the new values to act.
  joint_->GetBodyA()->SetAwake(true);
  joint_->GetBodyB()->SetAwake(true);
  if (world_) {
    world_->TouchBody(physics_detail::BodyOf(joint_->GetBodyA()));
    world_->TouchBody(physics_detail::BodyOf(joint_->GetBodyB()));
  }
}

void HingeJoint2D::SetUseLimits(bool u) {
  useLimits_ = u;
  Push();
}
void HingeJoint2D::SetLimits(JointAngleLimits2D l) {
  limits_ = l;
  Push();
}
void HingeJoint2D::SetUseMotor(bool u) {
  useMotor_ = u;
  Push();
}
void HingeJoint2D::SetMotor(JointMotor2D m) {
  motor_ = m;
  Push();
}

float HingeJoint2D::jointAngle() const { return joint_ ? joint_->GetJointAngle() * kRad2Deg : 0.f; }
float HingeJoint2D::jointSpeed() const { return joint_ ? joint_->GetJointSpeed() * kRad2Deg : 0.f; }
// Box2D wants the inverse step: dt 0.02 passes 50. A dt of zero or less returns 0 instead of
// dividing.
float HingeJoint2D::motorTorque(float dt) const { return joint_ && dt > 0 ? joint_->GetMotorTorque(1.f / dt) : 0.f; }

}  // namespace engine

TWINROLL_COMPONENT(engine::HingeJoint2D);
