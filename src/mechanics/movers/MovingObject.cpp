/*
 * Motion runs as one sequence at a time, and starting a move or initialising stops the one before.
 * Each step turns elapsed time into progress, progress into travel through the curve, and travel
 * into a local pose, which is applied unless a drawn body is in the way. Waking only records the
 * start pose, so nothing moves until Init or Move is called. Init also looks up the collider that
 * the blocking test needs.
 */
#include "mechanics/movers/MovingObject.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void MovingObject::Visit(FieldVisitor& v) {
  v.Field("interactionWithLine", interactionWithLine);
  v.Field("target", target);
  v.Field("targetRotation", targetRotation);
  v.Field("travelTime", travelTime);
  v.Field("travelCurve", travelCurve);
  v.Field("initCurvePos", initCurvePos);
  v.Field("loop", loop);
  v.Field("startOnCreate", startOnCreate);
  v.Field("currentPos", currentPos);
  v.Field("sfxLoop", sfxLoop);
  v.Field("sfxBump", sfxBump);
  mech::VisitEvent(v, "onCompleteMove", onCompleteMove);
  mech::VisitEvent(v, "onCompleteMoveBack", onCompleteMoveBack);
  v.Field("initPos", initPos);
  v.Field("initRot", initRot);
}

void MovingObject::Awake() {
  if (initPos == Vec3{} && initRot == Vec3{}) {
    initPos = transform().localPosition();
    initRot = Vec3{0, 0, transform().localRotation()};
  }
}

bool MovingObject::CallLevelMethod(const std::string& method) {
  if (method == "Init") Init();
  else if (method == "Move") Move(false);
  else if (method == "MoveBack") Move(true);
  else return false;
  return true;
}

// Progress before the first key or after the last takes that key's travel. With keys (0, 0), (0.5,
// 0.8), (1, 1), progress 0.25 falls in the first span and gives 0.8 * 0.25 / 0.5 = 0.4.
float MovingObject::Curve(float t) const {
  if (travelCurve.empty()) return t;
  if (t <= travelCurve.front().x) return travelCurve.front().y;
  for (size_t i = 1; i < travelCurve.size(); ++i) {
    Vec2 a = travelCurve[i - 1], b = travelCurve[i];
    if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
  }
  return travelCurve.back().y;
}

// Normalised linear blend of the two rotations about z, as unit quaternions.
static float BlendAngle(float fromDeg, float toDeg, float f) {
  f = Clamp01(f);
  // A turn by angle a about z is the unit quaternion with w = cos(a/2) and z = sin(a/2), hence the
  // half angles.
  float ha = fromDeg * kDeg2Rad * 0.5f, hb = toDeg * kDeg2Rad * 0.5f;
  float wa = std::cos(ha), za = std::sin(ha), wb = std::cos(hb), zb = std::sin(hb);
  // Negating both parts leaves the rotation the same but blends the other way. From 0 to 270
  // degrees the goal becomes -90, so halfway is -45. A target of 360 likewise comes out as no turn
  // at all.
  if (wa * wb + za * zb < 0) {  // the shorter way round
    wb = -wb;
    zb = -zb;
  }
  float w = wa + (wb - wa) * f, z = za + (zb - za) * f;
  // atan2 depends only on the ratio of z to w, so the blended pair needs no division by its
  // length.
  return 2 * std::atan2(z, w) * kRad2Deg;
}

Vec3 MovingObject::PoseAt(float travel, float& rot) const {
  rot = BlendAngle(initRot.z, targetRotation.z, travel);
  // Travel is clamped here and in BlendAngle, so a curve that leaves 0..1 cannot carry the object
  // past either end pose.
  return initPos + target * Clamp01(travel);
}

