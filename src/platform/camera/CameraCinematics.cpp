/*
 * Flies a camera through a list of points and back, as a state machine advanced by Step. Play only
 * arms the run; the next Step captures the starting position and size, so the first leg begins
 * where the camera is then. Each point has a moving phase and a holding phase, and a leg index
 * equal to points.size() means the trip back to home, after which Finish ends the run.
 */
#include "platform/camera/CameraCinematics.h"

#include "platform/camera/CameraModule.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

Vec2 CinematicPoint::Where() const { return target ? target->transform().position().xy() : position; }

void CameraCinematics::Visit(FieldVisitor& v) {
  v.Records("points", points);
  v.Field("speed", speed);
  v.Field("endDuration", endDuration);
}

void CameraCinematics::OnEnable() { engine().Module<CameraModule>().Track(object()); }

void CameraCinematics::Play() {
  if (playing_) return;
  engine().Module<CameraModule>().Track(object());
  playing_ = true;
  justStarted_ = true;
  leg_ = 0;
  holding_ = false;
  t_ = 0;
  if (onCinematicStarted) onCinematicStarted();
}

void CameraCinematics::Stop() {
  if (playing_) Finish();
}

void CameraCinematics::Finish() {
  // Cleared before the callback runs, so the callback can call Play and start a new run.
  playing_ = false;
  if (onCinematicFinished) {
    auto cb = onCinematicFinished;  // the callback may replace itself
    cb();
  }
}

namespace {
float Ease(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}
}  // namespace

Vec2 CameraCinematics::Step(Vec2 cur, Vec2 home, float dt, Camera* cam) {
  if (!playing_) return cur;
  size_t n = points.size();
  auto beginLeg = [&](Vec2 from) {
    legFrom_ = from;
    sizeFrom_ = cam ? cam->orthographicSize : 0;
    t_ = 0;
    holding_ = false;
    if (static_cast<size_t>(leg_) < n) {
      const CinematicPoint& p = points[static_cast<size_t>(leg_)];
      float dist = Vec2::Distance(from, p.Where());
      // An explicit moveDuration wins; otherwise 25 units at speed 10 take 2.5 s. With neither,
      // the leg lasts 0 s and the camera jumps. The duration is fixed here, while Step reads the
      // destination afresh, so a moving target is still reached on time.
      legDuration_ = p.moveDuration > 0 ? p.moveDuration : (speed > 0 ? dist / speed : 0);
    } else {
      legDuration_ = endDuration;
    }
  };
  if (justStarted_) {
    justStarted_ = false;
    startSize_ = cam ? cam->orthographicSize : 0;
    beginLeg(cur);
  }
  float left = dt;
  Vec2 pos = cur;
  // A frame may finish several short legs.
  for (int guard = 0; guard < 64; ++guard) {
    bool returning = static_cast<size_t>(leg_) >= n;
    Vec2 dest = returning ? home : points[static_cast<size_t>(leg_)].Where();
    float destSize = returning ? startSize_ : points[static_cast<size_t>(leg_)].zoom;
    if (!holding_) {
      float need = legDuration_ - t_;
      float step = std::min(left, std::max(0.f, need));
      t_ += step;
      // Unused time carries on into the hold and later legs: with 0.01 s needed and 0.016 s left,
      // 0.006 s goes to the hold.
      left -= step;
      float k = legDuration_ > 0 ? Ease(t_ / legDuration_) : 1.f;
      pos = Vec2::Lerp(legFrom_, dest, k);
      if (cam && destSize > 0) cam->orthographicSize = Lerp(sizeFrom_, destSize, k);
      if (t_ < legDuration_ - 1e-6f) break;
      if (returning) {
        Finish();
        return dest;
      }
      holding_ = true;
      t_ = 0;
    }
    const CinematicPoint& p = points[static_cast<size_t>(leg_)];
    pos = p.Where();
    float need = p.holdDuration - t_;
    float step = std::min(left, std::max(0.f, need));
    t_ += step;
    left -= step;
    if (t_ < p.holdDuration - 1e-6f) break;
    ++leg_;
    beginLeg(pos);
  }
  return pos;
}

}  // namespace engine

TWINROLL_COMPONENT(engine::CameraCinematics);
