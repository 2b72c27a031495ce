/*
 * Moves platforms and single objects along set paths in two ways. The way-point movers share one
 * base that steps the platform towards the current point on each physics step and then picks the
 * next, wrapping round the list; subclasses change the start position, the goal or the sound. The
 * others hand the motion to a tween, started on the first frame or by a character's touch. The
 * base picks its first point in Awake, and two subclasses replace that choice in Start, so that
 * order matters.
 */
#include "mechanics/movers/WayPointPlatforms.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/TweenAll.h"

using namespace engine;

void WayPointMover::VisitPoints(FieldVisitor& v) {
  v.Field("platform", platform);
  v.Field("points", points);
  v.Field("pointSelection", pointSelection);
  v.Field("currentPoint", currentPoint);
  v.Field("moveSpeed", moveSpeed);
}

// An index outside the list leaves currentPoint as it was, so a mover can also start from a point
// set directly.
void WayPointMover::Awake() {
  if (pointSelection >= 0 && static_cast<size_t>(pointSelection) < points.size())
    currentPoint = points[static_cast<size_t>(pointSelection)];
}

void WayPointMover::Advance() {
  // An empty list would make the modulo below divide by zero.
  if (points.empty()) return;
  // Wraps to the start: with three points, index 2 becomes (2 + 1) % 3 = 0.
  pointSelection = (pointSelection + 1) % static_cast<int32_t>(points.size());
  currentPoint = points[static_cast<size_t>(pointSelection)];
}

void WayPointMover::FixedUpdate() {
  Object* p = platform.get();
  Object* c = currentPoint.get();
  if (!p || !c) return;
  Vec2 at = p->transform().position().xy();
  Vec2 point = c->transform().position().xy();
  // The step is speed times the fixed time step, so 3 units per second at 0.02 s moves 0.06 units.
  mech::MoveTowards(p->transform(), Goal(at, point), moveSpeed * engine().time().fixedDeltaTime);
  // Compares with the point itself, not with Goal's result. A mover whose Goal keeps its own x
  // therefore advances only if that x equals the point's x exactly.
  if (p->transform().position().xy() == point) Advance();
}

void NewMovingPlatform::Visit(FieldVisitor& v) {
  VisitPoints(v);
  v.Field("rotationSpeed", rotationSpeed);
  v.Field("platformRoration", platformRoration);
}

void NewMovingPlatform::Start() {
  // With fewer than two points there is no second one to head for, so the choice made in Awake
  // stands.
  if (points.size() < 2 || !platform) return;
  if (Object* first = points[0].get()) platform->transform().SetPosition(first->transform().position().xy());
  currentPoint = points[1];
}

void MovingPlatform::Visit(FieldVisitor& v) {
  VisitPoints(v);
  v.Field("audioSource", audioSource);
  v.Field("isVisible", isVisible);
  v.Field("rb", rb);
}

void MovingPlatform::Awake() {
  // This override hides the base version, which must still run to choose the first point.
  WayPointMover::Awake();
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
}

void MovingPlatform::FixedUpdate() {
  WayPointMover::FixedUpdate();
  // Set again on every physics step, so leaving the screen or switching sound effects off mutes
  // the platform without stopping its audio source.
  if (AudioSource* a = audioSource.get()) a->volume = (isVisible && mech::SoundFX()) ? 1.f : 0.f;
}

void AutoMoveRotation::Visit(FieldVisitor& v) {
  VisitPoints(v);
  v.Field("rotationSpeed", rotationSpeed);
}

void AutoMoveRotation::Start() {
  if (points.size() < 2 || !platform) return;
  if (Object* first = points[0].get()) {
    Vec2 p = platform->transform().position().xy();
    // Takes only the height of the first point and keeps the platform's own x, in line with Goal,
    // which never changes x.
    platform->transform().SetPosition(Vec2{p.x, first->transform().position().y});
  }
  currentPoint = points[1];
}

void AutoMovePlatform::Visit(FieldVisitor& v) {
  v.Field("endPos", endPos);
  v.Field("delayTime", delayTime);
  v.Field("durationTime", durationTime);
}

void AutoMovePlatform::Start() {
  // Minus one loops without end, and Yoyo plays every second pass backwards, so the object returns
  // along its path instead of jumping to the start.
  DOMove(transform(), endPos.xy(), durationTime).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetDelay(delayTime);
}

void MoveObj::Visit(FieldVisitor& v) {
  v.Field("ObjectMove", ObjectMove);
  v.Field("targetPosition", targetPosition);
  v.Field("durationTime", durationTime);
  v.Field("delayTime", delayTime);
}

void MoveObj::OnTriggerEnter2D(Collider2D* other) {
  if (!mech::HasTag(other, "Player")) return;
  if (Object* o = ObjectMove.get()) DOMove(o->transform(), targetPosition.xy(), durationTime);
}

void MovingAuto::Visit(FieldVisitor& v) {
  v.Field("Rope", Rope);
  v.Field("pos1", pos1);
  v.Field("pos2", pos2);
  v.Field("time", time);
  v.Field("checkFrist", checkFrist);
  v.Field("speed", speed);
}

void MovingAuto::Start() {
  if (Rope && pos2) DOMoveY(Rope->transform(), pos2->transform().position().y, static_cast<float>(time));
}

// The flag is cleared before the references are checked, so the first entry uses up the trigger
// even when Rope or pos1 is empty.
void MovingAuto::OnTriggerEnter2D(Collider2D* other) {
  if (!checkFrist || !mech::HasTag(other, "Player")) return;
  checkFrist = false;
  if (Rope && pos1) {
    // The sinking tween from Start may still be running; left alive, it would write the rope's
    // height against the new one.
    KillTweens(Rope.get());
    DOMoveY(Rope->transform(), pos1->transform().position().y, 0.5f);
  }
}

TWINROLL_COMPONENT(NewMovingPlatform);
TWINROLL_COMPONENT(MovingPlatform);
TWINROLL_COMPONENT(AutoMoveRotation);
TWINROLL_COMPONENT(AutoMovePlatform);
TWINROLL_COMPONENT(MoveObj);
TWINROLL_COMPONENT(MovingAuto);
// StartEvent has its whole body in the header, so it is registered here with the other movers.
// WayPointMover is only a base and is not registered.
TWINROLL_COMPONENT(StartEvent);
