// A camera fly-over: the camera travels to each point in turn (eased), holds there, and
// finally travels back to where following would put it; then following resumes and the
// finished callback runs.
#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {

class Camera;

struct CinematicPoint {
  Vec2 position{0, 0};
  Ref<Object> target;        // when set, its position replaces `position`
  float holdDuration = 1;    // seconds spent at the point
  float moveDuration = 0;    // seconds to get there; 0 = distance / speed
  float zoom = 0;            // camera size at the point; 0 keeps the size
  void Visit(FieldVisitor& v) {
    v.Field("position", position);
    v.Field("target", target);
    v.Field("holdDuration", holdDuration);
    v.Field("moveDuration", moveDuration);
    v.Field("zoom", zoom);
  }
  Vec2 Where() const;
};

class CameraCinematics : public Component {
 public:
  TR_COMPONENT(CameraCinematics)
  std::vector<CinematicPoint> points;
  /// Travel speed in units per second for points without a move duration.
  float speed = 10;
  /// Seconds for the trip back at the end.
  float endDuration = 1;
  /// Runs when a cinematic ends (also when stopped).
  std::function<void()> onCinematicFinished;
  std::function<void()> onCinematicStarted;

  void Visit(FieldVisitor& v) override;
  void OnEnable() override;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Index of the point travelled to or held (points.size() while returning).
  int currentPoint() const { return leg_; }

  // Used by CameraModule: the camera centre for this frame; `home` is where following
  // would put the camera.
  Vec2 Step(Vec2 current, Vec2 home, float dt, Camera* cam);

 private:
  void Finish();
  bool playing_ = false;
  bool justStarted_ = false;
  int leg_ = 0;
  bool holding_ = false;
  float t_ = 0, legDuration_ = 0;
  Vec2 legFrom_{};
  float sizeFrom_ = 0, startSize_ = 0;
};

}  // namespace engine
