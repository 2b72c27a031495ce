// HingeJoint2D: pins this object's body to another body (or to the world) at an anchor
// and lets it turn about that point, optionally within limits and driven by a motor.
// Built on a Box2D revolute joint; angles are degrees of our body relative to the
// connected one, measured from the pose both had when the joint was made.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

class b2RevoluteJoint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

struct JointAngleLimits2D {
  float min = 0;  // degrees
  float max = 0;
};

struct JointMotor2D {
  float motorSpeed = 0;       // degrees per second
  float maxMotorTorque = 10000;  // N*m
};

class HingeJoint2D : public Component {
 public:
  TR_COMPONENT(HingeJoint2D)
  ~HingeJoint2D() override;
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The other body; null pins to the world.
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody2D* rb);
  /// Anchor in this object's local space.
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 a);
  /// Anchor in the connected body's local space (world space without a body).
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 a);
  /// When set, the connected anchor is computed from `anchor` when the joint is made.
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool a) { autoConfigure_ = a; Rebuild(); }
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool e) { enableCollision_ = e; Rebuild(); }

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool u);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D l);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool u);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D m);

  /// Current angle (degrees) and speed (degrees per second).
  float jointAngle() const;
  float jointSpeed() const;
  /// Motor torque applied in the last step.
  float motorTorque(float dt) const;
  bool isBuilt() const { return joint_ != nullptr; }
  b2RevoluteJoint* joint() const { return joint_; }

 private:
  friend class PhysicsWorld;
  void Rebuild();
  void Push();
  /// Limits ordered and motor values inside what the solver copes with (logged when clamped).
  JointAngleLimits2D SafeLimits();
  JointMotor2D SafeMotor();

  Ref<Rigidbody2D> connectedBody_;
  Vec2 anchor_{};
  Vec2 connectedAnchor_{};
  bool autoConfigure_ = true;
  bool enableCollision_ = false;
  bool useLimits_ = false;
  JointAngleLimits2D limits_{};
  bool useMotor_ = false;
  JointMotor2D motor_{};

  b2RevoluteJoint* joint_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  bool wanted_ = false;  // enabled and active: the world builds it when both bodies exist
};

}  // namespace engine
