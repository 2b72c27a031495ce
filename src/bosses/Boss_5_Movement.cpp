/*
 * Drives five bosses from one component, with bossName choosing the behaviour. Three of them roll
 * between marks, and a turn there leads through ActionSelection to a timed attack; Boss5 jumps in
 * a series paced by its ground contacts; Boss9 flies a hover route and then dives. Most attack
 * sequences just play clips, and OnAnimEvent turns a clip's "attack" event into spikes, bullets,
 * lasers or a slam. Flags such as canRest, boss6Rest and spawnRealSpikes tell the event handlers
 * when an attack is at its end. Rest then opens the stomp window and restarts the cycle.
 */
#include "bosses/Boss_5_Movement.h"

#include "bosses/BossHealthImpl.h"
#include "bosses/EnemySpawnerBossLevel.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/Ease.h"

using namespace engine;
using namespace bosses;

// Rows of four indices into the spikesSkyBoss7 groups, numbered 0 to 7; the other four stay up.
// Row 0 drops groups 0, 2, 4 and 6. Boss7Pattern draws a row from 0 to 5 and copies four entries,
// so a change of size must be made there too.
const int Boss_5_Movement::kPatterns[6][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {0, 1, 2, 4},
                                              {3, 4, 5, 7}, {4, 5, 6, 7}, {1, 2, 6, 7}};

void Boss_5_Movement::Visit(FieldVisitor& v) {
  v.Enum("bossName", bossName);
  VisitCommon(v);
  v.Field("isResting", isResting);
  v.Field("lastLeft", lastLeft);
  v.Field("acttack", acttack);
  v.Field("acttack0", acttack0);
  v.Field("acttack1", acttack1);
  v.Field("acttack3", acttack3);
  v.Field("idle", idle);
  v.Field("idle1", idle1);
  v.Field("idle2", idle2);
  v.Field("stun", stun);
  v.Field("roll", roll);
  v.Field("currentAnimName", currentAnimName);
  v.Field("BackSpikes", BackSpikes);
  v.Field("BackSpikesBoss7", BackSpikesBoss7);
  v.Field("spikesSkyBoss7", spikesSkyBoss7);
  v.Field("BulletBoss8", BulletBoss8);
  v.Field("laserBoss8", laserBoss8);
  v.Field("laserBoss8Fake", laserBoss8Fake);
  v.Field("crackBoss7", crackBoss7);
  v.Field("playerBoss9", playerBoss9);
  v.Field("selectList", selectList);
  v.Field("canRest", canRest);
  v.Field("boss6Rest", boss6Rest);
  v.Field("valueSkillBoss7", valueSkillBoss7);
  v.Field("spawnRealSpikes", spawnRealSpikes);
  v.Field("valueRange", valueRange);
  v.Field("justJump", justJump);
  v.Field("jumpOnce", jumpOnce);
  v.Field("firstSpawn", firstSpawn);
  v.Field("isMoving", isMoving);
  v.Field("gun1", gun1);
  v.Field("gun2", gun2);
  v.Field("CountShotBoss7", CountShotBoss7);
}

void Boss_5_Movement::Awake() {
  if (!CheckInstance()) return;
  if (!rb) rb.Reset(GetComponent<Rigidbody2D>());
  if (bossName == BossName::Boss6 || bossName == BossName::Boss7 || bossName == BossName::Boss8) roll = "roll";
  isEndGame = false;
  speed = moveSpeed;
  ReadCarriedOver();
}

void Boss_5_Movement::Start() {
  canAction = true;
  if (SkeletonAnimation* sa = Skel(); sa && sa->valid()) {
    Ref<Component> self(this);
    eventHandler_ = sa->state().Event += [self](TrackEntry& e, const Event& ev) {
      if (auto* me = static_cast<Boss_5_Movement*>(self.get())) me->OnAnimEvent(e.animationName(), ev.name);
    };
    completeHandler_ = sa->state().Complete += [self](TrackEntry& e) {
      auto* me = static_cast<Boss_5_Movement*>(self.get());
      if (me && me->bossName == BossName::Boss7 && e.animationName() == me->acttack1) me->Anim(me->idle, true);
    };
  }
  if (bossName == BossName::Boss9) Anim(idle1, true);
  StartSequence(Appearance());
}

