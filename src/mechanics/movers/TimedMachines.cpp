/*
 * These are small independent machines driven in three ways: sequences that wait between steps,
 * tweens that chain or repeat themselves, and callbacks that move or turn an object by a little on
 * each frame or physics step. Nearly all of them touch only the objects named in their fields. Two
 * reach into another component: CheckMove changes the speed of a MoveRotate, and ChainMove
 * switches the SetParent on its own object on and off.
 */
#include "mechanics/movers/TimedMachines.h"

#include "foundation/EventDispatcher.h"
#include "mechanics/movers/Carrying.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/TweenAll.h"

using namespace engine;
using GameTool::EventCallback;
using GameTool::EventDispatcher;
using GameTool::EventID;
using GameTool::EventParam;

// ---------------------------------------------------------------- MovePlatform1

void MovePlatform1::Visit(FieldVisitor& v) {
  v.Field("platform", platform);
  v.Field("StartPoint", StartPoint);
  v.Field("EndPoint", EndPoint);
  v.Field("timeMove", timeMove);
  v.Field("downWaitingDelay", downWaitingDelay);
  v.Field("topWaitingDelay", topWaitingDelay);
  v.Field("delayStart", delayStart);
  v.Field("efect", efect);
  v.Field("isCanPlayAudio", isCanPlayAudio);
  v.Field("isVisible", isVisible);
}

void MovePlatform1::OnEnable() {
  EventDispatcher::RegisterListener(
      EventID::SetSound, EventCallback(this, "MovePlatform1", [this](Component*, const EventParam& p) {
        isCanPlayAudio = p.AsBool(isCanPlayAudio);
      }));
  listening_ = true;
}

void MovePlatform1::OnDisable() {
  // The handler is null here, so the owner and the name have to be the same pair that OnEnable
  // registered.
  if (listening_)
    EventDispatcher::RemoveListener(EventID::SetSound, EventCallback(this, "MovePlatform1", nullptr));
  listening_ = false;
}

void MovePlatform1::Start() {
  // Placing the platform on its start mark first makes the opening stroke cover the full way.
  if (platform && StartPoint) platform->transform().SetPosition(StartPoint->transform().position().xy());
  StartSequence(Cycle());
}

Sequence MovePlatform1::Cycle() {
  // The start delay uses the real-time wait, unlike the two waits inside the loop.
  if (delayStart > 0) co_await WaitRealtime(delayStart);
  // A missing platform or mark ends the sequence for good, as nothing starts it again.
  if (!platform || !StartPoint || !EndPoint) co_return;
  for (;;) {
    // One round is wait, down, wait, up. With both waits at 1 second and `timeMove` 0.5, it takes
    // about 3 seconds.
    if (downWaitingDelay > 0) co_await Wait(downWaitingDelay);
    // The mark's position is read again for each stroke, so a mark that has moved is followed from
    // the next stroke on.
    TweenHandle down = DOMove(platform->transform(), EndPoint->transform().position().xy(), timeMove).SetEase(Ease::InExpo);
    // The tween runs by itself. The sequence must wait until it is no longer active, or the impact
    // effect and sound would come before the platform arrives.
    co_await Until([down] { return !down.isActive(); });
    if (ParticleSystem* fx = efect.get()) {
      // The effect's object may be inactive in the level, so it is switched on before playing.
      fx->object()->SetActive(true);
      fx->Play();
    }
    if (isVisible && isCanPlayAudio) mech::Shot("MetalHammer");
    if (topWaitingDelay > 0) co_await Wait(topWaitingDelay);
    if (isVisible && isCanPlayAudio) mech::Shot("MachineUp");
    TweenHandle up = DOMove(platform->transform(), StartPoint->transform().position().xy(), timeMove).SetEase(Ease::Linear);
    co_await Until([up] { return !up.isActive(); });
  }
}

// ---------------------------------------------------------------- MoveCoc

void MoveCoc::Visit(FieldVisitor& v) {
  v.Field("left", left);
  v.Field("right", right);
  v.Field("distance", distance);
  v.Field("timeMove", timeMove);
  v.Field("countMove", countMove);
}

