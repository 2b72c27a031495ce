/*
 * Turns trigger contacts into a held state, `ressortdown`, which the update methods read to choose
 * a mark, a force direction or a laser state. The trigger callbacks filter through Counts() and
 * hand over to Entered() and Exited(). The base versions keep a collider list and call Pressed()
 * and Released() when it fills or empties, while several buttons override them to set the flag
 * directly. The sprite animation runs as a separate sequence and does not drive the motion.
 * PushButton06 has no trigger and reads another button's flag, and PushButton08 starts its motion
 * on entry instead of in an update.
 */
#include "mechanics/buttons/PushButtons.h"

#include <algorithm>

#include "foundation/EventDispatcher.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/laser/LaserBeam.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenAll.h"

using namespace engine;
using GameTool::EventCallback;
using GameTool::EventDispatcher;
using GameTool::EventID;
using GameTool::EventParam;

// ---------------------------------------------------------------- shared

void PushButtonBase::VisitFrames(FieldVisitor& v) {
  v.Field("Frame00", Frame00);
  v.Field("Frame01", Frame01);
  v.Field("Frame02", Frame02);
  v.Field("Frame03", Frame03);
  v.Field("Frame04", Frame04);
  v.Field("ressortdown", ressortdown);
}

void PushButtonBase::OnTriggerEnter2D(Collider2D* other) {
  if (Counts(other)) Entered(other);
}

void PushButtonBase::OnTriggerExit2D(Collider2D* other) {
  if (Counts(other)) Exited(other);
}

void PushButtonBase::Entered(Collider2D* c) {
  // Refs that no longer hold a collider go first; left in, they would keep the list from being
  // empty and the next press would go unnoticed.
  std::erase_if(colliders, [](const Ref<Collider2D>& r) { return !r; });
  if (colliders.empty()) {
    PlayPress();
    ressortdown = true;
    Pressed();
  }
  // A collider is listed once at most, because Exited() erases a single entry and a duplicate
  // would hold the button down after its owner had left.
  if (std::none_of(colliders.begin(), colliders.end(), [c](const Ref<Collider2D>& r) { return r.get() == c; }))
    colliders.emplace_back(c);
}

void PushButtonBase::Exited(Collider2D* c) {
  auto it = std::find_if(colliders.begin(), colliders.end(), [c](const Ref<Collider2D>& r) { return r.get() == c; });
  if (it != colliders.end()) colliders.erase(it);
  std::erase_if(colliders, [](const Ref<Collider2D>& r) { return !r; });
  // The flag test ties a release to an earlier press, so an exit on a button that is already up
  // plays and calls nothing.
  if (colliders.empty() && ressortdown) {
    PlayRelease();
    ressortdown = false;
    Released();
  }
}

void PushButtonBase::ShowFrame(const std::string& sprite) {
  // A frame without a sprite name keeps the picture already shown, so a button may fill in just
  // some of its frames.
  if (sprite.empty()) return;
  if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetSprite(sprite);
}

void PushButtonBase::PlayPress() { StartSequence(Frames(true)); }
void PushButtonBase::PlayRelease() { StartSequence(Frames(false)); }

Sequence PushButtonBase::Frames(bool press) {
  // A press shows Frame01 to Frame04 at about 0, 0.07, 0.14 and 0.21 s. A release runs from
  // Frame03 back to Frame00, skipping Frame04 because that is the picture a finished press leaves.
  const std::string* order[4] = {&Frame01, &Frame02, &Frame03, &Frame04};
  if (!press) {
    order[0] = &Frame03;
    order[1] = &Frame02;
    order[2] = &Frame01;
    order[3] = &Frame00;
  }
  for (int i = 0; i < 4; ++i) {
    if (i > 0) co_await Wait(kFrameTime);
    ShowFrame(*order[i]);
  }
}

void PushButtonBase::Slide(Object* what, Object* from, Object* to, bool pressed, float maxDelta) {
  if (!what || !from || !to) return;
  // The goal is read from the mark on each call, so a mark that moves is followed.
  Object* goal = pressed ? to : from;
  mech::MoveTowards(what->transform(), goal->transform().position().xy(), maxDelta);
}

