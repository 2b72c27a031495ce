#include "mechanics/movers/LeverPlatforms.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
void Slide(Ref<Object>& o, Vec2 to, float step) {
  if (Object* p = o.get()) mech::MoveTowards(p->transform(), to, step);
}
// `def` is used when the reference is empty. For a missing mark the callers pass the platform's
// own start, so that platform simply stays at rest.
Vec2 PosOf(const Ref<Object>& o, Vec2 def) { return o ? o->transform().position().xy() : def; }
}  // namespace

void Move2Platform::Visit(FieldVisitor& v) {
  v.Field("platform1", platform1);
  v.Field("platform2", platform2);
  v.Field("pos1", pos1);
  v.Field("pos2", pos2);
  v.Field("speed", speed);
  v.Field("cinematic", cinematic);
  v.Field("moved", moved);
  v.Field("playingAudio", playingAudio);
}

void Move2Platform::Start() {
  startPos1 = PosOf(platform1, {});
  startPos2 = PosOf(platform2, {});
}

Sequence Move2Platform::CheckCinematic() {
  co_await Wait(kCinematicCheck);
  // Cleared before the test, so a lever that has fallen back by now can start a new check the next
  // time it tips.
  checking_ = false;
  // The tilt is read again once, after the wait. A lever that was only knocked for a moment does
  // not set off the fly-over.
  if (!moved && mech::Tipped(transform())) {
    moved = true;
    mech::PlayCinematic(cinematic.get());
  }
}

void Move2Platform::Update() {
  float step = speed * engine().time().deltaTime;
  if (mech::Tipped(transform())) {
    // Nothing in this class clears the flag, so later tips are silent.
    if (!playingAudio) {
      playingAudio = true;
      mech::Shot("DoorOpen");
    }
    // `checking_` keeps Update from starting another sequence on each frame of the wait.
    if (cinematic && !moved && !checking_) {
      checking_ = true;
      StartSequence(CheckCinematic());
    }
    Slide(platform1, PosOf(pos1, startPos1), step);
    Slide(platform2, PosOf(pos2, startPos2), step);
  } else {
    Slide(platform1, startPos1, step);
    Slide(platform2, startPos2, step);
  }
}

void Move2Platform1::Visit(FieldVisitor& v) {
  v.Field("platform1", platform1);
  v.Field("platform2", platform2);
  v.Field("pos1", pos1);
  v.Field("pos2", pos2);
  v.Field("speed", speed);
  v.Field("canGat1", canGat1);
  v.Field("canGat2", canGat2);
  v.Field("canGat3", canGat3);
}

void Move2Platform1::Start() {
  startPos1 = PosOf(platform1, {});
  startPos2 = PosOf(platform2, {});
}

bool Move2Platform1::Unlocked() const {
  // A missing lever keeps the lock shut, and the null tests must come before the levers are read.
  // The quaternion's z is the sine of half the angle: 30 degrees gives about 0.26 and -30 about
  // -0.26, so the middle lever must lean to the negative side, and upright (0) does not count.
  return canGat1 && canGat2 && canGat3 && mech::Tipped(canGat1->transform()) && mech::QuatZ(canGat2->transform()) < 0 &&
         mech::Tipped(canGat3->transform());
}

void Move2Platform1::Update() {
  float step = speed * engine().time().deltaTime;
  if (Unlocked()) {
    Slide(platform1, PosOf(pos1, startPos1), step);
    Slide(platform2, PosOf(pos2, startPos2), step);
  } else {
    Slide(platform1, startPos1, step);
    Slide(platform2, startPos2, step);
  }
}

void CheckRotation::Visit(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("speed", speed);
  v.Field("speed1", speed1);
}

void CheckRotation::Update() {
  if (mech::Tipped(transform())) {
    speed1 = static_cast<float>(speed);
    // The turn is negative: speed 90 over a 0.02 s frame gives -1.8 degrees. `speed1` only mirrors
    // the current state and does not drive the turn.
    if (Object* t = target.get()) t->transform().Rotate(-static_cast<float>(speed) * engine().time().deltaTime);
  } else {
    speed1 = 0;
  }
}

TWINROLL_COMPONENT(Move2Platform);
TWINROLL_COMPONENT(Move2Platform1);
TWINROLL_COMPONENT(CheckRotation);
