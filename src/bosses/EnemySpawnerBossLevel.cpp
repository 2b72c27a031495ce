/*
 * Drops a batch of minions around the spawner and then drives each one until it is stomped. A
 * spawn call creates the prefabs, counts them in the boss journal and switches the roller off, and
 * a delayed sequence switches it on again. From then on physics steps push the roller sideways at
 * a character, and a collision ends either in its death or in damage and knockback for the
 * character.
 */
#include "bosses/EnemySpawnerBossLevel.h"

#include <cmath>

#include "bosses/BossCommon.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

void EnemySpawnerBossLevel::Visit(FieldVisitor& v) {
  v.Field("enemy", enemy);
  v.Field("enemySpawnCount", enemySpawnCount);
}

void EnemySpawnerBossLevel::SpawnEnemy(int enemyCount) {
  enemySpawnCount = enemyCount;
  if (enemy.empty()) return;
  for (int i = 0; i < enemyCount; ++i) {
    // The upper bound must be excluded for this to be a valid index, which is why the empty list
    // returns earlier.
    const std::string& prefab = enemy[static_cast<size_t>(Random::Range(0, static_cast<int>(enemy.size())))];
    Vec3 p = transform().position();
    Object* o = bosses::SpawnPrefab("EnemySpawnerBossLevel", prefab,
                                    Vec3(p.x + static_cast<float>(Random::Range(-10, 10)), p.y, 0), 0, &transform());
    // A failed spawn is skipped, so the journal counts just the enemies that were created.
    if (!o) continue;
    ++bosses::BossJournal::Current().enemiesSpawned;
    if (auto* m = o->GetComponent<BossMinionRoller>()) {
      m->SetEnabled(false);
      StartSequence(WakeLater(Ref<Component>(m)));
    }
  }
}

Sequence EnemySpawnerBossLevel::WakeLater(Ref<Component> movement) {
  co_await Wait(kWakeDelay);
  // The enemy may be gone before the delay ends, so the reference is resolved again after the
  // wait.
  if (Component* m = movement.get()) m->SetEnabled(true);
}

void BossMinionRoller::Visit(FieldVisitor& v) {
  v.Field("ForceToApply", ForceToApply);
  v.Field("DistanceToPlayer", DistanceToPlayer);
  v.Field("bounceOnEnemy", bounceOnEnemy);
  v.Field("damageToGiveToPlayer", damageToGiveToPlayer);
  v.Field("deathEffect", deathEffect);
}

void BossMinionRoller::FixedUpdate() {
  auto* rb = GetComponent<Rigidbody2D>();
  LevelManager* lm = LevelManager::Find();
  if (!rb || !lm || dead_) return;
  Vec2 me = transform().position().xy();
  PlayerController* target = nullptr;
  // Starting at the reach makes it the cut-off too: a character at exactly that distance is not
  // chosen, and on a tie the red one, tested first, wins.
  float best = DistanceToPlayer;
  for (PlayerController* pc : {lm->GetPlayerRed(), lm->GetPlayerBlue()}) {
    if (!pc || pc->isCheckDead) continue;
    float d = std::abs(pc->transform().position().x - me.x);
    if (d < best) best = d, target = pc;
  }
  // Within 0.8 units sideways there is no push, which keeps the direction from flipping back and
  // forth right under a character.
  if (!target || best < 0.8f) return;
  float dir = target->transform().position().x > me.x ? 1.f : -1.f;
  rb->AddForce({dir * ForceToApply, 0});
}

void BossMinionRoller::OnCollisionEnter2D(const Collision2D& c) {
  // A roller that is still switched off after its spawn neither hurts nor can be stomped.
  if (dead_ || !enabled()) return;
  Object* other = c.gameObject();
  if (!other || !other->CompareTag("Player")) return;
  auto* pc = other->GetComponent<PlayerController>();
  if (!pc) return;
  float y = transform().position().y;
  for (const ContactPoint2D& cp : c.contacts) {
    // One contact at least 0.5 above the centre makes it a stomp: with the centre at y 2, a
    // contact at 2.5 counts and one at 2.4 does not.
    if (cp.point.y - y >= 0.5f) {
      dead_ = true;
      bosses::Sound("yeah");
      if (Rigidbody2D* b = pc->rigidBody.get()) b->SetVelocity({b->velocity().x, bounceOnEnemy});
      if (LevelManager* lm = LevelManager::Find()) lm->AddPoints(2);
      bosses::SpawnPrefab("BossMinionRoller", deathEffect, transform().position(), 0);
      object()->SetActive(false);
      Object::Destroy(object());
      return;
    }
  }
  bosses::Sound("dameSfx");
  if (HealthManager* hm = HealthManager::Find()) hm->HurtPlayer(static_cast<float>(damageToGiveToPlayer), pc->typePlayer);
  pc->knockbackCounter = pc->knockbackLength;
  pc->knockFromRight = pc->transform().position().x < transform().position().x;
}

TWINROLL_COMPONENT(EnemySpawnerBossLevel);
TWINROLL_COMPONENT(BossMinionRoller);