void MaterialSound::Play(Component* owner) const {
  if (!isMetal) {
    mech::Shot("DoorOpen");
    return;
  }
  mech::Shot("MetalBranch");
  // `loopCount` acts as a switch, not a number of repeats: 1 and 5 both give one extra shot after
  // 1.5 s. The door sound above ignores it.
  if (loopCount > 0 && owner)
    DelayedCall(kRepeat, [] { mech::Shot("MetalBranch"); }).SetTarget(owner->object());
}

// ---------------------------------------------------------------- 01

void PushButton01::Visit(FieldVisitor& v) {
  VisitFrames(v);
  v.Field("Wheely", Wheely);
  v.Field("time", time);
}

// Works without the collider list: every counted entry presses and every counted exit releases,
// whatever else is on the button.
void PushButton01::Entered(Collider2D*) {
  mech::Shot("Switch");
  PlayPress();
  ressortdown = true;
}

void PushButton01::Exited(Collider2D*) {
  PlayRelease();
  ressortdown = false;
}

void PushButton01::FixedUpdate() {
  if (Rigidbody2D* rb = Wheely.get()) {
    // The force is scaled by the physics step, so `time` is really a strength: 3000 with a step of
    // 0.02 s gives 60, towards negative x while pressed and positive x otherwise.
    float f = time * engine().time().fixedDeltaTime;
    rb->AddForce({ressortdown ? -f : f, 0});
  }
}

// ---------------------------------------------------------------- 02 / 04

void PushButton02::Visit(FieldVisitor& v) {
  VisitFrames(v);
  v.Field("Laser", Laser);
}

void PushButton02::Update() {
  // Sent every frame, not just on a change, so the laser is brought back in line if something else
  // switches it.
  if (Laser) LaserBeam::Switch(Laser.get(), !ressortdown);
}

// ---------------------------------------------------------------- 03

void PushButton03::Visit(FieldVisitor& v) {
  VisitFrames(v);
  v.Field("platform", platform);
  v.Field("StartPoint", StartPoint);
  v.Field("EndPoint", EndPoint);
  v.Field("moveSpeed", moveSpeed);
  v.Field("audioName", audioName);
  v.Field("isMetal", sound.isMetal);
  v.Field("loopCount", sound.loopCount);
}

void PushButton03::Entered(Collider2D* c) { PushButtonBase::Entered(c); }

// Runs for the first collider of a hold; later ones join the list silently.
void PushButton03::Pressed() {
  mech::Shot("Switch");
  sound.Play(this);
}

// The sounds come before the list is updated, so they play on each counted exit, including one
// that leaves the button held.
void PushButton03::Exited(Collider2D* c) {
  mech::Shot("Switch");
  sound.Play(this);
  PushButtonBase::Exited(c);
}

void PushButton03::Update() {
  Slide(platform.get(), StartPoint.get(), EndPoint.get(), ressortdown, moveSpeed * engine().time().deltaTime);
}

// ---------------------------------------------------------------- 05

void PushButton05::Visit(FieldVisitor& v) {
  VisitFrames(v);
  v.Field("platform", platform);
  v.Field("StartPoint", StartPoint);
  v.Field("EndPoint", EndPoint);
  v.Field("Laser", Laser);
  v.Field("moveSpeed", moveSpeed);
  v.Field("cinematic", cinematic);
  v.Field("isView", isView);
}

void PushButton05::Pressed() {
  mech::Shot("Switch");
  if (cinematic && !isView) {
    // Set before the fly-over starts, so later presses skip it.
    isView = true;
    mech::PlayCinematic(cinematic.get());
  }
}

void PushButton05::Update() {
  // The step is a speed times the frame time: 3 units per second at 0.02 s moves the platform 0.06
  // units at most.
  Slide(platform.get(), StartPoint.get(), EndPoint.get(), ressortdown, moveSpeed * engine().time().deltaTime);
  if (Laser) LaserBeam::Switch(Laser.get(), !ressortdown);
}