void Boss_5_Movement::Anim(const std::string& clip, bool loop) {
  currentAnimName = clip;
  if (loop) Looped(clip);
  else Once(clip);
}

void Boss_5_Movement::SetCanAttackMe(bool on) { CanAttackMeOn<Boss5GiveDamage>(on); }
void Boss_5_Movement::SetHurt(bool on) { HurtOn<Boss5HurtPlayer>(on); }

Sequence Boss_5_Movement::Appearance() {
  canMove = false;
  // A fresh boss grows from scale 0 and may move after 5 s; a carried-over one skips the growth
  // and needs 3 s. In this branch Boss9 leaves before Gravity is set, since it hovers, and starts
  // after 4 s.
  if (!carriedOver_) {
    transform().SetLocalScale(0);
    co_await Wait(2);
    isMoving = true;
    Sound("BossAppear");
    SetActive(SpawnEff, true);
    co_await Wait(1);
    DOScale(transform(), 0.95f, 1);
    co_await Wait(1);
    if (bossName == BossName::Boss9) {
      SetActive(SpawnEff, false);
      canMove = true;
      StartSequence(Boss9Move());
      co_return;
    }
    Gravity(4);
    co_await Wait(1);
    SetActive(SpawnEff, false);
    canMove = true;
    if (bossName == BossName::Boss5) Jump(false);
    co_return;
  }
  SetActive(SpawnEff, false);
  Gravity(4);
  co_await Wait(1);
  if (bossName == BossName::Boss9) {
    co_await Wait(1);
    SetActive(SpawnEff, false);
    canMove = true;
    StartSequence(Boss9Move());
    co_return;
  }
  co_await Wait(1);
  Gravity(4);
  co_await Wait(1);
  canMove = true;
  if (bossName == BossName::Boss5) Jump(false);
}

void Boss_5_Movement::FixedUpdate() {
  if (isEndGame) return;
  // This family keeps the side it last turned at (the jumper leaps away from it).
  RollBetweenMarks([this](int side) {
    lastLeft = side > 0;
    speed = side * moveSpeed;
    if (canAction) StartSequence(ActionSelection());
  });
}

Sequence Boss_5_Movement::ActionSelection() {
  // Cleared before the wait so that another turn can't start a second attack. Boss5 and Boss9 have
  // no case below: Jump and Boss9Move drive them.
  canMove = false;
  canAction = false;
  co_await Wait(1);
  switch (bossName) {
    case BossName::Boss8: StartSequence(Boss8Attack()); break;
    case BossName::Boss7: StartSequence(Boss7Attack()); break;
    case BossName::Boss6: StartSequence(Random::Range(0, 2) == 0 ? Boss6Slam() : Boss6Spike()); break;
    default: break;
  }
}

void Boss_5_Movement::OnAnimEvent(const std::string& clip, const std::string& event) {
  // The clip name picks the handler. The names are fields, so two attacks of one boss need
  // different names; with equal ones the first branch would win.
  if (event != "attack" || isEndGame) return;
  switch (bossName) {
    case BossName::Boss6:
      if (clip == acttack1) StartSequence(SharedSlam());
      else if (clip == acttack) StartSequence(Boss6SpikeEvent());
      break;
    case BossName::Boss7:
      if (clip == acttack0) StartSequence(Boss7SpikeEvent());
      else if (clip == acttack1) StartSequence(Boss7SlamEvent());
      break;
    case BossName::Boss8:
      if (clip == acttack0) StartSequence(Boss8BulletEvent());
      else if (clip == acttack1) StartSequence(Boss8LaserEvent());
      break;
    case BossName::Boss9:
      if (clip == acttack3) StartSequence(Boss9DiveEvent());
      break;
    default: break;
  }
}

// ---- Boss5: the jumper

