// The rolling enemies. `EnemyHealthManager` holds the health; at 0 the attacker laughs,
// "yeah" plays, the level score gains 100 and the enemy dies once (after its mover's hit
// animation). `RoudEnemy_Hurt` is the stomp rule: a contact point 0.8 above the enemy's
// centre damages the enemy and bounces the character, any other point harms the
// character. `EnemyMovement` patrols between two marks; `RoundEnemyMove` chases the
// nearer character within its radius and now and then jumps.
#pragma once
#include <functional>
#include <limits>
#include <string>

#include "gameplay/character/PlayerController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

class EnemyHealthManager : public engine::Component {
 public:
  TR_COMPONENT(EnemyHealthManager)
  static constexpr float kEffectLifetime = 2.f;
  /// LevelManager.AddPoints(kPoints): 2 coins' worth, 100 score.
  static constexpr int kPoints = 2;

  int enemyHealth = 4;
  /// The death has been handled.
  bool Posted = false;
  /// Effect prefab created where the enemy dies.
  std::string deathEffect;
  engine::Ref<PlayerController> playerRed, playerBlue;
  /// Set by the enemy's mover: receives the call that finishes the death.
  std::function<void(std::function<void()>)> actionEnemyDeath;
  engine::Ref<engine::Object> gift;  // kept for the level data

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void giveDamage(int damage, TypePlayer attacker);
  void CheckHeath(TypePlayer attacker);
  void Death();
};

class RoudEnemy_Hurt : public engine::Component {
 public:
  TR_COMPONENT(RoudEnemy_Hurt)
  /// A contact point this far above the enemy's centre is a stomp.
  static constexpr float kStompHeight = 0.8f;

  int damageToGiveToEnemy = 5;
  int damageToGiveToPlayer = 1;
  /// Upward speed given to a stomping character.
  float bounceOnEnemy = 15;
  /// A harmless enemy.
  bool bonusEnemy = false;
  engine::Vec2 hitPoint;

  void Visit(engine::FieldVisitor& v) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

/// Plays the hit animation and then calls `done` (at once without a skeleton).
void PlayHitThen(engine::SkeletonAnimation* skeleton, const std::string& getHit, std::function<void()> done);

class EnemyMovement : public engine::Component {
 public:
  TR_COMPONENT(EnemyMovement)
  engine::Ref<engine::Rigidbody2D> rb;
  /// Degrees per second of rolling; the signed speed in use.
  int moveSpeed = 180, speed = 0;
  /// Turning marks: left and right.
  engine::Ref<engine::Object> point1, point2;
  engine::Ref<EnemyHealthManager> enemyHealth;
  engine::Ref<engine::SkeletonAnimation> skeleton;
  std::string getHit = "Get_hit", idle = "Idle", roll = "Roll";
  std::function<void()> completed;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
  void SetAnimDeath(std::function<void()> callback);

 private:
  engine::Sequence StartAnimation();
};

class RoundEnemyMove : public engine::Component {
 public:
  TR_COMPONENT(RoundEnemyMove)
  /// Closer than this the enemy stops pushing towards its target.
  static constexpr float kStopDistance = 0.8f;
  /// Range of the wait of a jump timer, seconds.
  static constexpr float kJumpMin = 2.f, kJumpMax = 6.f;

  engine::Ref<EnemyHealthManager> enemyHealth;
  engine::Ref<engine::SkeletonAnimation> skeleton;
  std::string getHit = "Get_hit", idle = "Idle", roll = "Roll";
  /// The target (the nearer character while something is in the detection trigger).
  engine::Ref<engine::Object> player;
  float DistanceToPlayer = 8;
  /// Push force; 0 keeps the enemy still.
  float ForceToApply = 10;
  float JumpEnemyHeight = 10;
  /// The enemy is a rolling countdown bomb (its Bomb_Count_Down starts near a target).
  bool IsaBomb = false;
  engine::Ref<engine::Rigidbody2D> myRigidbody;
  engine::Vec2 moveDirection;
  bool HasSetAnimRoll = false;
  std::function<void()> completed;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override { PickTarget(); }
  void OnTriggerStay2D(engine::Collider2D* other) override { PickTarget(); }
  void SetAnimDeath(std::function<void()> callback);
  /// Game time at which the first pending jump timer runs out (infinity when none).
  double nextJump() const { return nextJump_; }

 private:
  void PickTarget();
  void Jump();
  // Of the jump timers started while rolling only the first to run out matters: it jumps
  // and cancels the others. So one deadline, the earliest, stands for all of them.
  double nextJump_ = std::numeric_limits<double>::infinity();
};
