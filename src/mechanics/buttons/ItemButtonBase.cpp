/*
 * Buttons turn trigger overlaps into press and release callbacks, and group drivers subscribe to
 * those callbacks to keep several buttons in one state. An entering body runs callbackPress, which
 * reaches the button's own handler and the driver's GroupPress. A leaving body goes through
 * checkConditionNotPress first, which runs callbackNotPress only if the condition allows it. The
 * drivers do not move anything from the callbacks: they read isPress through GroupPressed on each
 * physics step.
 */
#include "mechanics/buttons/ItemButtonBase.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/laser/LaserBeam.h"
#include "platform/tween/TweenAll.h"

using namespace engine;

void ItemButtonBase::Visit(FieldVisitor& v) {
  v.Field("ListbtnAnimator", ListbtnAnimator);
  v.Field("cinematic", cinematic);
  v.Field("delayAudioForCinematics", delayAudioForCinematics);
  v.Field("isCameraView", isCameraView);
  v.Field("isPress", isPress);
  v.Field("countObjPress", countObjPress);
  v.Field("audioName", audioName);
  v.Field("isPressToOpenDoor", isPressToOpenDoor);
}

void ItemButtonBase::OnEnable() {
  // A group driver may already have pressed this button: its own handlers only act on
  // a change, so a press never sounds twice.
  callbackPress.Add(this, [this] {
    if (!isPress) OnPress();
  });
  callbackNotPress.Add(this, [this] {
    if (isPress) OnNotPress();
  });
  // The gate receives the release list as an argument and runs it only if conditionNotPress
  // agrees; a button without a group has no condition and releases at once.
  checkConditionNotPress.Add(this, [this](const ButtonCalBack& release) {
    if (!conditionNotPress || conditionNotPress()) release();
  });
}

void ItemButtonBase::OnDisable() {
  callbackPress.Remove(this);
  callbackNotPress.Remove(this);
  checkConditionNotPress.Remove(this);
}

void ItemButtonBase::OnTriggerEnter2D(Collider2D* other) {
  if (!mech::IsPresser(other)) return;
  int32_t before = countObjPress++;
  // Only the first body counts as a press: a second one raises the count from 1 to 2 and runs
  // nothing. A button already pressed by its group also stays silent.
  if (before == 0 && !isPress && !callbackPress.empty()) callbackPress();
}

void ItemButtonBase::OnTriggerExit2D(Collider2D* other) {
  if (!mech::IsPresser(other)) return;
  int32_t before = countObjPress;
  // The count must drop before the gate runs, because GroupReleaseCheck reads it and would
  // otherwise still see the leaving body. It never falls below 0.
  if (countObjPress > 0) --countObjPress;
  if (before == 1 && isPress) checkConditionNotPress(callbackNotPress);
}

void ItemButtonBase::SetAnimators(int value) {
  for (auto& a : ListbtnAnimator)
    if (FrameAnimator* fa = a.get()) fa->SetInteger("press", value);
}

void ItemButtonBase::OnPress() {
  isPress = true;
  mech::Shot(mech::ButtonSound());
  // Plays the button sound a second time after the delay; a release has only this delayed one.
  StartSequence(DelayedSound());
  SetAnimators(1);
  if (cinematic) StartSequence(Cinematic());
}

void ItemButtonBase::OnNotPress() {
  isPress = false;
  StartSequence(DelayedSound());
  SetAnimators(-1);
  if (cinematic) StartSequence(Cinematic());
}

Sequence ItemButtonBase::DelayedSound() {
  co_await Wait(delayAudioForCinematics);
  mech::Shot(mech::ButtonSound());
}

Sequence ItemButtonBase::Cinematic() {
  co_await Wait(kCinematicDelay);
  // Tested after the wait, so of several sequences started within the delay only the first plays
  // the fly-over. The flag stays set, and later presses and releases skip it too.
  if (isCameraView) co_return;
  isCameraView = true;
  mech::PlayCinematic(cinematic.get());
}

// ---------------------------------------------------------------- group drivers

void ItemButtonGroup::OnEnable() {
  for (auto& r : buttonBases) {
    ItemButtonBase* b = r.get();
    if (!b) continue;
    b->callbackPress.Add(this, [this] { GroupPress(); });
    b->callbackNotPress.Add(this, [this] { GroupRelease(); });
    // A single slot, not a list: if two groups share a button, the one enabled last decides its
    // release.
    b->conditionNotPress = [this] { return GroupReleaseCheck(); };
  }
}

void ItemButtonGroup::OnDisable() {
  for (auto& r : buttonBases) {
    if (ItemButtonBase* b = r.get()) {
      b->callbackPress.Remove(this);
      b->callbackNotPress.Remove(this);
    }
  }
}