void Boss_5_Movement::Jump(bool skipDelay) {
  // Refuses a jump while the boss is in the air (jumpOnce false) or after the last jump of a
  // series, until Rest clears justJump.
  if (justJump || !jumpOnce) return;
  jumpOnce = false;
  jumpCount += 1;
  // 0 means no series length is drawn yet. The last jump is the one that takes jumpCount past
  // valueRange: with 3 drawn, the first three jumps leave counts 1, 2 and 3, and the fourth makes
  // 4, so justJump is set and the count returns to 0. That jump still happens, giving four jumps
  // for 3 and five for 4.
  if (valueRange == 0) valueRange = Random::Range(0, 2) == 0 ? 3 : 4;
  if (valueRange < jumpCount) {
    justJump = true;
    jumpCount = 0;
  }
  StartSequence(JumpSequence(skipDelay));
}

Sequence Boss_5_Movement::JumpSequence(bool skipDelay) {
  Upright(0, 0.5f);
  if (!skipDelay) co_await Wait(1);
  Anim(acttack, false);
  Sound("boss_attack");
  co_await Wait(0.4);
  float side = valueRange == 4 ? kJumpSideLong : kJumpSide;
  if (lastLeft) side = -side;
  if (Rigidbody2D* b = rb.get()) b->AddForce({side, kJumpUp});
}

void Boss_5_Movement::OnCollisionEnter2D(const Collision2D& c) {
  if (bossName != BossName::Boss5 || isEndGame) return;
  Object* other = c.gameObject();
  if (!other || !other->CompareTag("Ground")) return;
  // The first ground contact is the drop at the entrance, not a jump's landing, so it is just
  // noted.
  if (!firstSpawn) {
    firstSpawn = true;
    return;
  }
  if (jumpOnce) return;  // already standing: a second ground contact is not a landing
  Sound("bossJump");
  Shake("SmallExplosion");
  Anim(acttack1, false);
  if (Object* dust = SpawnPrefab(TypeName(), smoke, transform().position())) {
    dust->transform().SetParent(transform().parent());
    Object::Destroy(dust, 1);
  }
  StopBody();
  // Must be true before Jump is called, or Jump would refuse. A jumpCount of 0 marks the last jump
  // of the series, so the boss rests instead.
  jumpOnce = true;
  if (jumpCount != 0) Jump(true);
  else StartSequence(Rest());
}

// ---- the shared slam

Sequence Boss_5_Movement::SharedSlam() {
  if (canMove) co_return;
  Smoke(2);
  if (check) {
    Sound("bossJump");
    Shake("SmallExplosion");
    if (auto* s = FindSingleton<EnemySpawnerBossLevel>()) s->SpawnEnemy(2);
  }
  co_await Wait(3);
  StartSequence(Rest());
}

// ---- Boss6

Sequence Boss_5_Movement::Boss6Spike() {
  if (canMove) co_return;
  Upright(0, 0.5f);
  co_await Wait(1);
  Sound("boss_attack");
  Anim(acttack, false);
  co_await Wait(2.2);
  // Set before the second clip, so that clip's event ends in Rest while the first one just returns
  // to idle.
  boss6Rest = true;
  Sound("boss_attack");
  Anim(acttack, false);
}

Sequence Boss_5_Movement::Boss6SpikeEvent() {
  Ref<Object> burst(SpawnPrefab(TypeName(), BackSpikes, transform().position()));
  co_await Wait(0.2);
  Anim(idle, true);
  if (boss6Rest) {
    boss6Rest = false;
    co_await Wait(0.5);
    StartSequence(Rest());
    co_await Wait(1);
  } else {
    co_await Wait(1);
  }
  if (Object* b = burst.get()) Object::Destroy(b);
}

Sequence Boss_5_Movement::Boss6Slam() {
  if (canMove) co_return;
  Upright(0, 0.5f);
  co_await Wait(1);
  Sound("boss_attack");
  Anim(acttack1, false);
}

// ---- Boss7

