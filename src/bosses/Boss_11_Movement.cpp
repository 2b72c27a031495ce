/*
 * Runs two rolling bosses as chains of timed sequences. FixedUpdate rolls the boss between its
 * marks; a turn at a mark, with canAction set, starts ActionSelection, which leads to an attack,
 * then to Rest, then back to rolling. canMove and canAction are the shared gates: ActionSelection
 * clears both and Rest sets them again, canMove first. Rest also swaps the two damage directions,
 * so the boss can be stomped while its touch is harmless. The closing definitions tie each boss to
 * its health manager, damage giver and hurter.
 */
#include "bosses/Boss_11_Movement.h"

#include "bosses/BossHazards.h"
#include "bosses/BossHealthImpl.h"
#include "bosses/EnemySpawnerBossLevel.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;
using namespace bosses;

// ---------------------------------------------------------------- the eleventh boss

void Boss_11_Movement::Visit(FieldVisitor& v) {
  VisitCommon(v);
  v.Field("isGoring", isGoring);
  v.Field("isResting", isResting);
  v.Field("BackSpikes", BackSpikes);
  v.Field("countShoot", countShoot);
  v.Field("currenAnim", currenAnim);
  v.Field("acttack", acttack);
  v.Field("attack", attack);
  v.Field("idle", idle);
  v.Field("roll", roll);
  v.Field("stun", stun);
  v.Field("restingEff", restingEff);
}

void Boss_11_Movement::Awake() {
  if (!CheckInstance()) return;
  if (!rb) rb.Reset(GetComponent<Rigidbody2D>());
  isEndGame = false;
  speed = moveSpeed;
  ReadCarriedOver();
}

void Boss_11_Movement::Start() {
  canAction = true;
  Anim(idle, true);
  if (SkeletonAnimation* sa = Skel(); sa && sa->valid()) {
    Ref<Component> self(this);
    sa->state().Event += [self](TrackEntry&, const Event& ev) {
      auto* me = static_cast<Boss_11_Movement*>(self.get());
      // The clip's event, not a timer, fires the burst, so the shards match the animation. Once
      // isEndGame is set, a late event is dropped.
      if (me && ev.name == "attack" && !me->isEndGame) me->StartSequence(me->OnAttackEvent());
    };
    sa->state().Complete += [self](TrackEntry& e) {
      auto* me = static_cast<Boss_11_Movement*>(self.get());
      // The attack and hit clips play once, so idle has to be started again when either of them
      // completes.
      if (me && (e.animationName() == me->attack || e.animationName() == "get_hit")) me->Anim(me->idle, true);
    };
  }
  StartSequence(Appearance());
}

void Boss_11_Movement::Anim(const std::string& clip, bool loop) {
  currenAnim = clip;
  if (loop) Looped(clip);
  else Once(clip);
}

void Boss_11_Movement::SetCanAttackMe(bool on) { CanAttackMeOn<BossGiveDamage_11>(on); }
void Boss_11_Movement::SetHurt(bool on) { HurtOn<BossHurtPlayer_11>(on); }

Sequence Boss_11_Movement::Appearance() {
  return EntranceSteps({.scale = 0.95f}, [this] {
    canMove = true;
    Anim(roll, true);
  });
}

void Boss_11_Movement::FixedUpdate() {
  if (isEndGame) return;
  RollBetweenMarks([this](int side) {
    TurnTo(side, isGoring);
    if (canAction) StartSequence(ActionSelection());
  });
}

Sequence Boss_11_Movement::ActionSelection() {
  // Both flags drop before the first wait; otherwise another turn at a mark could start a second
  // attack during that second.
  canMove = false;
  canAction = false;
  co_await Wait(1);
  StartSequence(Attack());
}

Sequence Boss_11_Movement::Attack() {
  StopBody();
  Upright(0, 0.5f);
  Anim(idle, true);
  co_await Wait(0.5);
  Sound("boss_attack");
  Anim(attack, false);
}

