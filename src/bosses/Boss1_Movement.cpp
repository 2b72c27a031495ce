/*
 * Runs the first boss's fight as timed sequences layered over a per-step roll. FixedUpdate rolls
 * the body until it reaches a turning mark, where AttackCycle holds it, starts Attack beside
 * itself and counts down to the vulnerable window. canMove and canAction are the shared state: the
 * cycle clears the first and sets the second, and either the end of the cycle or the hit sequence
 * reverses both. The small classes at the end tie the shared health, damage and hurt pieces to
 * this boss.
 */
#include "bosses/Boss1_Movement.h"

#include "bosses/BossHealthImpl.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;
using namespace bosses;

void Boss1_Movement::Visit(FieldVisitor& v) {
  VisitCommon(v);
  v.Field("timeDelay", timeDelay);
  v.Field("spikesFromGround", spikesFromGround);
  v.Field("spikesFromSky", spikesFromSky);
  v.Field("ListSpikesSky", ListSpikesSky);
  v.Field("inAnimation", inAnimation);
  v.Field("justJump", justJump);
}

void Boss1_Movement::Awake() {
  if (!CheckInstance()) return;
  if (!rb) rb.Reset(GetComponent<Rigidbody2D>());
  ReadCarriedOver();
  StartSequence(Appearance());
  isEndGame = false;
  speed = moveSpeed;
  // Rebuilt from the scene, so a visited list does not last. A missing body adds no entry, which
  // ResetSkyBodies relies on when it counts.
  ListSpikesSky.clear();
  if (Object* sky = spikesFromSky.get())
    for (Transform* g : sky->transform().children())
      for (size_t i = 0; i < 2; ++i)
        if (Transform* body = g->GetChild(i)) ListSpikesSky.push_back(body->position().xy());
}

void Boss1_Movement::SetCanAttackMe(bool on) { CanAttackMeOn<BossGiveDamage>(on); }
void Boss1_Movement::SetHurt(bool on) { HurtOn<BossHurtPlayer>(on); }

Sequence Boss1_Movement::Appearance() {
  return EntranceSteps({.scale = 1.f}, [this] {
    Looped("roll");
    canMove = true;
  });
}

void Boss1_Movement::FixedUpdate() {
  if (isEndGame) return;
  // A mark starts a cycle when the boss arrives at it; after the cycle the boss heads away
  // from it (speed already points back), so standing beyond the mark starts no second one.
  if (X() < Point1X() && canMove) {
    // Positive speed rolls left and negative rolls right, so speed >= 0 at the left mark means the
    // boss has just arrived there.
    if (!canAction && speed >= 0) StartSequence(AttackCycle());
    moveDirection = {-1, 0};
    speed = -moveSpeed;
  }
  if (X() > Point2X()) {
    if (!canMove) return;
    if (!canAction && speed <= 0) StartSequence(AttackCycle());
    moveDirection = {1, 0};
    speed = moveSpeed;
  }
  if (canMove) RollStep();
}

// Seconds from the start: idle at 0, Attack at 1, vulnerable from 8 to 14, rolling again at 15.
// Attack is a separate sequence, so these waits are the same whichever attack is picked.
Sequence Boss1_Movement::AttackCycle() {
  speed = 0;
  canMove = false;
  canAction = true;
  StopBody();
  Looped("idle");
  co_await Wait(1);
  StartSequence(Attack());
  co_await Wait(7);
  SetCanAttackMe(true);
  SetHurt(false);
  if (check) Sound("bossTired");
  if (!canMove) Looped("stun");
  co_await Wait(6);
  SetCanAttackMe(false);
  // Leaving here keeps canMove false and canAction true, so FixedUpdate neither rolls the body nor
  // starts another cycle.
  if (isEndGame) co_return;
  Looped("idle");
  co_await Wait(1);
  canMove = true;
  canAction = false;
  SetHurt(true);
}

Sequence Boss1_Movement::Attack() {
  Upright(360, 1);
  co_await Wait(1.5);
  if (Random::Range(0, 2) == 0) {
    Once("attack1");
    Sound("boss_attack");
    co_await Wait(2);
    Smoke(2);
    if (check) {
      Sound("bossJump");
      Shake("SmallExplosion");
    }
    StartSequence(GroundSpikes());
  } else {
    Once("attack2");
    co_await Wait(0.5);
    Sound("boss_attack");
    co_await Wait(1);
    StartSequence(SkySpikes());
  }
}

