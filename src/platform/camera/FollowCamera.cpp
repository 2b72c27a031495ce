/*
 * Moves the follow camera each frame and eases its size in zoom zones. Follow averages the live
 * targets, derives their velocity from the last mid point, adds offset and ForwardFocus
 * look-ahead, eases or snaps to that goal and lets NumericBoundaries have the last word.
 * UpdateZoom runs a small state machine that remembers the size to return to. Both rest on
 * SmoothTowards, which gives the same motion at any frame rate.
 */
#include "platform/camera/FollowCamera.h"

#include "platform/core/Log.h"

#include <cmath>

#include "platform/camera/CameraModule.h"
#include "platform/camera/ZoomTrigger.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

// Only the remaining gap is scaled, so two steps of dt/2 end where one step of dt does. From 0
// towards 10 with smoothness 0.5 and dt 0.5, the gap of 10 shrinks to 3.68 and the result is 6.32.
float SmoothTowards(float cur, float target, float smoothness, float dt) {
  if (smoothness <= 0) return target;
  if (dt <= 0) return cur;
  return target + (cur - target) * std::exp(-dt / smoothness);
}

// ---------------------------------------------------------------- NumericBoundaries

void NumericBoundaries::Visit(FieldVisitor& v) {
  v.Field("useBounds", useBounds);
  v.Field("left", left);
  v.Field("right", right);
  v.Field("bottom", bottom);
  v.Field("top", top);
}

// The centre has to stay half a view away from each edge: with left -50, right 50 and hw 8, x is
// held in -42..42. When the view is at least as wide as the area those limits would meet or cross,
// so the centre goes to the middle instead; the same holds for the height.
Vec2 NumericBoundaries::Clamp(Vec2 c, float hw, float hh) const {
  if (!useBounds) return c;
  if (right - left <= 2 * hw) c.x = (left + right) * 0.5f;
  else c.x = engine::Clamp(c.x, left + hw, right - hw);
  if (top - bottom <= 2 * hh) c.y = (bottom + top) * 0.5f;
  else c.y = engine::Clamp(c.y, bottom + hh, top - hh);
  return c;
}

// ---------------------------------------------------------------- ForwardFocus

void ForwardFocus::Visit(FieldVisitor& v) {
  v.Field("leftFocus", leftFocus);
  v.Field("rightFocus", rightFocus);
  v.Field("topFocus", topFocus);
  v.Field("bottomFocus", bottomFocus);
  v.Field("velocityThreshold", velocityThreshold);
  v.Field("transitionSmoothness", transitionSmoothness);
  v.Field("maintainInfluenceOnStop", maintainInfluenceOnStop);
}

// Remembers a direction per axis, turns it into a wanted offset and eases current_ towards it. A
// rightFocus of 0.2 with a view 16 wide wants 3.2 units to the right.
Vec2 ForwardFocus::Step(Vec2 vel, Vec2 view, float dt, bool active) {
  // The focus values are fractions of the view; a scene file may hold anything.
  for (float* f : {&leftFocus, &rightFocus, &topFocus, &bottomFocus})
    if (!(*f >= -1 && *f <= 1)) {
      // NaN also gets here, because the range test is written negated; it becomes 0. The repaired
      // value is stored back, so the warning is not repeated every frame.
      float was = *f;
      *f = *f == *f ? Clamp(*f, -1.f, 1.f) : 0.f;
      Log::Warning("ForwardFocus '" + object()->Path() + "': focus " + std::to_string(was) + " clamped to " +
                   std::to_string(*f));
    }
  Vec2 want{};
  if (active) {
    auto axis = [&](float v, float& dir) {
      if (v > velocityThreshold) dir = 1;
      else if (v < -velocityThreshold) dir = -1;
      else if (!maintainInfluenceOnStop) dir = 0;
    };
    // A speed within the threshold leaves the direction as it was when maintainInfluenceOnStop is
    // set, so a stopped target keeps its look-ahead.
    axis(vel.x, direction_.x);
    axis(vel.y, direction_.y);
    want.x = direction_.x > 0 ? rightFocus * view.x : direction_.x < 0 ? -leftFocus * view.x : 0;
    want.y = direction_.y > 0 ? topFocus * view.y : direction_.y < 0 ? -bottomFocus * view.y : 0;
  } else {
    // Forgetting the direction means that switching the focus on again waits for fresh motion.
    direction_ = {};
  }
  current_.x = SmoothTowards(current_.x, want.x, transitionSmoothness, dt);
  current_.y = SmoothTowards(current_.y, want.y, transitionSmoothness, dt);
  return current_;
}

// ---------------------------------------------------------------- FollowCamera

void FollowCamera::Visit(FieldVisitor& v) {
  v.Field("targets", targets);
  v.Field("horizontalFollowSmoothness", horizontalFollowSmoothness);
  v.Field("verticalFollowSmoothness", verticalFollowSmoothness);
  v.Field("followHorizontal", followHorizontal);
  v.Field("followVertical", followVertical);
  v.Field("offset", offset);
  v.Field("centerOnStart", centerOnStart);
}

void FollowCamera::OnEnable() {
  // hasPrev_ outlives a disable, so a camera that has already followed a target eases on after
  // being enabled again instead of jumping.
  snapNext_ = centerOnStart && !hasPrev_;
  engine().Module<CameraModule>().Track(object());
}

Transform* FollowCamera::FirstTarget() const {
  if (targets.empty() || !targets.front()) return nullptr;
  return &targets.front()->transform();
}

