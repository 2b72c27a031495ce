// Bosses five to nine: one movement component whose `bossName` picks the variant: a
// jumper (Boss5), a spike-shooter (Boss6), a boss of falling-spike patterns and slams
// (Boss7), a bullet-and-laser boss (Boss8) and a hovering diver (Boss9). Attacks hit on
// the animation's "attack" event. With the family's health manager, damage giver, hurter.
#pragma once
#include <string>
#include <vector>

#include "bosses/BossMovement.h"
#include "bosses/BossParts.h"
#include "platform/physics/Collision2D.h"

enum class BossName : int { Boss5 = 0, Boss6 = 1, Boss7 = 2, Boss8 = 3, Boss9 = 4 };
TWINROLL_ENUM_NAMES(BossName, Boss5, Boss6, Boss7, Boss8, Boss9)

class Boss_5_Movement : public bosses::BossMovement<Boss_5_Movement> {
 public:
  TR_COMPONENT(Boss_5_Movement)

  BossName bossName = BossName::Boss5;
  /// The last turning mark reached was the right one; flips at every rest; the jump side.
  bool lastLeft = true;
  std::string acttack = "attack1", acttack0 = "attack", acttack1 = "attack2", acttack3 = "attack3", getHit = "get_hit",
              idle = "idle", idle1 = "idle1", idle2 = "idle2", stun = "stun", roll = "idle";
  std::string currentAnimName;
  /// Spike burst prefabs of Boss6 and Boss7.
  std::string BackSpikes, BackSpikesBoss7;
  /// Boss7's eight falling-spike groups (bodies children 0 and 1, warning child 2).
  std::vector<engine::Ref<engine::Object>> spikesSkyBoss7;
  /// Boss8: the bullet prefab. Boss9: "@name" of the sting object moved in and out of place.
  std::string BulletBoss8;
  engine::Ref<engine::Object> laserBoss8, laserBoss8Fake, crackBoss7;
  engine::Ref<engine::Object> playerBoss9;
  std::vector<int> selectList;
  bool canRest = false, boss6Rest = false;
  int valueSkillBoss7 = 0;
  bool spawnRealSpikes = false;
  int valueRange = 0;
  bool justJump = false, jumpOnce = true, firstSpawn = false, isMoving = false;
  // Level data the fight does not use.
  engine::Ref<engine::Object> gun1, gun2;
  int CountShotBoss7 = 0;

  /// Boss7's falling-spike patterns: the groups that drop, in order.
  static const int kPatterns[6][4];
  /// Boss9's hover and dive layout (world units of its arena).
  static constexpr float kBoss9Left = -10, kBoss9Right = 16, kBoss9Split = -3, kBoss9HoverY = -1.28f, kBoss9DiveY = -6.3f;
  /// Boss5's jump push.
  static constexpr float kJumpUp = 40000, kJumpSide = 7400, kJumpSideLong = 6000;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void HurtMe() override;
  bool RollsAlong() const override { return bossName != BossName::Boss5 && bossName != BossName::Boss9; }

  /// Boss5: one jump of a series (skipDelay: at once, else after 1 s).
  void Jump(bool skipDelay);

 private:
  void OnAnimEvent(const std::string& clip, const std::string& event);
  void Anim(const std::string& clip, bool loop);
  engine::Sequence Appearance();
  engine::Sequence ActionSelection();
  engine::Sequence JumpSequence(bool skipDelay);
  engine::Sequence SharedSlam();
  engine::Sequence Boss6Spike();
  engine::Sequence Boss6SpikeEvent();
  engine::Sequence Boss6Slam();
  engine::Sequence Boss7Attack();
  engine::Sequence Boss7SpikeEvent();
  engine::Sequence Boss7SlamEvent();
  engine::Sequence Boss7Pattern();
  engine::Sequence GroupReset(engine::Ref<engine::Object> group, engine::Vec2 a, engine::Vec2 b);
  engine::Sequence Boss8Attack();
  engine::Sequence Boss8BulletEvent();
  engine::Sequence Boss8LaserEvent();
  engine::Sequence Boss9Move();
  engine::Sequence Boss9DiveEvent();
  engine::Sequence Rest();
  engine::Sequence HitReaction();
  engine::Object* Boss9Sting() const;
  void SetCanAttackMe(bool on);
  void SetHurt(bool on);
  int eventHandler_ = 0, completeHandler_ = 0;
};

class Boss5HeathManager : public bosses::BossHealth<Boss5HeathManager> {
 public:
  TR_COMPONENT(Boss5HeathManager)
  Boss5HeathManager() : BossHealth(bosses::BossKind::Fifth) {}

 protected:
  bosses::BossMotion* Motion() const override;
  bosses::BossHurtState* Hurter() const override;
};

class Boss5GiveDamage : public bosses::BossDamageGiver {
 public:
  TR_COMPONENT(Boss5GiveDamage)
  Boss5GiveDamage() : BossDamageGiver(bosses::BossKind::Fifth) {}

 protected:
  bosses::IBossHealth* Health() const override;
  bosses::BossMotion* Motion() const override;
};

class Boss5HurtPlayer : public bosses::BossHurter<Boss5HurtPlayer> {
 public:
  TR_COMPONENT(Boss5HurtPlayer)

 protected:
  const bosses::BossMotion* Motion() const override;
};
