// The counterweight elevator: two cabins hung from one wheel. The cabin carrying more
// mass sinks and the other rises, a step per frame, until a barrier is found below the
// sinking cabin or above the rising one; the chain links slide over the wheel.
#pragma once
#include <vector>

#include "mechanics/MechanicsCommon.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

class FixedWheelController : public engine::Component {
 public:
  TR_COMPONENT(FixedWheelController)
  std::vector<engine::Ref<engine::Object>> chains;
  engine::Ref<engine::Object> fixedWheelRight;
  /// Not used by the behaviour.
  engine::Ref<engine::Object> ropeLeft;
  /// This wheel animates the chain.
  bool isLeft = false;
  /// Units per call.
  float movingSpeed = 0.03f;
  /// Run with each cabin step's direction.
  mech::CallbackList<engine::Vec2> OnElevatorMovement;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnElevatorMoving(engine::Vec2 direction);
  void UpdateChainsPosition(float speed);
  /// Shows each link only between this wheel and the right wheel.
  void UpdateChain();
};

class RopeElevator : public engine::Component {
 public:
  TR_COMPONENT(RopeElevator)
  /// Rays of one barrier probe.
  static constexpr int kRays = 100;
  engine::Ref<engine::Object> fixedWheel;
  engine::Ref<FixedWheelController> fixedWheelController;
  engine::Ref<RopeElevator> siblingRopeElevator;
  /// Units per frame.
  float speed = 0.05f;
  float skinWidth = 0.04f;
  /// Layers of the barriers.
  engine::LayerMask collisionMask = engine::LayerMask(1u << 12);
  engine::Ref<engine::BoxCollider2D> col2D;
  engine::Ref<engine::Rigidbody2D> rigi;
  std::vector<engine::Ref<engine::Object>> chains;
  float sumWeight = 0;
  /// What moves: the cabin's parent.
  engine::Ref<engine::Object> parentTrans;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionExit2D(const engine::Collision2D& c) override;

  float SumWeight() const { return sumWeight; }
  void SetSumWeight(float w) { sumWeight = w; }
  bool CanMoveUpwards() const;
  bool CanMoveDownwards() const;
  void Moving(engine::Vec2 direction);
  bool ExistBarrier(engine::Vec2 direction, float y) const;
  /// Shows each chain link only while it is below the wheel.
  void UpdateChain();

 private:
  /// Bodies standing on the cabin and the mass each added.
  struct Load {
    engine::Ref<engine::Rigidbody2D> body;
    float mass = 0;
  };
  std::vector<Load> loads_;
};