// ---------------------------------------------------------------- 06

void PushButton06::Visit(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("StartPoint", StartPoint);
  v.Field("EndPoint", EndPoint);
  v.Field("pushUP", pushUP);
  v.Field("moveSpeed", moveSpeed);
}

void PushButton06::Update() {
  Object* t = target.get();
  if (!t) return;
  // Without a linked button this counts as released, and the target heads for StartPoint.
  bool pressed = pushUP && pushUP->ressortdown;
  Object* goal = (pressed ? EndPoint : StartPoint).get();
  if (goal) mech::MoveTowards(t->transform(), goal->transform().position().xy(), moveSpeed * engine().time().deltaTime);
}

// ---------------------------------------------------------------- 07

void PushButton07::Visit(FieldVisitor& v) {
  VisitFrames(v);
  v.Field("platform", platform);
  v.Field("StartPoint", StartPoint);
  v.Field("EndPoint", EndPoint);
  v.Field("moveSpeed", moveSpeed);
}

void PushButton07::Entered(Collider2D*) {
  PlayPress();
  ressortdown = true;
}

void PushButton07::Exited(Collider2D*) {
  PlayRelease();
  // The sprite starts rising at once, but the flag stays set for another 0.5 s. The platform
  // therefore keeps heading for EndPoint in that time, up to 1.5 units further at the default
  // speed of 3.
  StartSequence(ReleaseLater());
}

Sequence PushButton07::ReleaseLater() {
  co_await Wait(kReleaseDelay);
  ressortdown = false;
}

void PushButton07::Update() {
  Slide(platform.get(), StartPoint.get(), EndPoint.get(), ressortdown, moveSpeed * engine().time().deltaTime);
}

// ---------------------------------------------------------------- 08

void PushButton08::Visit(FieldVisitor& v) {
  VisitFrames(v);
  v.Field("platform", platform);
  v.Field("EndPoint", EndPoint);
  v.Field("duration", duration);
  v.Field("delayTime", delayTime);
}

void PushButton08::Entered(Collider2D*) {
  PlayPress();
  ressortdown = true;
  // The tween is the whole motion. Exited() resets the picture and the flag without touching the
  // platform, so leaving the button does not stop the trip.
  if (platform && EndPoint)
    DOMove(platform->transform(), EndPoint->transform().position().xy(), duration).SetDelay(delayTime);
}

void PushButton08::Exited(Collider2D*) {
  PlayRelease();
  ressortdown = false;
}

// ---------------------------------------------------------------- Up, NutBamLen

void MoveTargetUp(Component& owner, Object* target, Object* pos1, Object* pos2, Object* rotate, float speed,
                  bool pressed) {
  // All three objects are needed even though one call uses a single mark; `rotate` alone is
  // optional.
  if (!target || !pos1 || !pos2) return;
  Vec2 mark = (pressed ? pos1 : pos2)->transform().position().xy();
  mech::MoveTowards(target->transform(), mark, speed * owner.engine().time().fixedDeltaTime);
  // The part turns only while the target is still off its mark, and the turn is `speed` per
  // physics step without time scaling: at 2, ten steps turn it by 20. Changing the step length
  // therefore changes the turning rate but not the target's speed.
  if (rotate && target->transform().position().xy() != mark) rotate->transform().Rotate(pressed ? -speed : speed);
}

void PushButtonUp::Visit(FieldVisitor& v) {
  VisitFrames(v);
  v.Field("target", target);
  v.Field("pos1", pos1);
  v.Field("pos2", pos2);
  v.Field("rotate", rotate);
  v.Field("speed", speed);
  v.Field("isMetal", sound.isMetal);
  v.Field("loopCount", sound.loopCount);
  v.Field("isCanPlayAudio", isCanPlayAudio);
}

void PushButtonUp::OnEnable() {
  EventDispatcher::RegisterListener(
      EventID::SetSound, EventCallback(this, "PushButtonUp", [this](Component*, const EventParam& p) {
        // The current value is handed in as the fallback for the event's parameter.
        isCanPlayAudio = p.AsBool(isCanPlayAudio);
      }));
}

