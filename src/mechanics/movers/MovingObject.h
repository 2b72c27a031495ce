// The curve mover: a run takes `travelTime` seconds, its progress mapped through
// `travelCurve` to how far along `target` (and towards `targetRotation`) the object is.
// Runs go forward or backward, loop or end with a completion event; with
// `interactionWithLine` 1 a "Drawn" body in the way holds the run where it is.
#pragma once
#include <string>
#include <vector>

#include "mechanics/MechanicsCommon.h"
#include "platform/physics/Collider2D.h"

class MovingObject : public engine::Component, public mech::LevelEventTarget {
 public:
  TR_COMPONENT(MovingObject)
  /// Most cast results read by the blocking test.
  static constexpr int kMaxHits = 10;

  /// 1: a "Drawn" body in the way stops the mover.
  int interactionWithLine = 0;
  /// Offset from the start position at full travel (local).
  engine::Vec3 target{};
  /// Rotation at full travel (Euler angles; z is used).
  engine::Vec3 targetRotation{};
  float travelTime = 1;
  /// Keys (progress, travel), progress ascending; straight lines between keys. Empty
  /// means travel = progress.
  std::vector<engine::Vec2> travelCurve{{0, 0}, {1, 1}};
  float initCurvePos = 0;
  bool loop = true;
  bool startOnCreate = true;
  /// Last evaluated curve value; the next run starts from it.
  float currentPos = 0;
  std::string sfxLoop, sfxBump;
  mech::LevelEvent onCompleteMove, onCompleteMoveBack;
  /// Local start pose. Both zero: taken from the object when it wakes.
  engine::Vec3 initPos{};
  /// Start rotation (Euler angles; z is used).
  engine::Vec3 initRot{};
  engine::Ref<engine::Collider2D> collider;
  bool blocked = false;
  bool audioPlaying = false;
  bool IsMoving = false;
  /// Game time when the last non-looping run ended.
  float LastMovedTime = 0;
  /// t of the latest step.
  float lastT = 0;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  bool CallLevelMethod(const std::string& method) override;

  void Init();
  void Move() { Move(false); }
  void MoveBack() { Move(true); }
  void Move(bool backwards);
  /// The curve at progress t (0..1).
  float Curve(float t) const;

 private:
  engine::Sequence Run(bool backwards);
  /// Applies the pose of step t; true when a "Drawn" body blocks it.
  bool StepTo(float t);
  engine::Vec3 PoseAt(float travel, float& rot) const;
  engine::SequenceHandle movementIe_{};
  int64_t lastFinishFrame_ = -1;
};
