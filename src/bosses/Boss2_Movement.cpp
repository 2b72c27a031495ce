/*
 * Runs the second boss's fight as a chain of sequences: a turning mark starts ActionSelection,
 * which picks one of three attacks, and each attack ends by starting Rest. canMove and canAction
 * gate the chain. ActionSelection clears both, and Rest gives them back one after the other, so a
 * new attack cannot begin until the previous rest is over. isGoring marks the charge, and the hit
 * reaction runs beside Rest without cutting it short.
 */
#include "bosses/Boss2_Movement.h"

#include "bosses/BossHazards.h"
#include "bosses/BossHealthImpl.h"
#include "bosses/EnemySpawnerBossLevel.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;
using namespace bosses;

namespace bosses {
/// Switches the beams in the children of `group` (the laser kit's on/off switch).
void SwitchBeams(Object* group, bool on) {
  if (!group) return;
  for (auto* beam : group->GetComponentsInChildren<BossLaserBeam>(true)) beam->SetOn(on);
}
}  // namespace bosses

void Boss2_Movement::Visit(FieldVisitor& v) {
  VisitCommon(v);
  v.Field("isGoring", isGoring);
  v.Field("isResting", isResting);
  v.Field("spriteLaserL", spriteLaserL);
  v.Field("spriteLaserR", spriteLaserR);
  v.Field("restingEff", restingEff);
  v.Field("roll_saw", roll_saw);
  v.Field("laserEyes", laserEyes);
  v.Field("headLine", headLine);
  v.Field("raw", raw);
}

void Boss2_Movement::Awake() {
  if (!CheckInstance()) return;
  if (!rb) rb.Reset(GetComponent<Rigidbody2D>());
  ReadCarriedOver();
}

void Boss2_Movement::Start() {
  StartSequence(Appearance());
  isEndGame = false;
  speed = moveSpeed;
  // Here canAction means that an attack may start, the reverse of its use in Boss1_Movement.
  canAction = true;
  Beams(false);
}

void Boss2_Movement::Beams(bool on) {
  SwitchBeams(spriteLaserL.get(), on);
  SwitchBeams(spriteLaserR.get(), on);
}

void Boss2_Movement::SetCanAttackMe(bool on) { CanAttackMeOn<Boss2_GiveDamage>(on); }
void Boss2_Movement::SetHurt(bool on) { HurtOn<Boss2_HurtPalyer>(on); }

Sequence Boss2_Movement::Appearance() {
  return EntranceSteps({.scale = 1.f}, [this] { canMove = true; });
}

void Boss2_Movement::FixedUpdate() {
  if (isEndGame) return;
  RollBetweenMarks([this](int side) {
    TurnTo(side, isGoring);
    if (canAction) StartSequence(ActionSelection());
  });
}

Sequence Boss2_Movement::ActionSelection() {
  // Both are cleared before the first wait, so the mark cannot start a second selection while the
  // boss stands at it.
  canMove = false;
  canAction = false;
  co_await Wait(1);
  // Range gives 0, 1 or 2; 0 falls to the default, the charge.
  switch (Random::Range(0, 3)) {
    case 1: StartSequence(LaserEyes()); break;
    case 2: StartSequence(GroundSlam()); break;
    default: StartSequence(Charge()); break;
  }
}

Sequence Boss2_Movement::LaserEyes() {
  Upright(0, 0.5f);
  co_await Wait(2);
  Once("attack2");
  Sound("boss_attack");
  co_await Wait(1);
  Looped("attack2_idle");
  Beams(true);
  // The beams stay on for this whole wait, from 3 s to 18 s into the sequence; Rest must follow
  // their switch-off, since it opens the boss to hits.
  co_await Wait(15);
  Looped("idle");
  Beams(false);
  StartSequence(Rest());
}

Sequence Boss2_Movement::GroundSlam() {
  Upright(0, 1);
  co_await Wait(1);
  Once("attack3");
  Sound("boss_attack");
  co_await Wait(1.2);
  Once("idle");
  Smoke(2);
  if (check) {
    Sound("bossJump");
    Shake("SmallExplosion");
    if (auto* s = FindSingleton<EnemySpawnerBossLevel>()) s->SpawnEnemy(1);
  }
  co_await Wait(3);
  StartSequence(Rest());
}

