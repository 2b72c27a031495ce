/*
 * Two separate lever schemes. ItemToggleBase turns its angle into a side on each physics step,
 * running onLeft or onRight once per change and callbackLeft or callbackRight on every step the
 * side holds. ItemToogleMove subscribes to these in Awake, and the per-step calls are what slide
 * its objects between two markers. PlatformWithLever reads the rotations of its levers itself and,
 * on a change, sends its PlatformMoveBase objects to their next stop, which they reach in their
 * own physics steps.
 */
#include "mechanics/buttons/Levers.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

// ---------------------------------------------------------------- ItemToggleBase

void ItemToggleBase::Visit(FieldVisitor& v) {
  v.Field("isRight", isRight);
  v.Field("cinematic", cinematic);
}

// Sets the angle to match isRight, so that with a positive kStartAngle the first FixedUpdate sees
// no change of side and plays no sound. The body is turned as well as the transform because Angle
// prefers the body's rotation.
void ItemToggleBase::Awake() {
  rigid.Reset(GetComponent<Rigidbody2D>());
  float a = isRight ? -kStartAngle : kStartAngle;
  transform().SetRotation(a);
  if (Rigidbody2D* rb = rigid.get()) rb->SetRotation(a);
}

// Folds the rotation into (-180, 180] so that its sign tells the side: 350 becomes -10, which is
// right, and -350 becomes 10, which is left.
float ItemToggleBase::Angle() const {
  float deg = rigid ? rigid->rotation() : transform().rotation();
  deg = std::fmod(deg, 360.f);
  if (deg > 180) deg -= 360;
  if (deg <= -180) deg += 360;
  return deg;
}

// An angle of exactly 0 counts as right. The flag changes before the callbacks run, so a
// subscriber reading isRight gets the new side.
void ItemToggleBase::FixedUpdate() {
  if (Angle() > 0) {
    if (isRight) {
      isRight = false;
      mech::Shot("Lever");
      if (!onLeft.empty()) onLeft();
    }
    if (!callbackLeft.empty()) callbackLeft();
  } else {
    if (!isRight) {
      isRight = true;
      mech::Shot("Lever");
      if (!onRight.empty()) onRight();
    }
    if (!callbackRight.empty()) callbackRight();
  }
}

// ---------------------------------------------------------------- ItemToogleMove

void ItemToogleMove::Visit(FieldVisitor& v) {
  v.Field("toggleBase", toggleBase);
  v.Field("moveObjs", moveObjs);
  v.Field("pos1s", pos1s);
  v.Field("pos2s", pos2s);
  v.Field("baseSpeed", baseSpeed);
}

void ItemToogleMove::Awake() {
  speed = baseSpeed;
  if (ItemToggleBase* lever = toggleBase.get()) {
    subscribed_ = lever;
    auto up = [] { mech::Shot(mech::PlatformUpSound()); };
    auto down = [] { mech::Shot(mech::PlatformDownSound()); };
    // The side the lever starts on is tied to pos1 and the other side to pos2, so the objects stay
    // home until the first flip. Flipping away plays the up sound, flipping back the down sound.
    if (lever->isRight) {
      lever->callbackRight.Add(this, [this] { MovePos1(); });
      lever->callbackLeft.Add(this, [this] { MovePos2(); });
      lever->onLeft.Add(this, up);
      lever->onRight.Add(this, down);
    } else {
      lever->callbackRight.Add(this, [this] { MovePos2(); });
      lever->callbackLeft.Add(this, [this] { MovePos1(); });
      lever->onRight.Add(this, up);
      lever->onLeft.Add(this, down);
    }
  }
  vecterPos1Pos2.clear();
  vecterPos1Pos2Normal.clear();
  // Path and direction are measured once, here. Markers at (0, 0) and (3, 4) give a span of 5 and
  // a direction of (0.6, 0.8). A missing second marker gives a zero span, which MoveAll treats as
  // already travelled.
  for (size_t i = 0; i < moveObjs.size(); ++i) {
    Vec2 a = i < pos1s.size() && pos1s[i] ? pos1s[i]->transform().position().xy() : Vec2{};
    Vec2 b = i < pos2s.size() && pos2s[i] ? pos2s[i]->transform().position().xy() : a;
    vecterPos1Pos2.push_back(b - a);
    vecterPos1Pos2Normal.push_back((b - a).Normalized());
  }
}

// The callbacks hold this object's pointer, so they must leave the lever before the object goes.
// Only the lever subscribed to in Awake is touched.
void ItemToogleMove::OnDestroy() {
  if (ItemToggleBase* lever = toggleBase.get(); lever && lever == subscribed_) {
    lever->callbackRight.Remove(this);
    lever->callbackLeft.Remove(this);
    lever->onRight.Remove(this);
    lever->onLeft.Remove(this);
  }
}