Sequence Boss1_Movement::GroundSpikes() {
  Looped("idle");
  co_await Wait(1);
  Object* groups = spikesFromGround.get();
  Object* group = Child(groups, static_cast<size_t>(Random::Range(0, 2)));
  Object* warning = Child(group, 0);
  Object* spikes = Child(group, 1);
  // Child returns null for a null parent, so this one test also covers a missing container or
  // group.
  if (!spikes) {
    Log::Warning("Boss1_Movement: spikesFromGround needs two groups, each with a warning and the spikes");
    co_return;
  }
  SetActive(warning, true);
  Vec3 g = group->transform().position();
  // The callback runs after this sequence has ended, so it holds Refs, checked again before use,
  // and a copy of the delay instead of this component.
  Ref<Object> spikesRef(spikes), warningRef(warning);
  float delay = timeDelay;
  // With timeDelay 1 the spikes start up 1 s after the warning shows and arrive at 2.2 s. The
  // warning then goes, and they sink from 3.2 s to 4.4 s.
  DOMove(spikes->transform(), Vec2{g.x, g.y + kGroundSpikeTravel}, 1.2f)
      .SetDelay(timeDelay)
      .OnComplete([spikesRef, warningRef, g, delay] {
        SetActive(warningRef, false);
        if (Object* s = spikesRef.get())
          DOMove(s->transform(), Vec2{g.x, g.y - kGroundSpikeTravel}, 1.2f).SetDelay(delay);
      });
}

Sequence Boss1_Movement::SkySpikes() {
  Looped("idle");
  co_await Wait(1);
  Object* sky = spikesFromSky.get();
  if (!sky) co_return;
  // At most the first 15 groups take part, and a group may be picked again: with four groups,
  // eight drops must repeat some.
  size_t groups = std::min<size_t>(sky->transform().childCount(), kSkyGroupsPicked);
  if (groups == 0) co_return;
  for (int i = 0; i < kSkyDrops; ++i)
    StartSequence(Drop(Child(sky, static_cast<size_t>(Random::Range(0, static_cast<int>(groups))))));
}

Sequence Boss1_Movement::Drop(Object* group) {
  if (!group) co_return;
  BossJournal::Current().drops.push_back(group->name());
  SetActive(Child(group, 2), true);
  Ref<Object> bodies[2] = {Child(group, 0), Child(group, 1)};
  Vec2 rest[2];
  for (int i = 0; i < 2; ++i) {
    if (!bodies[i]) continue;
    rest[i] = bodies[i]->transform().position().xy();
    if (auto* b = bodies[i]->GetComponent<Rigidbody2D>()) b->SetGravityScale(2);
  }
  // In a sky attack this wait ends 8 s into the cycle (1 + 1.5 + 0.5 + 1 + 1 + 3), as the
  // vulnerable window opens.
  co_await Wait(3);
  for (int i = 0; i < 2; ++i) {
    Object* o = bodies[i].get();
    if (!o) continue;
    if (auto* b = o->GetComponent<Rigidbody2D>()) {
      b->SetGravityScale(0);
      // With gravity off, a body that kept its falling speed would drift away from its rest
      // position.
      b->SetVelocity({0, 0});
    }
    o->transform().SetPosition(rest[i]);
  }
}

void Boss1_Movement::ResetSkyBodies() {
  Object* sky = spikesFromSky.get();
  if (!sky) return;
  size_t k = 0;
  for (Transform* g : sky->transform().children())
    for (size_t i = 0; i < 2; ++i) {
      Transform* body = g->GetChild(i);
      if (!body) continue;
      if (auto* b = body->object()->GetComponent<Rigidbody2D>()) {
        b->SetGravityScale(0);
        b->SetVelocity({0, 0});
      }
      // k counts only bodies that exist, just as Awake filled the list, so entries and bodies stay
      // paired as long as the groups keep their order.
      if (k < ListSpikesSky.size()) body->SetPosition(ListSpikesSky[k]);
      ++k;
    }
}

void Boss1_Movement::TakeDamage() { StartSequence(TakeDamageCouroutine()); }

Sequence Boss1_Movement::TakeDamageCouroutine() {
  Once("get_hit");
  co_await Wait(0.5);
  Looped("idle");
  co_await Wait(0.1);
  SetHurt(true);
  co_await Wait(1);
  Looped("roll");
  // StopAllSequences below can end a Drop before it restores its bodies, so they are put back
  // here.
  ResetSkyBodies();
  canMove = true;
  canAction = false;
  SetCanAttackMe(false);
  // Without this the interrupted AttackCycle would go on to loop "idle" over the roll. It comes
  // last because this sequence is among those stopped.
  StopAllSequences();
}

// ---- the first boss's shared pieces

BossMotion* BossHeathManager::Motion() const { return Boss1_Movement::Find(); }
BossHurtState* BossHeathManager::Hurter() const { return FindSingleton<BossHurtPlayer>(); }
// Looks on the damage giver's own object, so the two components must be placed together.
IBossHealth* BossGiveDamage::Health() const { return GetComponent<BossHeathManager>(); }
BossMotion* BossGiveDamage::Motion() const { return Boss1_Movement::Find(); }
const BossMotion* BossHurtPlayer::Motion() const { return Boss1_Movement::Find(); }

// Instantiates the shared health template for this boss here, where BossHealthImpl.h is included.
template class bosses::BossHealth<BossHeathManager>;
TWINROLL_COMPONENT(Boss1_Movement);
TWINROLL_COMPONENT(BossHeathManager);
TWINROLL_COMPONENT(BossGiveDamage);
TWINROLL_COMPONENT(BossHurtPlayer);
