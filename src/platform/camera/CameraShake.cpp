/*
 * Produces a camera offset from any number of overlapping timed shakes, up to a cap, plus one
 * constant shake. Each source has its own Wobble, which glides between random directions; Step
 * scales these by strength and fade and returns their sum. The offset is computed afresh on each
 * step, so it drops to zero once no source is active.
 */
#include "platform/camera/CameraShake.h"

#include <cmath>

#include "platform/camera/CameraModule.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

CameraShake::CameraShake() {
  ShakePresets = {
      {"LargeExplosion", {0.6f, 0.6f}, 0.7f, 22},
      {"SmallExplosion", {0.25f, 0.25f}, 0.4f, 26},
      {"Hit", {0.15f, 0.1f}, 0.25f, 30},
      {"Earthquake", {0.3f, 0.45f}, 1.5f, 14},
  };
  ConstantShakePresets = {
      {"Light", {0.04f, 0.04f}, 10},
      {"Medium", {0.1f, 0.1f}, 12},
      {"Strong", {0.18f, 0.22f}, 14},
  };
}

void CameraShake::Visit(FieldVisitor& v) {
  v.Records("ShakePresets", ShakePresets);
  v.Records("ConstantShakePresets", ConstantShakePresets);
}

void CameraShake::OnEnable() { engine().Module<CameraModule>().Track(object()); }

bool CameraShake::Shake(const std::string& name) {
  for (const auto& p : ShakePresets)
    if (p.name == name) {
      Shake(p);
      return true;
    }
  Log::Warning("camera shake preset not found: " + name);
  return false;
}

bool CameraShake::Shake(int index) {
  if (index < 0 || static_cast<size_t>(index) >= ShakePresets.size()) return false;
  Shake(ShakePresets[static_cast<size_t>(index)]);
  return true;
}

namespace {
// Presets come from scene files: a vibrato of 1e30 would make the direction-change loop
// spin forever and a strength of 1e38 would throw the camera to infinity.
constexpr float kMaxVibrato = 1000;      // direction changes per second
constexpr float kMaxShakeOffset = 1000;  // world units
constexpr size_t kMaxShakes = 16;        // overlapping shakes; the oldest goes first
// The argument order matters: std::min passes a NaN through, and std::max then returns its first
// argument, 1. The period therefore stays between 0.001 s and 1 s.
float Period(float perSecond) { return 1.f / std::max(1.f, std::min(perSecond, kMaxVibrato)); }  // NaN -> 1 s
Vec2 LimitOffset(Vec2 s) {
  // Only NaN differs from itself, so it becomes 0 instead of passing through Clamp.
  auto one = [](float v) { return v == v ? Clamp(v, -kMaxShakeOffset, kMaxShakeOffset) : 0.f; };
  return {one(s.x), one(s.y)};
}
}  // namespace

void CameraShake::Shake(const ShakePreset& p) {
  // Written as a negation so that a NaN duration is rejected along with zero and negative ones.
  if (!(p.duration > 0)) return;
  if (object()) engine().Module<CameraModule>().Track(object());
  Active a;
  a.strength = LimitOffset(p.strength);
  a.duration = p.duration;
  a.w.period = Period(p.vibrato);
  if (shakes_.size() >= kMaxShakes) shakes_.erase(shakes_.begin());
  a.w.t = a.w.period;  // pick a first direction on the first step
  shakes_.push_back(a);
}

bool CameraShake::StartConstantShake(int index, float duration) {
  if (index < 0 || static_cast<size_t>(index) >= ConstantShakePresets.size()) return false;
  if (object()) engine().Module<CameraModule>().Track(object());
  const auto& p = ConstantShakePresets[static_cast<size_t>(index)];
  constant_.active = true;
  constant_.intensity = LimitOffset(p.intensity);
  // Zero or less means no time limit: Step counts down only a positive value, so the shake runs
  // until stopped.
  constant_.remaining = duration;
  // Restarting during a fade-out cancels the fade and returns to full intensity.
  constant_.fade = 1;
  constant_.fadeRate = 0;
  constant_.w.period = Period(p.frequency);
  constant_.w.t = constant_.w.period;
  return true;
}

void CameraShake::StopConstantShake(float fadeOut) {
  if (!constant_.active) return;
  if (fadeOut <= 0) {
    constant_.active = false;
    return;
  }
  // Fade lost per second: a fadeOut of 0.5 gives 2, taking a full fade of 1 to 0 in half a second.
  constant_.fadeRate = 1.f / fadeOut;
}

void CameraShake::StopShaking() {
  shakes_.clear();
  constant_.active = false;
  offset_ = {};
}

Vec2 CameraShake::Advance(Wobble& w, float dt) {
  w.t += dt;
  // A long frame passes many direction changes: only the last two matter.
  if (w.t >= 3 * w.period) w.t = w.period + std::fmod(w.t, w.period);
  // After the shortcut above this runs once: with a period of 0.1 and t at 1.23, t becomes 0.13,
  // then 0.03. The old target becomes the new start, so the offset doesn't jump at an ordinary
  // direction change.
  while (w.t >= w.period) {
    w.t -= w.period;
    w.from = w.to;
    w.to = {rng_.Range(-1.f, 1.f), rng_.Range(-1.f, 1.f)};
  }
  float k = w.t / w.period;
  k = k * k * (3 - 2 * k);
  return Vec2::Lerp(w.from, w.to, k);
}

Vec2 CameraShake::Step(float dt) {
  Vec2 sum{};
  for (auto& a : shakes_) {
    a.t += dt;
    if (a.t >= a.duration) continue;
    // The remaining share is squared below, so a shake halfway through its duration has a quarter
    // of its strength.
    float left = 1 - a.t / a.duration;
    Vec2 n = Advance(a.w, dt);
    sum += Vec2{n.x * a.strength.x, n.y * a.strength.y} * (left * left);
  }
  // Expired shakes are removed after the loop, since erasing inside it would invalidate the
  // iteration.
  std::erase_if(shakes_, [](const Active& a) { return a.t >= a.duration; });
  if (constant_.active) {
    if (constant_.remaining > 0) {
      constant_.remaining -= dt;
      if (constant_.remaining <= 0) constant_.active = false;
    }
    if (constant_.fadeRate > 0) {
      constant_.fade -= constant_.fadeRate * dt;
      if (constant_.fade <= 0) constant_.active = false;
    }
    // Checked again because the countdown or the fade may just have ended the shake, and it must
    // then add nothing this frame.
    if (constant_.active) {
      Vec2 n = Advance(constant_.w, dt);
      sum += Vec2{n.x * constant_.intensity.x, n.y * constant_.intensity.y} * constant_.fade;
    }
  }
  offset_ = sum;
  return sum;
}

}  // namespace engine

TWINROLL_COMPONENT(engine::CameraShake);
