// The spawner of small enemies that the later bosses call in during their attacks, and the
// small rolling enemy it drops (a local chasing roller: it rolls at the nearer character,
// dies to a stomp and harms on any other touch).
#pragma once
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"

class EnemySpawnerBossLevel : public AFramework::SceneSingleton<EnemySpawnerBossLevel> {
 public:
  TR_COMPONENT(EnemySpawnerBossLevel)
  /// Enemy prefabs, one picked at random per enemy.
  std::vector<std::string> enemy;
  /// Last requested count.
  int enemySpawnCount = 0;

  /// Seconds a new enemy's movement stays off.
  static constexpr float kWakeDelay = 1.4f;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override { CheckInstance(); }
  void SpawnEnemy(int enemyCount);

 private:
  engine::Sequence WakeLater(engine::Ref<engine::Component> movement);
};

/// The small enemy's movement: pushes towards the nearer character inside `DistanceToPlayer`.
class BossMinionRoller : public engine::Component {
 public:
  TR_COMPONENT(BossMinionRoller)
  float ForceToApply = 30;
  float DistanceToPlayer = 30;
  /// Upward speed of a stomping character.
  float bounceOnEnemy = 16;
  int damageToGiveToPlayer = 1;
  /// Death burst prefab.
  std::string deathEffect;

  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  bool dead_ = false;
};
