// Platforms driven by the tilt of a lever (the own object's rotation, or named levers'):
// a lever counts as tipped when the z of its rotation quaternion is above 0.
#pragma once
#include <cstdint>

#include "mechanics/MechanicsCommon.h"
#include "platform/camera/CameraCinematics.h"

/// Two platforms that slide to their marks while the lever is tipped, and back.
class Move2Platform : public engine::Component {
 public:
  TR_COMPONENT(Move2Platform)
  /// Seconds the lever must stay tipped before the fly-over plays.
  static constexpr float kCinematicCheck = 0.5f;
  engine::Ref<engine::Object> platform1, platform2, pos1, pos2;
  float speed = 2;
  engine::Ref<engine::CameraCinematics> cinematic;
  /// The fly-over has been shown.
  bool moved = false;
  /// The opening sound has been played.
  bool playingAudio = false;
  engine::Vec2 startPos1{}, startPos2{};

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  engine::Sequence CheckCinematic();
  bool checking_ = false;
};

/// A combination lock of three levers: tipped, leaning back, tipped.
class Move2Platform1 : public engine::Component {
 public:
  TR_COMPONENT(Move2Platform1)
  engine::Ref<engine::Object> platform1, platform2, pos1, pos2;
  float speed = 2;
  engine::Ref<engine::Object> canGat1, canGat2, canGat3;
  engine::Vec2 startPos1{}, startPos2{};

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  /// The three levers show the opening pattern.
  bool Unlocked() const;
};

/// Turns `target` while its own lever is tipped.
class CheckRotation : public engine::Component {
 public:
  TR_COMPONENT(CheckRotation)
  engine::Ref<engine::Object> target;
  int32_t speed = 90;
  float speed1 = 0;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
};