void ItemToogleMove::MoveAll(bool towardsPos2) {
  float dt = engine().time().fixedDeltaTime;
  for (size_t i = 0; i < moveObjs.size() && i < vecterPos1Pos2.size(); ++i) {
    Object* o = moveObjs[i].get();
    const Ref<Object>& from = towardsPos2 ? (i < pos1s.size() ? pos1s[i] : Ref<Object>{}) : (i < pos2s.size() ? pos2s[i] : Ref<Object>{});
    if (!o || !from) continue;
    float span = vecterPos1Pos2[i].Length();
    float away = Vec2::Distance(o->transform().position().xy(), from->transform().position().xy());
    // Stops by distance from the marker being left, not by reaching the other one, so the last
    // step may pass the end by less than one step. The field is rewritten for each object and
    // keeps the last one's value.
    speed = away >= span ? 0.f : (towardsPos2 ? baseSpeed : -baseSpeed);
    o->transform().Translate(vecterPos1Pos2Normal[i] * (speed * dt));
  }
}

void ItemToogleMove::MovePos2() { MoveAll(true); }
void ItemToogleMove::MovePos1() { MoveAll(false); }

// ---------------------------------------------------------------- PlatformMoveBase

void PlatformMoveBase::Visit(FieldVisitor& v) {
  v.Field("listPosMove", listPosMove);
  v.Field("platform", platform);
  v.Field("curentPos", curentPos);
  v.Field("isMove", isMove);
  v.Field("speedMove", speedMove);
  v.Field("speed", speed);
}

void PlatformMoveBase::PlaceAtFirstStop() {
  if (platform && !listPosMove.empty() && listPosMove[0])
    platform->transform().SetPosition(listPosMove[0]->transform().position().xy());
}

// Wraps round: with three stops the index runs 0, 1, 2, 0. A call during a move redirects the
// platform to the following stop without waiting for the current one.
void PlatformMoveBase::CheckIndexMove() {
  int n = static_cast<int>(listPosMove.size());
  curentPos = n > 0 ? (curentPos + 1) % n : 0;
  isMove = true;
}

void PlatformMoveBase::Move() {
  if (!platform || listPosMove.empty()) return;
  Object* stop = listPosMove[static_cast<size_t>(curentPos) % listPosMove.size()].get();
  if (!stop) return;
  Vec2 to = stop->transform().position().xy();
  mech::MoveTowards(platform->transform(), to, speedMove * engine().time().fixedDeltaTime);
  // The exact comparison relies on the last step landing on the stop itself; until then isMove
  // stays true and FixedUpdate keeps moving.
  if (platform->transform().position().xy() == to) isMove = false;
}

void PlatformMoveBase::FixedUpdate() {
  if (isMove) Move();
}

// ---------------------------------------------------------------- PlatformWithLever

void PlatformWithLever::Visit(FieldVisitor& v) {
  v.Field("listLever", listLever);
  v.Field("listPlatform", listPlatform);
  v.Field("isDirection", isDirection);
  v.Field("oldDiretion", oldDiretion);
  v.Field("cinematic", cinematic);
  v.Field("isFirstMove", isFirstMove);
}

// Every lever takes the first one's rotation, and both direction flags are read from it, so the
// group starts in agreement and the first physics step moves nothing.
void PlatformWithLever::Start() {
  if (!listLever.empty() && listLever[0]) {
    float rot = listLever[0]->transform().rotation();
    for (auto& l : listLever)
      if (Object* o = l.get()) {
        o->transform().SetRotation(rot);
        if (auto* rb = o->GetComponent<Rigidbody2D>()) rb->SetRotation(rot);
      }
    isDirection = oldDiretion = mech::Tipped(listLever[0]->transform());
  }
  for (auto& p : listPlatform)
    if (PlatformMoveBase* pm = p.get()) pm->PlaceAtFirstStop();
}

void PlatformWithLever::FixedUpdate() {
  for (auto& l : listLever) {
    Object* o = l.get();
    if (!o) continue;
    bool tipped = mech::Tipped(o->transform());
    if (tipped && !isDirection) {
      isDirection = true;
      break;
    }
    if (!tipped && isDirection) {
      isDirection = false;
      break;
    }
  }
  // Goes on only when the direction has changed since the last step, so one flip advances each
  // platform by one stop rather than one stop per step.
  if (isDirection == oldDiretion) return;
  oldDiretion = isDirection;
  mech::Shot("Lever");
  for (auto& p : listPlatform)
    if (PlatformMoveBase* pm = p.get()) pm->CheckIndexMove();
  if (cinematic && !isFirstMove) StartSequence(Cinematic());
}

Sequence PlatformWithLever::Cinematic() {
  co_await Wait(kCinematicDelay);
  // Asked again after the wait, since another flip during the delay may have started a second
  // sequence; the first to get here plays the fly-over and sets the flag.
  if (isFirstMove) co_return;
  mech::PlayCinematic(cinematic.get());
  isFirstMove = true;
}

TWINROLL_COMPONENT(ItemToggleBase);
TWINROLL_COMPONENT(ItemToogleMove);
TWINROLL_COMPONENT(PlatformMoveBase);
TWINROLL_COMPONENT(PlatformWithLever);