Sequence Boss2_Movement::Charge() {
  co_await Wait(1);
  Sound("boss_attack");
  Once("attack1");
  co_await Wait(0.5);
  // Set before canMove, so that a mark met while the charge sets off does not replace its speed.
  isGoring = true;
  // A moveDirection.x below 0 stands for the left mark; from there the boss must roll right, which
  // takes a negative speed, -800.
  bool fromLeft = moveDirection.x < 0;
  speed = fromLeft ? -kChargeSpeed : kChargeSpeed;
  co_await Wait(0.5);
  Looped("roll_saw");
  roll_saw = true;
  canMove = true;
  co_await Wait(1.2);
  Upright(fromLeft ? 360.f : -360.f, 0.5f);
  co_await Wait(0.5);
  // The two run side by side: isGoring drops 1 s into the rest, while canMove is still false.
  StartSequence(Rest());
  StartSequence(EndCharge());
}

Sequence Boss2_Movement::EndCharge() {
  co_await Wait(1);
  isGoring = false;
}

// Seconds from the start: vulnerable and harmless from 0 to 4, rolling at 5, ready to attack at 6.
// The attacks all hand over to this sequence, the only one that sets canAction again.
Sequence Boss2_Movement::Rest() {
  canMove = false;
  SetHurt(false);
  SetCanAttackMe(true);
  if (check) Sound("bossTired");
  isResting = true;
  StopBody();
  Looped("stun");
  SetActive(restingEff, true);
  co_await Wait(4);
  Looped("idle");
  SetActive(restingEff, false);
  SetHurt(true);
  isResting = false;
  SetCanAttackMe(false);
  co_await Wait(1);
  Looped("roll");
  canMove = true;
  // This second of rolling lets the boss leave the mark before another attack may start.
  co_await Wait(1);
  canAction = true;
}

void Boss2_Movement::EnableRestEff() {
  Looped("idle");
  SetActive(restingEff, false);
}

void Boss2_Movement::HurtMe() { StartSequence(HitReaction()); }

// Rest keeps running meanwhile. For a hit 1 s into the rest, contact harm returns at 1.1 s and the
// vulnerable window closes at 2.1 s, but the boss still waits until 5 s to roll.
Sequence Boss2_Movement::HitReaction() {
  EnableRestEff();
  co_await Wait(0.1);
  SetHurt(true);
  co_await Wait(1);
  SetCanAttackMe(false);
}

// ---- the beam mount

void Laser_Eyes_Boss::Visit(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("start", start);
  v.Field("end", end);
  v.Field("time", time);
  v.Field("isLeft", isLeft);
}

void Laser_Eyes_Boss::OnEnable() {
  Object* t = target.get();
  if (!t) return;
  // Only the z angles are used. From -30 to 30 with time 2, the target turns 30 degrees per
  // second, then swings back at the same rate.
  t->transform().SetLocalRotation(start.z);
  DOLocalRotate(t->transform(), end.z, time).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

void Laser_Eyes_Boss::OnDisable() {
  // The tween loops without end, so it is killed here; otherwise the next OnEnable would add a
  // second one to the same target.
  if (Object* t = target.get()) KillTweens(t);
}

// ---- the boss's shared pieces

BossMotion* Boss2_HeathManager::Motion() const { return Boss2_Movement::Find(); }
BossHurtState* Boss2_HeathManager::Hurter() const { return FindSingleton<Boss2_HurtPalyer>(); }
// The health manager is looked up on the damage giver's own object, while the movement and hurter
// are found as singletons.
IBossHealth* Boss2_GiveDamage::Health() const { return GetComponent<Boss2_HeathManager>(); }
BossMotion* Boss2_GiveDamage::Motion() const { return Boss2_Movement::Find(); }
const BossMotion* Boss2_HurtPalyer::Motion() const { return Boss2_Movement::Find(); }

template class bosses::BossHealth<Boss2_HeathManager>;
TWINROLL_COMPONENT(Boss2_Movement);
TWINROLL_COMPONENT(Laser_Eyes_Boss);
TWINROLL_COMPONENT(Boss2_HeathManager);
TWINROLL_COMPONENT(Boss2_GiveDamage);
TWINROLL_COMPONENT(Boss2_HurtPalyer);