void PushButtonUp::OnDisable() {
  // No function is passed here, so the owner and the name are what identify the listener; both
  // must stay the same as in OnEnable().
  EventDispatcher::RemoveListener(EventID::SetSound, EventCallback(this, "PushButtonUp", nullptr));
}

void PushButtonUp::Pressed() {
  if (!isCanPlayAudio) return;
  mech::Shot("Switch");
  sound.Play(this);
}

void PushButtonUp::Released() { sound.Play(this); }

void PushButtonUp::FixedUpdate() {
  MoveTargetUp(*this, target.get(), pos1.get(), pos2.get(), rotate.get(), speed, ressortdown);
}

void NutBamLenScript::Visit(FieldVisitor& v) {
  VisitFrames(v);
  v.Field("boxEnter", boxEnter);
  v.Field("playerEnter", playerEnter);
  v.Field("target", target);
  v.Field("pos1", pos1);
  v.Field("pos2", pos2);
  v.Field("rotate", rotate);
  v.Field("speed", speed);
}

void NutBamLenScript::Entered(Collider2D* c) {
  bool box = mech::HasTag(c, "Box"), player = mech::HasTag(c, "Player");
  // The base filter has already run; this narrows the pressers to the two tags that have a flag.
  if (!box && !player) return;
  ShowFrame(Frame01);
  (box ? boxEnter : playerEnter) = true;
  ressortdown = true;
}

void NutBamLenScript::Exited(Collider2D* c) {
  bool box = mech::HasTag(c, "Box"), player = mech::HasTag(c, "Player");
  if (!box && !player) return;
  (box ? boxEnter : playerEnter) = false;
  // The one leaving checks the other's flag: if a box goes while `playerEnter` is set, the button
  // stays down and keeps its pressed picture.
  if (!(box ? playerEnter : boxEnter)) {
    ShowFrame(Frame00);
    ressortdown = false;
  }
}

void NutBamLenScript::FixedUpdate() {
  MoveTargetUp(*this, target.get(), pos1.get(), pos2.get(), rotate.get(), speed, ressortdown);
}

// ---------------------------------------------------------------- ButtonRotate

void ButtonRotate::Visit(FieldVisitor& v) {
  VisitFrames(v);
  v.Field("target1", target1);
  v.Field("target2", target2);
  v.Field("start", start);
  v.Field("end", end);
  v.Field("time", time);
}

void ButtonRotate::Entered(Collider2D*) {
  PlayPress();
  ressortdown = true;
}

void ButtonRotate::Exited(Collider2D*) {
  PlayRelease();
  ressortdown = false;
}

void ButtonRotate::Update() {
  // The tweens are rebuilt every frame towards the current goal. The old ones must be killed
  // first, or several would drive the same rotation at once.
  t1_.Kill();
  t2_.Kill();
  if (Object* a = target1.get()) t1_ = DORotate(a->transform(), ressortdown ? end.z : start.z, time).SetEase(Ease::Linear);
  // Only the z angles are used. The second part turns to a fixed 180 instead of `end`, but shares
  // `start` with the first on the way back.
  if (Object* b = target2.get()) t2_ = DORotate(b->transform(), ressortdown ? 180.f : start.z, time).SetEase(Ease::Linear);
}

TWINROLL_COMPONENT(PushButton01);
TWINROLL_COMPONENT(PushButton02);
TWINROLL_COMPONENT(PushButton03);
// Adds no behaviour to PushButton02, yet needs its own registration as a separate component type.
TWINROLL_COMPONENT(PushButton04);
TWINROLL_COMPONENT(PushButton05);
TWINROLL_COMPONENT(PushButton06);
TWINROLL_COMPONENT(PushButton07);
TWINROLL_COMPONENT(PushButton08);
TWINROLL_COMPONENT(PushButtonUp);
TWINROLL_COMPONENT(NutBamLenScript);
TWINROLL_COMPONENT(ButtonRotate);