Sequence Boss_5_Movement::Boss7Attack() {
  if (canMove) co_return;
  Upright(0, 0.5f);
  // A non-zero value marks a spike attack under way; the event handlers reset it to 0. Drawing 1
  // plays the spike clip three times, 2 s apart, with spawnRealSpikes set just before the third,
  // so the sky spikes fall once per attack. Drawing 0 gives the slam.
  if (valueSkillBoss7 != 0) co_return;
  valueSkillBoss7 = Random::Range(0, 2);
  co_await Wait(1);
  if (valueSkillBoss7 == 1) {
    Sound("boss_attack");
    Anim(acttack0, false);
    co_await Wait(2);
    Anim(acttack0, false);
    co_await Wait(2);
    spawnRealSpikes = true;
    Anim(acttack0, false);
  } else {
    Sound("boss_attack");
    Anim(acttack1, false);
    spawnRealSpikes = true;
  }
}

Sequence Boss_5_Movement::Boss7SpikeEvent() {
  Ref<Object> burst(SpawnPrefab(TypeName(), BackSpikesBoss7, transform().position()));
  co_await Wait(0.2);
  Anim(idle, true);
  if (spawnRealSpikes) {
    StartSequence(Boss7Pattern());
    spawnRealSpikes = false;
    co_await Wait(1.5);
    valueSkillBoss7 = 0;
    StartSequence(Rest());
  } else {
    co_await Wait(2);
  }
  if (Object* b = burst.get()) Object::Destroy(b);
}

Sequence Boss_5_Movement::Boss7SlamEvent() {
  StartSequence(SharedSlam());
  Shake("SmallExplosion");
  Sound("bossJump");
  valueSkillBoss7 = 0;
  spawnRealSpikes = false;
  co_await Wait(1.5);
}

Sequence Boss_5_Movement::Boss7Pattern() {
  const int* pattern = kPatterns[Random::Range(0, 6)];
  selectList.assign(pattern, pattern + 4);
  for (int g : selectList) {
    Object* group = static_cast<size_t>(g) < spikesSkyBoss7.size() ? spikesSkyBoss7[static_cast<size_t>(g)].get() : nullptr;
    if (!group) {
      Log::Warning("Boss_5_Movement: spikesSkyBoss7 has no group " + std::to_string(g));
      continue;
    }
    SetActive(Child(group, 2), true);
    Object* a = Child(group, 0);
    Object* b = Child(group, 1);
    // Resting positions must be read before gravity is turned on, because GroupReset puts the
    // pieces back there. With four groups present they fall at 0, 0.5, 1 and 1.5 s, and each is
    // reset 3.5 s after its fall began. A missing group is logged and takes no time.
    Vec2 pa = a ? a->transform().position().xy() : Vec2{};
    Vec2 pb = b ? b->transform().position().xy() : Vec2{};
    for (Object* o : {a, b})
      if (auto* body = o ? o->GetComponent<Rigidbody2D>() : nullptr) body->SetGravityScale(2);
    co_await Wait(0.5);
    StartSequence(GroupReset(Ref<Object>(group), pa, pb));
  }
}

Sequence Boss_5_Movement::GroupReset(Ref<Object> group, Vec2 a, Vec2 b) {
  co_await Wait(3);
  Object* g = group.get();
  if (!g) co_return;
  Vec2 rest[2] = {a, b};
  for (size_t i = 0; i < 2; ++i) {
    Object* o = Child(g, i);
    if (!o) continue;
    if (auto* body = o->GetComponent<Rigidbody2D>()) {
      // Gravity and velocity go to zero before the move; otherwise the piece would start falling
      // again from its resting place.
      body->SetGravityScale(0);
      body->SetVelocity({0, 0});
    }
    o->transform().SetPosition(rest[i]);
  }
}

// ---- Boss8