// The isPress test keeps a button that its own handler has already pressed from sounding twice.
// The platform sound plays once for the whole group.
void ItemButtonGroup::GroupPress() {
  for (auto& r : buttonBases)
    if (ItemButtonBase* b = r.get(); b && !b->isPress) b->OnPress();
  mech::Shot(mech::PlatformUpSound());
}

void ItemButtonGroup::GroupRelease() {
  for (auto& r : buttonBases)
    if (ItemButtonBase* b = r.get(); b && b->isPress) b->OnNotPress();
  mech::Shot(mech::PlatformDownSound());
}

// Looks at the body counts, since GroupPress sets isPress on buttons nobody stands on. With bodies
// on A and B, leaving A finds B's count at 1 and holds the group; leaving B then finds only zeros
// and releases both.
bool ItemButtonGroup::GroupReleaseCheck() const {
  for (auto& r : buttonBases)
    if (ItemButtonBase* b = r.get(); b && b->countObjPress > 0) return false;
  return true;
}

bool ItemButtonGroup::GroupPressed() const {
  int sum = 0;
  for (auto& r : buttonBases)
    if (ItemButtonBase* b = r.get()) sum += b->isPress ? 1 : 0;
  return sum > 0;
}

static void VisitMover(FieldVisitor& v, std::vector<Ref<ItemButtonBase>>& buttons, bool& isRotate, float& speed,
                       Ref<Object>& objMove, Ref<Object>& startPos, Ref<Object>& endPos, Ref<Object>& pos1,
                       Ref<Object>& pos2) {
  v.Field("buttonBases", buttons);
  v.Field("isRotate", isRotate);
  v.Field("speed", speed);
  v.Field("objMove", objMove);
  v.Field("startPos", startPos);
  v.Field("endPos", endPos);
  v.Field("pos1", pos1);
  v.Field("pos2", pos2);
}

void ItemButtonPressMove::Visit(FieldVisitor& v) {
  VisitMover(v, buttonBases, isRotate, speed, objMove, startPos, endPos, pos1, pos2);
}

void ItemButtonPressMove::FixedUpdate() {
  Object* o = objMove.get();
  if (!o) return;
  float step = speed * engine().time().fixedDeltaTime;
  if (GroupPressed()) {
    // Here speed is the turn for one physics step, while step scales it by time for the moves:
    // speed 2 with a 0.02 s step moves 0.04 units. On release a spinning object stops where it is.
    if (isRotate) o->transform().Rotate(speed);
    else if (endPos) mech::MoveTowards(o->transform(), endPos->transform().position().xy(), step);
  } else if (!isRotate && startPos) {
    mech::MoveTowards(o->transform(), startPos->transform().position().xy(), step);
  }
}

void ItemButtonPressRotate::Visit(FieldVisitor& v) {
  v.Field("buttonBases", buttonBases);
  v.Field("target1", target1);
  v.Field("target2", target2);
  v.Field("start", start);
  v.Field("end", end);
  v.Field("time", time);
  v.Field("speed", speed);
}

// Because the full duration starts again on each step, the parts slow down as they near the
// target. With time 1 and 0.02 s of progress between steps, 90 degrees left shrinks by 1.8, then
// by 1.76. When pressed, the second part aims at 180, not at end.z.
void ItemButtonPressRotate::FixedUpdate() {
  // A new pair every step, each from where the parts are now.
  t1_.Kill();
  t2_.Kill();
  bool pressed = GroupPressed();
  if (Object* a = target1.get()) t1_ = DORotate(a->transform(), pressed ? end.z : start.z, time).SetEase(Ease::Linear);
  if (Object* b = target2.get()) t2_ = DORotate(b->transform(), pressed ? 180.f : start.z, time).SetEase(Ease::Linear);
}

void ItemButtonLazer::Visit(FieldVisitor& v) {
  VisitMover(v, buttonBases, isRotate, speed, objMove, startPos, endPos, pos1, pos2);
  v.Field("lazer", lazer);
}

// The laser is switched on every step to match the group, with or without the three move objects.
// The move needs all of them, and isRotate holds back only the return to startPos.
void ItemButtonLazer::FixedUpdate() {
  float step = speed * engine().time().fixedDeltaTime;
  bool all = objMove && startPos && endPos;
  if (!GroupPressed()) {
    if (lazer) LaserBeam::Switch(lazer.get(), true);
    if (all && !isRotate) mech::MoveTowards(objMove->transform(), startPos->transform().position().xy(), step);
  } else {
    if (all) mech::MoveTowards(objMove->transform(), endPos->transform().position().xy(), step);
    if (lazer) LaserBeam::Switch(lazer.get(), false);
  }
}

TWINROLL_COMPONENT(ItemButtonBase);
TWINROLL_COMPONENT(ItemButtonPressMove);
TWINROLL_COMPONENT(ItemButtonPressRotate);
TWINROLL_COMPONENT(ItemButtonLazer);
