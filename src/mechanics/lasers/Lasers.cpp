/*
 * Connects laser beams to the characters and animates them. LaserDetect subscribes to a beam's
 * hits and turns those on the red or blue character into harm and knock-back, while AutoLaser
 * switches a beam off and on by timer. The rest swing a target, limit the hum to lasers in view,
 * or keep an object at another's position. Beams are found through an object reference that may be
 * empty, in which case the step that needs them is skipped.
 */
#include "mechanics/lasers/Lasers.h"

#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/level/LevelManager.h"
#include "mechanics/Harm.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// ---- LaserDetect ---------------------------------------------------------------------

void LaserDetect::Visit(FieldVisitor& v) {
  v.Field("damageToGive", damageToGive);
  v.Field("allLasersInScene", allLasersInScene);
  v.Field("canAttack", canAttack);
}

void LaserDetect::Start() {
  if (!allLasersInScene) allLasersInScene.Reset(LaserBeam::FindIn(object()));
  LaserBeam* kit = allLasersInScene.get();
  if (!kit) return;
  Ref<LaserDetect> self(this);
  // The beam may outlive this component, so the listener holds a testable reference.
  listener_ = kit->AddHitListener([self](const RaycastHit2D& h) {
    if (LaserDetect* d = self.get()) d->OnHit(h);
  });
  // Keeps the beam actually subscribed to, so that OnDestroy removes the listener from that one
  // even if allLasersInScene has since changed.
  subscribed_.Reset(kit);
  int index = gameplay::ActiveBuildIndex();
  bool startOff = false;
  for (int i : kStartOffScenes) startOff |= index == i;
  kit->SetOn(!startOff);
}

void LaserDetect::OnDestroy() {
  if (LaserBeam* kit = subscribed_.get()) kit->RemoveHitListener(listener_);
}

void LaserDetect::OnHit(const RaycastHit2D& hit) {
  // A true canAttack turns the harm off: hits are then ignored.
  if (canAttack || !hit.collider) return;
  LevelManager* lm = LevelManager::Find();
  if (!lm) return;
  // The character is recognised by object identity, not by tag, so a collider on another object,
  // even a child, does not count as a hit.
  Object* hitObject = hit.collider->object();
  PlayerController* victim = nullptr;
  if (PlayerController* r = lm->GetPlayerRed(); r && r->object() == hitObject) victim = r;
  else if (PlayerController* b = lm->GetPlayerBlue(); b && b->object() == hitObject) victim = b;
  if (!victim) return;
  mechanics::Hurt(victim, static_cast<float>(damageToGive), object());
  victim->knockbackCounter = victim->knockbackLength;
  // Knocked away from the beam's side: the character is left of the hit point's source.
  if (LaserBeam* kit = allLasersInScene.get()) victim->knockFromRight = victim->transform().position().x < kit->Origin().x;
  if (HealthManager* hm = HealthManager::Find(); hm && hm->isDead)
    if (LaserBeam* kit = allLasersInScene.get()) kit->SetOn(false);
}

// ---- AutoLaser -----------------------------------------------------------------------

void AutoLaser::Visit(FieldVisitor& v) {
  v.Field("Laser", Laser);
  v.Field("time1", time1);
  v.Field("time2", time2);
}

void AutoLaser::Start() { StartSequence(Cycle()); }

// The beam keeps its initial state for time1, is off for time2, then on for time1 again. With 2
// and 1 it goes off at 2 s, on at 3 s and off at 5 s. It is looked up at each switch, so a missing
// beam skips that switch without ending the cycle.
Sequence AutoLaser::Cycle() {
  for (;;) {
    co_await Wait(time1);
    if (LaserBeam* k = LaserBeam::FindIn(Laser.get())) k->SetOn(false);
    co_await Wait(time2);
    if (LaserBeam* k = LaserBeam::FindIn(Laser.get())) k->SetOn(true);
  }
}

// ---- LaseTweenning -------------------------------------------------------------------

void LaseTweenning::Visit(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("start", start);
  v.Field("end", end);
  v.Field("time", time);
}

void LaseTweenning::Start() {
  Object* t = target.get();
  if (!t) return;
  // The swing runs between the current angle and end.z, so the start angle must be set first. From
  // 0 to 90 with a time of 2, it reaches 90 after 2 s and is back at 0 after 4 s, without end.
  t->transform().SetRotation(start.z);
  DORotate(t->transform(), end.z, time).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

// ---- SoundLaser ----------------------------------------------------------------------

void SoundLaser::Visit(FieldVisitor& v) { v.Field("audioSource", audioSource); }

void SoundLaser::Awake() {
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
}

void SoundLaser::OnBecameVisible() {
  AudioSource* a = audioSource.get();
  if (!a) return;
  GameData* gd = GameData::I();
  // Decided at the moment the laser comes into view: with sound off, or game time paused or
  // slowed, the source stays disabled.
  a->SetEnabled(gd && gd->SoundFX() && engine().time().timeScale == 1.f);
}

void SoundLaser::OnBecameInvisible() {
  if (AudioSource* a = audioSource.get()) a->SetEnabled(false);
}

// ---- followers -----------------------------------------------------------------------

void LaserFollow::Visit(FieldVisitor& v) { v.Field("targetPos", targetPos); }

void LaserFollow::Update() {
  // Only the position is copied, so the follower keeps its own rotation.
  if (Object* t = targetPos.get()) transform().SetPosition(t->transform().position());
}

void parentess::Start() {
  Object* end = engine().Find(kEndPointName);
  if (!end) return;
  transform().SetParent(&end->transform(), true);
  // Comes after the parenting, so the object starts exactly on the end point and then moves with
  // it.
  transform().SetPosition(end->transform().position());
}

TWINROLL_COMPONENT(LaserDetect);
TWINROLL_COMPONENT(AutoLaser);
TWINROLL_COMPONENT(LaseTweenning);
TWINROLL_COMPONENT(SoundLaser);
TWINROLL_COMPONENT(LaserFollow);
TWINROLL_COMPONENT(parentess);