Sequence Boss_5_Movement::Boss8Attack() {
  if (canMove) co_return;
  // Stays false until the last shot of the attack is about to start: three bullets 2 s apart, or
  // two laser clips 3 s apart.
  canRest = false;
  Upright(0, 0.5f);
  co_await Wait(1);
  if (Random::Range(0, 2) == 0) {
    Anim("attack_in", false);
    co_await Wait(0.6);
    Sound("boss_attack");
    Anim(acttack0, false);
    co_await Wait(2);
    Sound("boss_attack");
    Anim(acttack0, false);
    co_await Wait(2);
    canRest = true;
    Sound("boss_attack");
    Anim(acttack0, false);
  } else {
    Sound("boss_attack");
    Anim(acttack1, false);
    co_await Wait(1);
    SetActive(laserBoss8Fake, true);
    co_await Wait(2);
    canRest = true;
    Anim(acttack1, false);
    co_await Wait(1);
    SetActive(laserBoss8Fake, true);
    co_await Wait(0.5);
  }
}

Sequence Boss_5_Movement::Boss8BulletEvent() {
  Ref<Object> bullet(SpawnPrefab(TypeName(), BulletBoss8, transform().position()));
  co_await Wait(0.2);
  Anim(idle, true);
  co_await Wait(2);
  if (Object* b = bullet.get()) Object::Destroy(b);
  // The handler that finds canRest set clears it, so one attack starts one Rest even though
  // handlers overlap: this test comes 2.2 s after the event, and shots are 2 s apart.
  if (canRest) {
    canRest = false;
    co_await Wait(1);
    StartSequence(Rest());
  }
}

Sequence Boss_5_Movement::Boss8LaserEvent() {
  SetActive(laserBoss8Fake, false);
  SetActive(laserBoss8, true);
  co_await Wait(0.3);
  SetActive(laserBoss8, false);
  co_await Wait(1);
  if (canRest) {
    canRest = false;
    co_await Wait(1);
    StartSequence(Rest());
  }
}

// ---- Boss9: the hovering diver

Object* Boss_5_Movement::Boss9Sting() const {
  // The string must be '@' followed by a name. The boss's own children are searched before the
  // scene, and the result may be null, which Boss9DiveEvent tests for.
  if (BulletBoss8.size() < 2 || BulletBoss8[0] != '@') return nullptr;
  Transform* t = transform().Find(BulletBoss8.substr(1));
  if (t) return t->object();
  return Engine::HasCurrent() ? Engine::Current().Find(BulletBoss8.substr(1)) : nullptr;
}

Sequence Boss_5_Movement::Boss9Move() {
  // Several sequences may start this. canMove is lowered once a flight begins and canRest is
  // raised before its dive, so a second start ends here.
  if (!canMove || canRest) co_return;
  Anim(idle1, true);
  co_await Wait(0.5);
  canMove = false;
  SetActive(crackBoss7, false);
  float x = static_cast<float>(Random::Range(static_cast<int>(kBoss9Left), static_cast<int>(kBoss9Right)));
  DOMove(transform(), Vec2{x, kBoss9HoverY}, 2);
  co_await Wait(2);
  Anim("change1", false);
  co_await Wait(1);
  Anim(idle2, true);
  // The sweep starts at the end on the boss's own side of kBoss9Split, then crosses to the other
  // in 4 s. The attack clip starts about 1 s into that crossing.
  float first = X() < kBoss9Split ? kBoss9Left : kBoss9Right;
  float second = first == kBoss9Left ? kBoss9Right : kBoss9Left;
  Ref<Object> self(object());
  DOMove(transform(), Vec2{first, kBoss9HoverY}, 2).OnComplete([self, second] {
    if (Object* o = self.get()) DOMove(o->transform(), Vec2{second, kBoss9HoverY}, 4);
  });
  co_await Wait(2);
  canRest = true;
  co_await Wait(1);
  Sound("boss_attack");
  Anim(acttack3, false);
}

