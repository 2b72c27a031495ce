/*
 * Drives a rope up and down between two height marks while a wheel turns with it. Each physics
 * step picks a direction, from the lever's tilt or from the moved flag, and stores it as the sign
 * of speed. The up or down routine then compares the rope's height with its stop, zeroes speed on
 * arrival and starts the run sounds, and Step applies speed to both parts. moveUp and audioPlaying
 * carry over between steps so that a run sounds once.
 */
#include "mechanics/doors/gatCan.h"

#include <cmath>

#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void gatCan::Visit(FieldVisitor& v) {
  v.Field("Rope", Rope);
  v.Field("pos1", pos1);
  v.Field("pos2", pos2);
  v.Field("target", target);
  v.Field("time", time);
  v.Field("swichAutoMove", swichAutoMove);
  v.Field("isFirstMoveUp", isFirstMoveUp);
  v.Field("vinesMove", vinesMove);
  v.Field("audioName", audioName);
  v.Field("doubleTime", doubleTime);
  v.Field("useAudioSource", useAudioSource);
  v.Field("isCollision", isCollision);
}

void gatCan::Awake() {
  speed = time;
  audioSource.Reset(GetComponent<AudioSource>());
}

bool gatCan::LeverTiltedUp() const {
  // z of the unit quaternion of a rotation about z is sin(angle / 2), taken with the
  // angle in (-180, 180].
  float deg = std::fmod(transform().rotation(), 360.f);
  // 350 degrees becomes -10, whose half-angle sine is negative, so the lever counts as tilted
  // down. Exactly 0 also gives false: a level lever sends the rope down.
  if (deg > 180) deg -= 360;
  if (deg <= -180) deg += 360;
  return std::sin(deg * 3.14159265f / 360.f) > 0;
}

float gatCan::RopeY() const { return Rope ? Rope->transform().position().y : 0.f; }

void gatCan::FixedUpdate() {
  if (audioSource) {
    GameData* gd = GameData::I();
    bool sound = gd ? gd->SoundFX() : true;
    audioSource->SetEnabled(useAudioSource && sound && isVisible);
  }
  if (!swichAutoMove) {
    if (LeverTiltedUp()) {
      speed = time;
      MoveUpRoutine();
    } else {
      speed = -time;
      MoveDownRoutine();
    }
    return;
  }
  if (!moved && isFirstMoveUp) {
    speed = time;
    MoveUpRoutine();
  } else if (moved && isFirstMoveUp) {
    speed = -time;
    MoveDownRoutine();
  } else if (!moved && !isFirstMoveUp) {
    // First run to the lower stop. Taken literally (+time with the downward routine) the
    // gate would climb without a limit, or never move from the lower stop; here it goes
    // down first and then alternates, and `moved` marks the lower stop in this mode.
    speed = -time;
    MoveDownRoutine();
    // Has to follow MoveDownRoutine, which clears moved at the lower stop; set earlier, the flag
    // would be lost and the rope would never turn back up.
    if (pos1 && RopeY() <= pos1->transform().position().y) moved = true;
  } else {
    speed = time;
    MoveUpRoutine();
    if (pos2 && RopeY() >= pos2->transform().position().y) moved = false;
  }
}

void gatCan::MoveUpRoutine() {
  // A change of direction re-arms the sound; later steps of the same run find moveUp true and
  // leave audioPlaying alone.
  if (!moveUp) audioPlaying = false;
  float top = pos2 ? pos2->transform().position().y : RopeY();
  if (RopeY() >= top) {
    speed = 0;
    audioPlaying = false;
  } else if (speed != 0 && !audioPlaying) {
    moveUp = true;
    audioPlaying = true;
    if (!swichAutoMove) gameplay::PlaySound("Lever");
    if (!vinesMove && isVisible) {
      twoTime = false;
      gameplay::PlaySound(audioName);
      ArmFollowUp();
    }
  }
  if (RopeY() >= top) {
    speed = 0;
    moved = true;
  }
  Step();
}

void gatCan::MoveDownRoutine() {
  if (moveUp) audioPlaying = false;
  float bottom = pos1 ? pos1->transform().position().y : RopeY();
  if (RopeY() <= bottom) {
    speed = 0;
    audioPlaying = false;
  } else if (speed != 0 && !audioPlaying) {
    moveUp = false;
    audioPlaying = true;
    if (!swichAutoMove) gameplay::PlaySound("Lever");
    if (!vinesMove && isVisible) {
      twoTime = false;
      gameplay::PlaySound(audioName);
    }
  }
  if (RopeY() <= bottom) {
    speed = 0;
    moved = false;
  }
  Step();
}

void gatCan::Step() {
  if (Object* wheel = target.get()) wheel->transform().Rotate(static_cast<float>(-speed));
  if (Object* rope = Rope.get())
    rope->transform().Translate(Vec2{0, static_cast<float>(speed) * engine().time().deltaTime});
}

void gatCan::ArmFollowUp() {
  if (followUp_) StopSequence(followUp_);
  followUp_ = StartSequence(FollowUp());
}

Sequence gatCan::FollowUp() {
  co_await Wait(kRepeat);
  // Cleared before re-arming, or ArmFollowUp would stop the very sequence that is running. With
  // doubleTime an undisturbed upward run gets two repeats: at 1.1 s, where twoTime turns true, and
  // at 2.2 s, where the chain ends.
  followUp_ = {};
  if (doubleTime) gameplay::PlaySound(audioName);
  if (!twoTime) {
    twoTime = true;
    ArmFollowUp();
  }
}

TWINROLL_COMPONENT(gatCan);