void MoveCoc::Start() { Phase(true); }

// The two parts move in opposite directions, and the second phase undoes the first. With
// `distance` 3, a left part at y 0 goes to -3 and a right part at 0 goes to 3, then both return to
// 0.
void MoveCoc::Phase(bool out) {
  outPhase = out;
  countMove = 2;
  float d = out ? distance : -distance;
  float time = out ? timeMove + kOutExtra : timeMove;
  Ease ease = out ? Ease::InOutCubic : Ease::InCubic;
  for (int side = 0; side < 2; ++side) {
    Object* o = (side == 0 ? left : right).get();
    if (!o) {
      // A missing part will never report back, so it is taken off the count and the other part
      // alone can finish the phase.
      --countMove;
      continue;
    }
    // The goal is relative to the present height, so a phase must not begin while a tween of the
    // previous one is still running. PhaseDone sees to that.
    float y = o->transform().position().y + (side == 0 ? -d : d);
    DOMoveY(o->transform(), y, time).SetEase(ease).SetTarget(object()).OnComplete([this] { PhaseDone(); });
  }
  if (countMove <= 0) countMove = 2;  // nothing to move: stand still
}

void MoveCoc::PhaseDone() {
  // Each tween reports once. The first report brings the count from 2 to 1 and stops here, and the
  // second goes on to schedule the opposite phase.
  if (--countMove > 0) return;
  countMove = 2;
  bool next = !outPhase;
  DelayedCall(kPause, [this, next] { Phase(next); }).SetTarget(object());
}

// ---------------------------------------------------------------- MoveForSecon

void MoveForSecon::Visit(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("point1", point1);
  v.Field("point2", point2);
  v.Field("timeMove", timeMove);
  v.Field("timeDelay", timeDelay);
  v.Field("isHaveSpike", isHaveSpike);
  v.Field("isPlayAudio", isPlayAudio);
}

void MoveForSecon::Start() { StartSequence(Cycle()); }

// The target shuttles between two marks by the clock. Nothing waits for the tween, so the rest at
// a mark is `timeDelay` minus `timeMove`: 2 and 1 seconds leave 1 second of standing still.
Sequence MoveForSecon::Cycle() {
  if (!target || !point1 || !point2) co_return;
  for (;;) {
    for (Object* p : {point1.get(), point2.get()}) {
      co_await Wait(timeDelay);
      // The target is tested again because it may have gone during the wait. The cycle then ends
      // for good.
      if (!p || !target) co_return;
      DOMove(target->transform(), p->transform().position().xy(), static_cast<float>(timeMove));
      if (isPlayAudio && isHaveSpike) mech::Shot("SpikesUp");
    }
  }
}

// ---------------------------------------------------------------- MoveRotate, CheckMove

void MoveRotate::Visit(FieldVisitor& v) {
  v.Field("ItemGraphics", ItemGraphics);
  v.Field("point1", point1);
  v.Field("point2", point2);
  v.Field("speedMove", speedMove);
  v.Field("speedRotate", speedRotate);
  v.Field("moveY", moveY);
}

void MoveRotate::Awake() {
  // These values hold until the first mark is reached, so a start between the marks heads towards
  // `point2`.
  move = static_cast<float>(speedMove);
  rotate = static_cast<float>(speedRotate);
}

void MoveRotate::FixedUpdate() {
  Object* g = ItemGraphics.get();
  if (!g || !point1 || !point2) return;
  auto axis = [this](Object* o) { Vec3 p = o->transform().position(); return moveY ? p.y : p.x; };
  float at = axis(g);
  // `point1` must be the mark with the lower coordinate on the chosen axis. The tests include
  // positions beyond a mark, so an overshoot still turns back: at 5.02 with `point2` at 5, the
  // move becomes negative. Between the marks the last values stay in force.
  if (at <= axis(point1.get())) {
    move = static_cast<float>(speedMove);
    rotate = -static_cast<float>(speedRotate);
  } else if (at >= axis(point2.get())) {
    move = -static_cast<float>(speedMove);
    rotate = static_cast<float>(speedRotate);
  }
  float dt = engine().time().fixedDeltaTime;
  g->transform().Translate(moveY ? Vec2{0, move * dt} : Vec2{move * dt, 0});
  g->transform().Rotate(rotate * dt);
}