Sequence Boss_11_Movement::OnAttackEvent() {
  Sound("bossJump");
  Shake("SmallExplosion");
  // Counts bursts across two runs of this sequence. First event: countShoot goes from 0 to 1, and
  // 2.3 s later the clip plays again and raises the next event. Second event: it reaches 2, is
  // reset to 0, and Rest starts 2.5 s later.
  countShoot += 1;
  Ref<Object> burst(SpawnPrefab(TypeName(), BackSpikes, transform().position()));
  co_await Wait(2);
  if (Object* b = burst.get()) Object::Destroy(b);
  if (countShoot >= 2) {
    countShoot = 0;
    co_await Wait(0.5);
    StartSequence(Rest());
  } else {
    co_await Wait(0.3);
    Sound("boss_attack");
    Anim(attack, false);
  }
}

Sequence Boss_11_Movement::Rest() {
  // The boss is open to stomps for 4 s, idles for 1 s, then rolls for one more second before
  // canAction returns. A mark reached in that last second turns the boss without starting an
  // attack. The whole sequence takes 6 s.
  canMove = false;
  SetHurt(false);
  SetCanAttackMe(true);
  Anim(stun, true);
  isResting = true;
  if (check) Sound("bossTired");
  co_await Wait(4);
  Anim(idle, true);
  isResting = false;
  SetHurt(true);
  SetCanAttackMe(false);
  co_await Wait(1);
  Anim(roll, true);
  canMove = true;
  co_await Wait(1);
  canAction = true;
}

void Boss_11_Movement::HurtMe() { Anim("get_hit", false); }

// ---------------------------------------------------------------- the twenty-first boss

void Boss21_Movement::Visit(FieldVisitor& v) {
  VisitCommon(v);
  v.Field("isResting", isResting);
  v.Field("isGoring", isGoring);
  v.Field("spriteLaserL", spriteLaserL);
  v.Field("spriteLaserR", spriteLaserR);
  v.Field("warningL", warningL);
  v.Field("warningR", warningR);
  v.Field("restingEff", restingEff);
}

void Boss21_Movement::Awake() {
  if (!CheckInstance()) return;
  if (!rb) rb.Reset(GetComponent<Rigidbody2D>());
  isEndGame = false;
  speed = moveSpeed;
  ReadCarriedOver();
}

void Boss21_Movement::Start() {
  StartSequence(Appearance());
  canAction = true;
  SideBeams(spriteLaserL.get(), false);
  SideBeams(spriteLaserR.get(), false);
}

// A side's beams: each child of the group and the beam in it, on or off.
void Boss21_Movement::SideBeams(Object* group, bool on) {
  if (!group) return;
  // The left group's child count drives the loop for both sides, so the groups must match in size;
  // without a left group nothing is switched.
  size_t n = spriteLaserL ? spriteLaserL->transform().childCount() : 0;
  for (size_t i = 0; i < n; ++i) {
    Object* child = Child(group, i);
    if (!child) continue;
    child->SetActive(on);
    for (auto* beam : child->GetComponentsInChildren<BossLaserBeam>(true)) beam->SetOn(on);
  }
}

void Boss21_Movement::SetCanAttackMe(bool on) { CanAttackMeOn<BossGiveDamage_21>(on); }
void Boss21_Movement::SetHurt(bool on) { HurtOn<BossHurtPlayer_21>(on); }

Sequence Boss21_Movement::Appearance() {
  return EntranceSteps({.scale = 0.9f, .soundAlways = true}, [this] {
    Looped("roll");
    canMove = true;
  });
}

void Boss21_Movement::FixedUpdate() {
  if (isEndGame) return;
  RollBetweenMarks([this](int side) {
    TurnTo(side, isGoring);
    if (canAction) StartSequence(ActionSelection());
  });
}

Sequence Boss21_Movement::ActionSelection() {
  canMove = false;
  canAction = false;
  co_await Wait(1);
  StartSequence(Random::Range(0, 2) == 0 ? Sweep() : Slam());
}

Sequence Boss21_Movement::Slam() {
  StopBody();
  Upright(0, 1);
  co_await Wait(0.9);
  Sound("boss_attack");
  Once("attack2");
  // The impact is timed from the start of the clip, with no animation event behind it, so a clip
  // of another length needs another wait here.
  co_await Wait(1.3);
  Looped("idle");
  Smoke(1.5f);
  if (check) {
    Sound("bossJump");
    Shake("SmallExplosion");
    if (auto* s = FindSingleton<EnemySpawnerBossLevel>()) s->SpawnEnemy(1);
  }
  co_await Wait(3);
  StartSequence(Rest());
}