void MovingObject::Init() {
  // A run left alive would overwrite the pose set below on its next step.
  if (movementIe_) StopSequence(movementIe_);
  movementIe_ = {};
  IsMoving = false;
  collider.Reset(GetComponent<Collider2D>());
  float rot = 0;
  Vec3 p = PoseAt(Curve(initCurvePos), rot);
  transform().SetLocalPosition(p);
  transform().SetLocalRotation(rot);
  blocked = false;
  // Must be set before Move, because a run takes its starting progress from `currentPos`.
  currentPos = initCurvePos;
  if (startOnCreate) Move(false);
}

void MovingObject::Move(bool backwards) {
  if (movementIe_) StopSequence(movementIe_);
  movementIe_ = {};
  if (!object()->activeInHierarchy()) return;
  IsMoving = true;
  movementIe_ = StartSequence(Run(backwards));
}

bool MovingObject::StepTo(float t) {
  lastT = t;
  currentPos = Curve(t);
  float rot = 0;
  Vec3 goal = PoseAt(currentPos, rot);
  if (interactionWithLine == 1) {
    if (Collider2D* col = collider.get(); col && col->hasFixtures()) {
      Transform* parent = transform().parent();
      Vec2 from = transform().position().xy();
      // The goal is local to the parent while the cast works in world space, so it is converted
      // first.
      Vec2 to = parent ? parent->TransformPoint(goal.xy()) : goal.xy();
      float dist = Vec2::Distance(from, to);
      // A step of almost no length has no direction, and the division below needs a distance above
      // zero.
      if (dist > 1e-6f) {
        std::vector<RaycastHit2D> hits;
        int n = col->Cast((to - from) / dist, hits, dist);
        for (int i = 0; i < n && i < kMaxHits; ++i) {
          Collider2D* h = hits[static_cast<size_t>(i)].collider;
          if (h && h->object()->CompareTag("Drawn")) {
            if (!sfxLoop.empty()) audioPlaying = false;
            blocked = true;
            // Returning before the pose is applied is what holds the object in place.
            return true;
          }
        }
      }
    }
  }
  blocked = false;
  transform().SetLocalPosition(goal);
  transform().SetLocalRotation(rot);
  if (!sfxLoop.empty()) audioPlaying = true;
  return false;
}

Sequence MovingObject::Run(bool backwards) {
  // Backward runs count the distance already covered from the far end. At `currentPos` 0.25, s is
  // 0.75, and the step's 1 - t brings it back to 0.25.
  float s = backwards ? Clamp01(1 - currentPos) : currentPos;
  for (;;) {
    float elapsed = travelTime * s;
    bool first = true;
    for (;;) {
      // The first step is taken without waiting, so a run has no idle frame at its start.
      if (!first) co_await NextFrame();
      first = false;
      float before = elapsed;
      elapsed += engine().time().deltaTime;
      // The last step uses exactly 1 or 0, so a long frame cannot overshoot. A travel time of 0
      // ends here at once.
      if (elapsed >= travelTime) {
        StepTo(backwards ? 0.f : 1.f);
        break;
      }
      float t = travelTime > 0 ? elapsed / travelTime : 1.f;
      if (backwards) t = 1 - t;
      // A blocked step gives its time back, so the run resumes from the same progress when the way
      // clears.
      if (StepTo(t)) elapsed = before;
    }
    if (!loop) break;
    // A looping run starts again from the beginning of its direction. Two runs never end
    // in one frame, so a travel time shorter than a frame cannot spin.
    int64_t frame = engine().time().frameCount;
    if (frame == lastFinishFrame_) co_await NextFrame();
    lastFinishFrame_ = frame;
    s = 0;
  }
  // The run's state is cleared before the events. A handler that calls Move then stores a new
  // handle, which would be lost if the clearing came afterwards.
  movementIe_ = {};
  IsMoving = false;
  LastMovedTime = static_cast<float>(engine().time().time);
  if (backwards) onCompleteMoveBack.Invoke(this, "onCompleteMoveBack");
  else onCompleteMove.Invoke(this, "onCompleteMove");
}

TWINROLL_COMPONENT(MovingObject);