Sequence Boss_5_Movement::Boss9DiveEvent() {
  Object* sting = Boss9Sting();
  if (sting) sting->transform().SetLocalPosition(Vec3(0, -0.056f, 0));
  co_await Wait(0.2);
  Anim(idle2, true);
  co_await Wait(1);
  if (sting) sting->transform().SetLocalPosition(Vec3(1000, 1000, 0));
  if (!canRest) co_return;
  canRest = false;
  co_await Wait(2);
  Anim("change2", false);
  co_await Wait(1);
  Anim(idle1, true);
  // The target is read once, 4.2 s after the event, so a later step aside is not followed. Without
  // a playerBoss9 the boss drops straight down.
  float x = playerBoss9 ? playerBoss9->transform().position().x : X();
  Ref<Object> crack(crackBoss7);
  KillTweens(object());
  DOMove(transform(), Vec2{x, kBoss9DiveY}, 2).SetEase(Ease::InSine).OnComplete([crack] {
    if (Object* c = crack.get()) c->SetActive(true);
    Sound("bossJump");
    Shake("SmallExplosion");
  });
  // This second plus the one at the start of Rest equals the 2 s dive, so the stun begins on
  // landing.
  co_await Wait(1);
  StartSequence(Rest());
}

// ---- rest and hit reaction

Sequence Boss_5_Movement::Rest() {
  bool nine = bossName == BossName::Boss9;
  valueRange = 0;
  isMoving = false;
  lastLeft = !lastLeft;
  if (!nine) StopBody();
  Upright(0, 0.5f);
  co_await Wait(1);
  // Stomps count for 4 s, then contact hurts again; canMove returns 1 s later and canAction
  // another second after that, so a turn in between starts no attack.
  canMove = false;
  SetHurt(false);
  SetCanAttackMe(true);
  Anim(stun, true);
  isResting = true;
  if (check) Sound("bossTired");
  co_await Wait(4);
  Anim(nine ? idle1 : idle, true);
  isResting = false;
  SetHurt(true);
  SetCanAttackMe(false);
  co_await Wait(1);
  Anim(nine ? idle1 : roll, true);
  canMove = true;
  co_await Wait(1);
  canAction = true;
  justJump = false;
  // isMoving true means HitReaction has already sent Boss9 off, so a second flight isn't started.
  if (nine && !isMoving) StartSequence(Boss9Move());
  if (bossName == BossName::Boss5) Jump(true);
}

void Boss_5_Movement::HurtMe() {
  Anim(getHit, false);
  Shake("SmallExplosion");
  StartSequence(HitReaction());
}

Sequence Boss_5_Movement::HitReaction() {
  isMoving = false;
  co_await Wait(1);
  Anim(bossName == BossName::Boss9 ? idle1 : idle, true);
  // For a hit taken while resting, Rest is still running beside this. Boss5's Jump is then refused
  // by justJump until Rest clears it, and Boss6 gets just its clip, while Boss8 and Boss9 set
  // canMove themselves to leave early.
  switch (bossName) {
    case BossName::Boss9:
      if (!isEndGame && !isMoving) {
        isMoving = true;
        canMove = true;
        StartSequence(Boss9Move());
      }
      break;
    case BossName::Boss6: Anim(roll, true); break;
    case BossName::Boss5: Jump(true); break;
    case BossName::Boss8:
      canMove = true;
      co_await Wait(2);
      canAction = true;
      break;
    default: break;
  }
}

// ---- the family's shared pieces

BossMotion* Boss5HeathManager::Motion() const { return Boss_5_Movement::Find(); }
BossHurtState* Boss5HeathManager::Hurter() const { return FindSingleton<Boss5HurtPlayer>(); }
IBossHealth* Boss5GiveDamage::Health() const { return GetComponent<Boss5HeathManager>(); }
BossMotion* Boss5GiveDamage::Motion() const { return Boss_5_Movement::Find(); }
const BossMotion* Boss5HurtPlayer::Motion() const { return Boss_5_Movement::Find(); }

// One health manager class serves the whole family; its BossHealth bodies are generated here from
// BossHealthImpl.h.
template class bosses::BossHealth<Boss5HeathManager>;
TWINROLL_COMPONENT(Boss_5_Movement);
TWINROLL_COMPONENT(Boss5HeathManager);
TWINROLL_COMPONENT(Boss5GiveDamage);
TWINROLL_COMPONENT(Boss5HurtPlayer);