Sequence Boss21_Movement::Sweep() {
  StopBody();
  Upright(0, 1);
  co_await Wait(0.9);
  Once("attack1");
  co_await Wait(0.5);
  Sound("boss_attack");
  co_await Wait(0.8);
  // The side is drawn once, 2.2 s in, and used for both the warning and the beams, so they agree.
  // The beams light 1.5 s later, at 3.7 s, and go dark at 7.7 s.
  bool left = Random::Range(0, 2) == 0;
  SetActive(left ? warningL : warningR, true);
  Looped("idle");
  co_await Wait(kWarning);
  SideBeams(left ? spriteLaserL.get() : spriteLaserR.get(), true);
  SetActive(warningL, false);
  SetActive(warningR, false);
  co_await Wait(kSweep);
  SideBeams(spriteLaserL.get(), false);
  SideBeams(spriteLaserR.get(), false);
  StartSequence(Rest());
}

Sequence Boss21_Movement::Rest() {
  canMove = false;
  SetHurt(false);
  SetCanAttackMe(true);
  if (check) Sound("bossTired");
  isResting = true;
  Looped("stun");
  co_await Wait(5);
  // A hit during the rest runs HitSequence alongside, which may have the boss rolling by now: hit
  // at 1 s, rolling at 2.5 s. Going idle then would show a standing boss that moves.
  if (!canMove) Looped("idle");
  isResting = false;
  co_await Wait(0.5);
  SetHurt(true);
  SetCanAttackMe(false);
  co_await Wait(1);
  Looped("roll");
  canMove = true;
  co_await Wait(1);
  canAction = true;
}

void Boss21_Movement::HurtMe() { StartSequence(HitSequence()); }

Sequence Boss21_Movement::HitSequence() {
  // Closes the stomp window at once, so a second stomp in the same rest deals nothing. Rest keeps
  // running beside this and sets canAction at its end, so it isn't set here.
  SetCanAttackMe(false);
  Once("get_hit");
  co_await Wait(0.5);
  SetHurt(true);
  co_await Wait(1);
  canMove = true;
  Looped("roll");
}

// ---- the two bosses' shared pieces

BossMotion* BossHeathManager_11::Motion() const { return Boss_11_Movement::Find(); }
BossHurtState* BossHeathManager_11::Hurter() const { return FindSingleton<BossHurtPlayer_11>(); }
IBossHealth* BossGiveDamage_11::Health() const { return GetComponent<BossHeathManager_11>(); }
BossMotion* BossGiveDamage_11::Motion() const { return Boss_11_Movement::Find(); }
const BossMotion* BossHurtPlayer_11::Motion() const { return Boss_11_Movement::Find(); }
BossMotion* BossHeathManager_21::Motion() const { return Boss21_Movement::Find(); }
BossHurtState* BossHeathManager_21::Hurter() const { return FindSingleton<BossHurtPlayer_21>(); }
IBossHealth* BossGiveDamage_21::Health() const { return GetComponent<BossHeathManager_21>(); }
BossMotion* BossGiveDamage_21::Motion() const { return Boss21_Movement::Find(); }
const BossMotion* BossHurtPlayer_21::Motion() const { return Boss21_Movement::Find(); }

// The BossHealth bodies come from BossHealthImpl.h and are generated here for these two managers.
template class bosses::BossHealth<BossHeathManager_11>;
template class bosses::BossHealth<BossHeathManager_21>;
TWINROLL_COMPONENT(Boss_11_Movement);
TWINROLL_COMPONENT(Boss21_Movement);
TWINROLL_COMPONENT(BossHeathManager_11);
TWINROLL_COMPONENT(BossGiveDamage_11);
TWINROLL_COMPONENT(BossHurtPlayer_11);
TWINROLL_COMPONENT(BossHeathManager_21);
TWINROLL_COMPONENT(BossGiveDamage_21);
TWINROLL_COMPONENT(BossHurtPlayer_21);