void CheckMove::Visit(FieldVisitor& v) { v.Field("moveRotate", moveRotate); }

void CheckMove::OnTriggerEnter2D(Collider2D* other) {
  // MoveRotate takes up `speedMove` only when it reaches a mark, so the leg under way finishes at
  // the old speed.
  if (mech::HasTag(other, "Player") && moveRotate) moveRotate->speedMove = 1;
}

// ---------------------------------------------------------------- ChainMove

void ChainMove::Visit(FieldVisitor& v) {
  v.Field("moveSpeed", moveSpeed);
  v.Field("startPos", startPos);
  v.Field("endPos", endPos);
}

void ChainMove::FixedUpdate() {
  // A positive `moveSpeed` moves against the object's own right axis, so a rotated chain piece
  // travels along its slope.
  transform().Translate(transform().right() * (-moveSpeed * engine().time().fixedDeltaTime));
}

void ChainMove::SetCarrying(bool on) {
  // Switching SetParent off makes it ignore contacts. It does not by itself release a rider that
  // is already a child.
  if (auto* sp = GetComponent<SetParent>()) sp->SetEnabled(on);
}

void ChainMove::OnTriggerEnter2D(Collider2D* other) {
  // This compares the object's name, not its tag. Jumping back to the start mark turns a row of
  // pieces into an endless chain.
  if (other && other->object()->name() == "End" && startPos)
    transform().SetPosition(startPos->transform().position().xy());
  if (mech::HasTag(other, "Pilar")) SetCarrying(false);
}

void ChainMove::OnTriggerExit2D(Collider2D* other) {
  if (mech::HasTag(other, "Pilar")) SetCarrying(true);
}

// The same switch as in the trigger callbacks, so it works whether the "Pilar" collider is solid
// or a trigger.
void ChainMove::OnCollisionEnter2D(const Collision2D& c) {
  if (mech::HasTag(c.collider, "Pilar")) SetCarrying(false);
}

void ChainMove::OnCollisionExit2D(const Collision2D& c) {
  if (mech::HasTag(c.collider, "Pilar")) SetCarrying(true);
}

// ---------------------------------------------------------------- Rotate_Object

void Rotate_Object::Visit(FieldVisitor& v) {
  v.Field("ItemGraphics", ItemGraphics);
  v.Field("RotateSpeed", RotateSpeed);
  v.Field("hasSound", hasSound);
  v.Field("myAudioSource", myAudioSource);
}

void Rotate_Object::Awake() {
  if (!myAudioSource) myAudioSource.Reset(GetComponent<AudioSource>());
  // With sound off the clip is emptied, which leaves the source nothing to play.
  if (AudioSource* a = myAudioSource.get(); a && !hasSound) a->clip.clear();
}

void Rotate_Object::FixedUpdate() {
  if (Object* g = ItemGraphics.get())
    g->transform().Rotate(static_cast<float>(RotateSpeed) * engine().time().fixedDeltaTime);
}

// ---------------------------------------------------------------- IteamLac

void IteamLac::Visit(FieldVisitor& v) {
  v.Field("angle", angle);
  v.Field("durationTime", durationTime);
}

