// Props rolled by hand: the ball (or box) the selected character pushes from the side or
// walks on top of, the log it turns from below, and a gear train that passes a spin on.
#pragma once
#include "gameplay/character/PlayerController.h"
#include <cstdint>
#include <vector>

#include "mechanics/MechanicsCommon.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"

class BoxMoving : public engine::Component {
 public:
  TR_COMPONENT(BoxMoving)
  /// Offsets of the contact point from the centre that mark a side, and the probes.
  static constexpr float kSide = 1.5f, kProbeX = 1.65f, kProbeY = 1.4f, kProbeRadius = 0.1f;
  /// How far inside kSide a contact point may fall and still count: the solver lets
  /// touching shapes sink into each other by a few hundredths.
  static constexpr float kSideTolerance = 0.05f;
  enum Direction : int32_t { None = -1, OnTop = 1, OnLeft = 2, OnRight = 3 };

  int32_t direction = None;
  float speed = 30, speedScale = 1;
  engine::Ref<engine::Rigidbody2D> rigidBody;
  /// The touching character, or null.
  engine::Ref<engine::Object> player;
  engine::LayerMask whatIsGround = engine::LayerMask(1u << 12);
  engine::Ref<engine::AudioSource> audioSource;
  bool isGround = false;
  /// Not used by the behaviour.
  int32_t count = 0;
  /// Set by the characters while one of them touches a "Box".
  /// checkMove: a character touches a "Box" (kept by the character controller, per engine).
  static bool checkMove() { return PlayerController::boxPushAllowed(); }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionStay2D(const engine::Collision2D& c) override;
  void OnCollisionExit2D(const engine::Collision2D& c) override;
  void FixedUpdate() override;

  /// The side the character is on, from a contact point (floor and wall probes included).
  int32_t DirectionFrom(engine::Vec2 contactPoint) const;
};

class TruggleRootRotate : public engine::Component {
 public:
  TR_COMPONENT(TruggleRootRotate)
  /// The character touches it from below its centre.
  bool checkUp = false;
  /// Degrees per second.
  float speed = 100;
  engine::Ref<engine::Rigidbody2D> rigidBody;
  engine::Ref<engine::Object> player;
  engine::Ref<engine::AudioSource> audioSource;
  /// Not used by the behaviour.
  bool isGround = false;
  /// checkMove: a character touches a "Box" (kept by the character controller, per engine).
  static bool checkMove() { return PlayerController::boxPushAllowed(); }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionExit2D(const engine::Collision2D& c) override;
  void FixedUpdate() override;
};

class RotateTruckle : public engine::Component {
 public:
  TR_COMPONENT(RotateTruckle)
  std::vector<engine::Ref<engine::Rigidbody2D>> truckleRoot, truckleRotate;
  std::vector<float> scaleForce;
  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;
};