void FollowCamera::SetFirstTarget(Transform* t) {
  if (!t) {
    if (!targets.empty()) targets.erase(targets.begin());
    return;
  }
  if (targets.empty()) targets.emplace_back(t->object());
  else targets.front().Reset(t->object());
}

void FollowCamera::AddTarget(Transform* t) {
  if (t) targets.emplace_back(t->object());
}

void FollowCamera::RemoveTarget(Transform* t) {
  std::erase_if(targets, [&](const Ref<Object>& r) { return !t || r.get() == t->object(); });
}

// References that have turned null are left out of both sum and count, so a lost target does not
// pull the mid point towards the origin. out is untouched when the result is false.
bool FollowCamera::TargetsMidPoint(Vec2& out) const {
  Vec2 sum{};
  int n = 0;
  for (const auto& r : targets)
    if (Object* o = r.get()) {
      sum += o->transform().position().xy();
      ++n;
    }
  if (n == 0) return false;
  out = sum / static_cast<float>(n);
  return true;
}

// Uses the look-ahead stored by the last Follow and does not advance it. The result is not limited
// by NumericBoundaries.
bool FollowCamera::Goal(Vec2& out) const {
  if (!TargetsMidPoint(out)) return false;
  out += offset + look_;
  return true;
}

Vec2 FollowCamera::Follow(Vec2 cur, float dt, Camera* cam) {
  Vec2 mid;
  if (!TargetsMidPoint(mid)) {
    // Without a previous mid point the next target starts with zero velocity, so its distance from
    // the old one is not taken for speed.
    hasPrev_ = false;
    return cur;
  }
  if (hasPrev_ && dt > 0) velocity_ = (mid - prevMid_) / dt;
  else velocity_ = {};
  prevMid_ = mid;
  hasPrev_ = true;
  // Without a camera a half height of 5 at 16:9 is assumed, which makes the half width about 8.89.
  float hh = cam ? cam->orthographicSize : 5.f, hw = hh * (cam ? cam->aspect() : 16.f / 9.f);
  // Step is called even when the component is disabled, so that its look-ahead can ease out rather
  // than vanish.
  if (auto* ff = GetComponent<ForwardFocus>()) look_ = ff->Step(velocity_, {2 * hw, 2 * hh}, dt, ff->enabled());
  else look_ = {};
  Vec2 goal = mid + offset + look_;
  Vec2 next = cur;
  if (snapNext_) {
    next = goal;
    snapNext_ = false;
  } else {
    if (followHorizontal) next.x = SmoothTowards(cur.x, goal.x, horizontalFollowSmoothness, dt);
    if (followVertical) next.y = SmoothTowards(cur.y, goal.y, verticalFollowSmoothness, dt);
  }
  // Limiting comes last so that offset, look-ahead and a snap cannot push the view out.
  if (auto* nb = GetComponent<NumericBoundaries>(); nb && nb->enabled()) next = nb->Clamp(next, hw, hh);
  return next;
}

void FollowCamera::UpdateZoom(Camera* cam, float dt, const std::vector<ZoomTrigger*>& zones) {
  if (!cam) return;
  Transform* first = FirstTarget();
  ZoomTrigger* inside = nullptr;
  if (first) {
    Vec2 p = first->position().xy();
    for (ZoomTrigger* z : zones)
      if (z->isActiveAndEnabled() && z->Contains(p)) {
        inside = z;
        // Where zones overlap, the first one in the list wins.
        break;
      }
  }
  if (inside) {
    // The size is saved only when leaving Idle. Entering a zone again while still easing out from
    // 3.5 to 5, say at 4.2, keeps 5 as the size to return to.
    if (zoomState_ == ZoomState::Idle) baseSize_ = cam->orthographicSize;
    zoomState_ = ZoomState::In;
    zoom_.Reset(inside);
    // Kept in the camera because easing out still needs it after the zone is left or gone.
    zoomSmooth_ = inside->zoomSmoothness;
    cam->orthographicSize = SmoothTowards(cam->orthographicSize, inside->targetSize, zoomSmooth_, dt);
    return;
  }
  zoom_.Reset(nullptr);
  if (zoomState_ == ZoomState::Idle) return;
  zoomState_ = ZoomState::Out;
  cam->orthographicSize = SmoothTowards(cam->orthographicSize, baseSize_, zoomSmooth_, dt);
  // Exponential easing only approaches its target, so the last 0.002 is closed by hand to reach
  // Idle.
  if (std::fabs(cam->orthographicSize - baseSize_) < 0.002f) {
    cam->orthographicSize = baseSize_;
    zoomState_ = ZoomState::Idle;
  }
}

// ---------------------------------------------------------------- ZoomTrigger

void ZoomTrigger::Visit(FieldVisitor& v) {
  v.Field("size", size);
  v.Field("targetSize", targetSize);
  v.Field("zoomSmoothness", zoomSmoothness);
}

void ZoomTrigger::OnEnable() { engine().Module<CameraModule>().AddZone(this); }
void ZoomTrigger::OnDisable() {
  if (auto* m = engine().FindModule<CameraModule>()) m->RemoveZone(this);
}

// The absolute values keep width and height positive on a mirrored object: size 6 by 6 with scale
// (-2, 1) gives a 12 by 6 area around the same centre.
Rect ZoomTrigger::Area() const {
  Vec2 c = transform().position().xy();
  Vec2 s = transform().lossyScale();
  float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

bool ZoomTrigger::Contains(Vec2 p) const { return Area().Contains(p); }

}  // namespace engine

TWINROLL_COMPONENT(engine::FollowCamera);
TWINROLL_COMPONENT(engine::ForwardFocus);
TWINROLL_COMPONENT(engine::NumericBoundaries);
