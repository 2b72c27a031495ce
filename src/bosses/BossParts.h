// The three shared pieces of every boss: the health manager (health, bar, half-health
// change, death show, final coins and exit door), the damage giver (how a stomp hurts the
// boss) and the hurter (how touching the boss hurts the characters).
//
// Each boss has its own three classes (BossHeathManager, Boss2_HeathManager, ...); they are
// these pieces with the boss's row of the family table (`BossKind`). The movement component
// of a boss is reached through `BossMotion`, the flags the pieces read and write.
#pragma once
#include <cstdlib>
#include <string>

#include "foundation/SceneSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"
#include "platform/ui/Selectable.h"

class PlayerController;

namespace bosses {

/// The rows of the family table.
enum class BossKind { First, Second, Fifth, Eleventh, TwentyFirst };

/// What the shared pieces read and write on a boss's movement component.
class BossMotion {
 public:
  virtual ~BossMotion() = default;
  /// Rolling is allowed.
  bool canMove = false;
  /// An action may start (the first boss: an attack cycle is running).
  bool canAction = false;
  /// The boss is dying: movement and hurting stop.
  bool isEndGame = false;
  /// Resting: the later bosses take stomps only now.
  bool isResting = false;
  /// Boss sounds on; follows the ActiveAudio event.
  bool check = true;

  /// The boss's reaction to a hit while it stands still (its Part's hit sequence).
  virtual void HurtMe() = 0;
};

/// The hurter's switch, read and written by the movement and the health manager.
class BossHurtState {
 public:
  virtual ~BossHurtState() = default;
  bool canHurtPlayer = false;
  int damageToGive = 1;
};

/// Where the damage giver sends a stomp.
class IBossHealth {
 public:
  virtual ~IBossHealth() = default;
  virtual void GiveDamage(int damageToGive) = 0;
};

// ---------------------------------------------------------------------------------------
// Damage giver

class BossDamageGiver : public engine::Component {
 public:
  /// Damage a stomp deals now; 0 while the boss is not attackable.
  int damageToGiveToEnemy = 1;
  /// The level data's damageToGiveToEnemy, kept on start.
  int damageStart = 0;
  /// Vertical speed given to the Red character after a stomp.
  int bounceOnEnemy = 20;
  /// The boss's position, sampled every physics step.
  float RoundEnemyPosX = 0, RoundEnemyPosY = 0;
  /// Last contact point examined.
  engine::Vec2 hitPoint{};
  /// The Red character (LevelManager.playerRed), set on start.
  engine::Ref<PlayerController> player;
  /// Not used.
  int damageToGiveToPlayer = 0;

  /// How far above the sampled centre a contact point must be to count as a stomp.
  static constexpr float kStompHeight = 0.5f;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

  /// damageToGiveToEnemy = damageStart when true, 0 when false.
  void SetCanAttackMe(bool canAtt);

 protected:
  explicit BossDamageGiver(BossKind kind) : kind_(kind) {}
  /// The health manager on the same object.
  virtual IBossHealth* Health() const = 0;
  /// The boss's movement (null when missing).
  virtual BossMotion* Motion() const = 0;

 private:
  /// Whether a stomp counts now (the first boss always; the others only while resting).
  bool Accepts() const;
  void Deal();
  BossKind kind_;
};

// ---------------------------------------------------------------------------------------
// Hurter

class BossHurterBase : public BossHurtState {
 public:
  /// Hurts a touching character: "dameSfx", the shared pool, knock-back away from the boss.
  void HurtOnContact(engine::Component& self, const engine::Collision2D& c, const BossMotion* motion);
};

/// Hurter of boss `Self`: a scene singleton on the boss object.
template <class Self>
class BossHurter : public AFramework::SceneSingleton<Self>, public BossHurterBase {
 public:
  void Visit(engine::FieldVisitor& v) override {
    v.Field("canHurtPlayer", canHurtPlayer);
    v.Field("damageToGive", damageToGive);
  }
  void Awake() override { this->CheckInstance(); }
  void Start() override { canHurtPlayer = true; }
  void OnCollisionEnter2D(const engine::Collision2D& c) override { HurtOnContact(*this, c, Motion()); }

 protected:
  virtual const BossMotion* Motion() const = 0;
};

// ---------------------------------------------------------------------------------------
// Health manager

class BossHealthCore : public IBossHealth {
 public:
  float enemyHealth = 4;
  float startHeath = 4;
  /// The half-health change has happened.
  bool wasSet = false;
  /// The death show has started.
  bool isEnd = false;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Object> bossHeathbar, gamePanel, message, coinHalf, coinEnd, doorNext;
  /// Effect prefabs spawned at the boss (explosion, then the death effect).
  std::string firstEff, deathEffect;
  int pointsOnDeath = 100;
  engine::Ref<PlayerController> player;

  void VisitCore(engine::FieldVisitor& v);
  /// LevelManager.headBossSave = startHeath: the next load of the level starts the boss here.
  void SaveMyHeath();
  /// Bar value: startHeath / enemyHealth (0 when enemyHealth is 0).
  float BarValue() const;

 protected:
  explicit BossHealthCore(BossKind kind) : kind_(kind) {}
  BossKind kind_;
};

template <class Self>
class BossHealth : public AFramework::SceneSingleton<Self>, public BossHealthCore {
 public:
  void Visit(engine::FieldVisitor& v) override { VisitCore(v); }
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void GiveDamage(int damageToGive) override;
  /// Reveals the final coins and the exit door at once.
  void EndBossLevel();
  /// Redraws the bar and starts the half-health change when it is due.
  void UpdateBar();

 protected:
  explicit BossHealth(BossKind kind) : BossHealthCore(kind) {}
  virtual BossMotion* Motion() const = 0;
  virtual BossHurtState* Hurter() const = 0;

 private:
  BossDamageGiver* Giver() const { return this->template GetComponent<BossDamageGiver>(); }
  void SetHurt(bool on) {
    if (BossHurtState* h = Hurter()) h->canHurtPlayer = on;
  }
  void SetCanAttackMe(bool on) {
    if (BossDamageGiver* g = Giver()) g->SetCanAttackMe(on);
  }
  void RevealFinalCoins();
  void RevealDoor(float delay);
  /// "<health manager>: health 3 of 4" in the log: where the fight starts and every change.
  void LogHealth() const;
  /// TWINROLL_BOSS_TRACE set: the log tells where the boss starts and ends each rest (for
  /// writing replays).
  static bool TraceRest() {
    static const bool on = std::getenv("TWINROLL_BOSS_TRACE") != nullptr;
    return on;
  }
  bool lastResting_ = false;
  /// " red X blue X": where the characters are, for the trace.
  static std::string TraceCharacters();
  engine::Sequence HalfHealth();
  engine::Sequence HurtSequence();
  engine::Sequence DeathShow();
  /// The beaten boss until its explosion: dazed, flushing and trembling.
  engine::Sequence Dying();
  bool exploding_ = false;
  /// Red pulses a second at the start and at the end of the dying moment, the seconds over
  /// which they speed up, and how far (units) the skin trembles at the end.
  static constexpr float kDyingPulseFrom = 1.5f, kDyingPulseTo = 6.f, kDyingRamp = 2.f, kDyingTremble = 0.09f;
};

/// Seconds the exit door waits before it moves into place, per boss.
float DoorDelay(BossKind kind);

}  // namespace bosses