void IteamLac::Start() {
  // A loop count of -1 repeats without end, and Yoyo runs every second pass backwards. The object
  // swings between its starting rotation and `angle`, taking `durationTime` each way.
  DOLocalRotate(transform(), angle, durationTime).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

// ---------------------------------------------------------------- FlipLeftRight

void FlipLeftRight::Visit(FieldVisitor& v) {
  v.Field("ItemGraphics", ItemGraphics);
  v.Field("RotateSpeed", RotateSpeed);
  v.Field("StartPoint", StartPoint);
  v.Field("EndPoint", EndPoint);
  v.Field("FaceRight", FaceRight);
}

void FlipLeftRight::Start() {
  // The unflipped scale is kept because Update writes it, or its mirror image, on every frame.
  // Negating the current scale instead would flip the graphic back and forth.
  if (ItemGraphics) scale_ = ItemGraphics->transform().localScale();
}

void FlipLeftRight::Update() {
  Object* g = ItemGraphics.get();
  if (!g) return;
  float x = g->transform().position().x;
  // "At" a mark: reached it or gone past it, whichever side the mark is on.
  if (StartPoint && EndPoint) {
    float sx = StartPoint->transform().position().x, ex = EndPoint->transform().position().x;
    // The marks may lie in either order. With the start at 5 and the end at 1, x = 5.2 faces right
    // and x = 0.8 faces left, while anything between keeps the last facing.
    bool startLeft = sx <= ex;
    if (startLeft ? x <= sx : x >= sx) FaceRight = true;
    else if (startLeft ? x >= ex : x <= ex) FaceRight = false;
  }
  if (FaceRight) {
    g->transform().Rotate(RotateSpeed);
    g->transform().SetLocalScale(scale_);
  } else {
    g->transform().Rotate(-RotateSpeed);
    g->transform().SetLocalScale(Vec2{-scale_.x, scale_.y});
  }
}

// ---------------------------------------------------------------- GoXoay

void GoXoay::Visit(FieldVisitor& v) { v.Field("checkHasTrigger", checkHasTrigger); }

void GoXoay::OnTriggerEnter2D(Collider2D* other) {
  if (mech::HasTag(other, "Player")) Tip();
}

void GoXoay::OnCollisionEnter2D(const Collision2D& c) {
  if (mech::HasTag(c.collider, "Player")) Tip();
}

void GoXoay::Tip() {
  if (checkHasTrigger) return;
  // Set before the sequence starts and cleared at its end, so touches during the whole
  // tip-and-return are ignored.
  checkHasTrigger = true;
  StartSequence(TipSequence());
}

Sequence GoXoay::TipSequence() {
  co_await Wait(kBeforeTip);
  DOLocalRotate(transform(), -90, kTurn).SetEase(Ease::Linear);
  // The tween is not waited for, so this pause has to cover the turn itself as well as the hold.
  co_await Wait(kTurn + kHold);
  DOLocalRotate(transform(), 0, kTurn).SetEase(Ease::Linear);
  co_await Wait(kTurn);
  // Clearing the flag earlier would let a touch start a second tip while the object is still
  // turning back.
  checkHasTrigger = false;
}

// ---------------------------------------------------------------- RotateByAngle

void RotateByAngle::Visit(FieldVisitor& v) {
  v.Field("trap1", trap1);
  v.Field("trap2", trap2);
  v.Field("angle", angle);
  v.Field("durationTime", durationTime);
  v.Field("delayTime", delayTime);
}

// The two traps turn by opposite angles. These are goals, not increments, so repeated calls from
// Enter and Stay aim at the same closed pose. Nothing in this class turns the traps back.
void RotateByAngle::Close() {
  if (Object* a = trap1.get()) DOLocalRotate(a->transform(), -angle, durationTime).SetDelay(delayTime);
  if (Object* b = trap2.get()) DOLocalRotate(b->transform(), angle, durationTime).SetDelay(delayTime);
}

void RotateByAngle::OnTriggerEnter2D(Collider2D* other) {
  if (mech::HasTag(other, "Player")) Close();
}

void RotateByAngle::OnTriggerStay2D(Collider2D* other) {
  if (mech::HasTag(other, "Player")) Close();
}

TWINROLL_COMPONENT(MovePlatform1);
TWINROLL_COMPONENT(MoveCoc);
TWINROLL_COMPONENT(MoveForSecon);
TWINROLL_COMPONENT(MoveRotate);
TWINROLL_COMPONENT(CheckMove);
TWINROLL_COMPONENT(ChainMove);
TWINROLL_COMPONENT(Rotate_Object);
TWINROLL_COMPONENT(IteamLac);
TWINROLL_COMPONENT(FlipLeftRight);
TWINROLL_COMPONENT(GoXoay);
TWINROLL_COMPONENT(RotateByAngle);
