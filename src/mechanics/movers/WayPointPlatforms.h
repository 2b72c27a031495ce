// Platforms that travel between way points at a constant speed, and the small tween
// movers: back and forth on their own, moved by a character's touch, a rope that drops.
#pragma once
#include <cstdint>
#include <vector>

#include "mechanics/MechanicsCommon.h"
#include "platform/audio/AudioSource.h"

/// Shared way-point walk: towards `currentPoint`, then the next point, for ever.
class WayPointMover : public engine::Component {
 public:
  engine::Ref<engine::Object> platform;
  std::vector<engine::Ref<engine::Object>> points;
  int32_t pointSelection = 0;
  /// The point it heads for.
  engine::Ref<engine::Object> currentPoint;
  float moveSpeed = 3;

  void Awake() override;
  void FixedUpdate() override;

 protected:
  void VisitPoints(engine::FieldVisitor& v);
  /// Where the platform goes this step (the point, or only its height).
  virtual engine::Vec2 Goal(engine::Vec2 platformPos, engine::Vec2 point) const { return point; }
  void Advance();
};

class NewMovingPlatform : public WayPointMover {
 public:
  TR_COMPONENT(NewMovingPlatform)
  /// Not used by the behaviour.
  float rotationSpeed = 3;
  engine::Ref<engine::Object> platformRoration;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

class MovingPlatform : public WayPointMover {
 public:
  TR_COMPONENT(MovingPlatform)
  engine::Ref<engine::AudioSource> audioSource;
  bool isVisible = false;
  /// Not used by the behaviour.
  engine::Ref<engine::Object> rb;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnBecameVisible() override { isVisible = true; }
  void OnBecameInvisible() override { isVisible = false; }
};

/// Moves only vertically: its points share its x.
class AutoMoveRotation : public WayPointMover {
 public:
  TR_COMPONENT(AutoMoveRotation)
  /// Not used by the behaviour.
  float rotationSpeed = 3;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

 protected:
  engine::Vec2 Goal(engine::Vec2 platformPos, engine::Vec2 point) const override { return {platformPos.x, point.y}; }
};

/// Back and forth to `endPos` for ever.
class AutoMovePlatform : public engine::Component {
 public:
  TR_COMPONENT(AutoMovePlatform)
  engine::Vec3 endPos{};
  float delayTime = 0;
  float durationTime = 2;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

/// Each entry of a character moves `ObjectMove` to `targetPosition`.
class MoveObj : public engine::Component {
 public:
  TR_COMPONENT(MoveObj)
  engine::Ref<engine::Object> ObjectMove;
  engine::Vec3 targetPosition{};
  float durationTime = 1;
  /// Not used by the behaviour.
  float delayTime = 0;
  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

/// A rope that sinks to `pos2` from the first frame and is pulled to `pos1` when a
/// character first walks in.
class MovingAuto : public engine::Component {
 public:
  TR_COMPONENT(MovingAuto)
  engine::Ref<engine::Object> Rope, pos1, pos2;
  int32_t time = 2;
  bool checkFrist = true;
  /// Not used by the behaviour.
  float speed = 0;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

/// Runs level-data calls on the first frame (for example a curve mover's Init).
class StartEvent : public engine::Component {
 public:
  TR_COMPONENT(StartEvent)
  mech::LevelEvent onStart;
  void Visit(engine::FieldVisitor& v) override { mech::VisitEvent(v, "onStart", onStart); }
  void Start() override { onStart.Invoke(this, "onStart"); }
};
