// The follow camera: a component on the camera object that keeps its targets in view.
//
// Per frame (CameraModule, after LateUpdate): the goal is the mid point of the targets
// plus `offset` plus the forward-focus look-ahead; the camera eases towards it on each
// axis (smoothness 0 snaps; otherwise the distance shrinks by a factor e every
// `smoothness` seconds, whatever the frame rate), trigger-zoom zones ease the camera
// size, and NumericBoundaries keep the whole view inside the level. Cinematics take over
// while they play; shakes are added to the final position only.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/Camera.h"

namespace engine {

class ZoomTrigger;

/// Limits of the camera area in world units; the view rectangle is kept inside.
class NumericBoundaries : public Component {
 public:
  TR_COMPONENT(NumericBoundaries)
  bool useBounds = true;
  float left = -50, right = 50, bottom = -50, top = 50;
  void Visit(FieldVisitor& v) override;
  /// Moves a view centre so a view of half size (hw, hh) stays inside.
  Vec2 Clamp(Vec2 centre, float hw, float hh) const;
};

/// Look-ahead in the direction the targets move. Switch it with SetEnabled.
class ForwardFocus : public Component {
 public:
  TR_COMPONENT(ForwardFocus)
  /// How far ahead to look, as a fraction of the view width / height.
  float leftFocus = 0.2f, rightFocus = 0.2f, topFocus = 0.f, bottomFocus = 0.f;
  /// Target speed (units per second) from which the motion counts.
  float velocityThreshold = 1.f;
  /// Time constant (seconds) of the look-ahead easing.
  float transitionSmoothness = 0.5f;
  /// Keep looking ahead when the targets stop.
  bool maintainInfluenceOnStop = true;
  void Visit(FieldVisitor& v) override;

  /// Advances the look-ahead for the targets' velocity; `view` is the view's full size.
  /// Disabled, the look-ahead eases back to zero.
  Vec2 Step(Vec2 velocity, Vec2 view, float dt, bool active);
  Vec2 current() const { return current_; }
  void Reset() { current_ = {}; direction_ = {}; }

 private:
  Vec2 current_{};
  Vec2 direction_{};
};

class FollowCamera : public Component {
 public:
  TR_COMPONENT(FollowCamera)
  /// Ordered follow targets; the camera follows their mid point.
  std::vector<Ref<Object>> targets;
  float horizontalFollowSmoothness = 0.15f;
  float verticalFollowSmoothness = 0.15f;
  bool followHorizontal = true, followVertical = true;
  Vec2 offset{0, 0};
  /// Jump onto the targets on the first frame.
  bool centerOnStart = true;

  void Visit(FieldVisitor& v) override;
  void OnEnable() override;

  /// The first target's transform (null when none).
  Transform* FirstTarget() const;
  /// Replaces the first target (adds one when the list is empty; null removes it).
  void SetFirstTarget(Transform* t);
  void AddTarget(Transform* t);
  void RemoveTarget(Transform* t);
  /// Mid point of the live targets; false when there is none.
  bool TargetsMidPoint(Vec2& out) const;
  /// Where the camera wants to be now (targets + offset + look-ahead), if any target.
  bool Goal(Vec2& out) const;
  /// Snaps to the goal on the next step.
  void CenterOnTargets() { snapNext_ = true; }
  /// Both smoothness values.
  void SetSmoothness(float s) { horizontalFollowSmoothness = verticalFollowSmoothness = s; }

  /// The zoom zone the first target is in (null when none).
  ZoomTrigger* activeZoom() const { return zoom_.get(); }
  bool zooming() const { return zoomState_ != ZoomState::Idle; }

  // Used by CameraModule.
  Vec2 Follow(Vec2 current, float dt, Camera* cam);
  void UpdateZoom(Camera* cam, float dt, const std::vector<ZoomTrigger*>& zones);

 private:
  enum class ZoomState { Idle, In, Out };
  bool snapNext_ = true;
  bool hasPrev_ = false;
  Vec2 prevMid_{};
  Vec2 velocity_{};
  Vec2 look_{};
  ZoomState zoomState_ = ZoomState::Idle;
  float baseSize_ = 0;
  float zoomSmooth_ = 0.5f;
  Ref<ZoomTrigger> zoom_;
};

/// Exponential approach: the gap shrinks by e every `smoothness` seconds (0 snaps).
float SmoothTowards(float current, float target, float smoothness, float dt);

}  // namespace engine
