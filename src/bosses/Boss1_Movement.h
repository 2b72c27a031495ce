// The first boss: a rolling boulder that stops at each turning mark for an attack cycle
// (a ground slam that raises spikes from the ground, or spikes dropping from the sky),
// rests 6 s to be stomped, and rolls on. With its health manager, damage giver and hurter.
#pragma once
#include <vector>

#include "bosses/BossMovement.h"
#include "bosses/BossParts.h"

class Boss1_Movement : public bosses::BossMovement<Boss1_Movement> {
 public:
  TR_COMPONENT(Boss1_Movement)

  /// Delay before the ground spikes rise and before they sink.
  float timeDelay = 1;
  /// Two ground-spike groups: child 0 the warning, child 1 the spikes.
  engine::Ref<engine::Object> spikesFromGround;
  /// Falling-spike groups: children 0 and 1 falling bodies, child 2 the warning.
  engine::Ref<engine::Object> spikesFromSky;
  /// Rest positions of the falling bodies, two per group, in group order.
  std::vector<engine::Vec2> ListSpikesSky;
  bool inAnimation = false, justJump = false;

  /// Distance the ground spikes travel up from and back down to their group's origin.
  static constexpr float kGroundSpikeTravel = 3.5f;
  /// Sky groups picked from, and drops per sky attack.
  static constexpr int kSkyGroupsPicked = 15;
  static constexpr int kSkyDrops = 8;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;

  /// Starts the hit sequence.
  void TakeDamage();
  void HurtMe() override { TakeDamage(); }

 private:
  engine::Sequence Appearance();
  engine::Sequence AttackCycle();
  engine::Sequence Attack();
  engine::Sequence GroundSpikes();
  engine::Sequence SkySpikes();
  engine::Sequence Drop(engine::Object* group);
  engine::Sequence TakeDamageCouroutine();
  void ResetSkyBodies();
  void SetCanAttackMe(bool on);
  void SetHurt(bool on);
};

class BossHeathManager : public bosses::BossHealth<BossHeathManager> {
 public:
  TR_COMPONENT(BossHeathManager)
  BossHeathManager() : BossHealth(bosses::BossKind::First) {}

 protected:
  bosses::BossMotion* Motion() const override;
  bosses::BossHurtState* Hurter() const override;
};

class BossGiveDamage : public bosses::BossDamageGiver {
 public:
  TR_COMPONENT(BossGiveDamage)
  BossGiveDamage() : BossDamageGiver(bosses::BossKind::First) {}

 protected:
  bosses::IBossHealth* Health() const override;
  bosses::BossMotion* Motion() const override;
};

class BossHurtPlayer : public bosses::BossHurter<BossHurtPlayer> {
 public:
  TR_COMPONENT(BossHurtPlayer)

 protected:
  const bosses::BossMotion* Motion() const override;
};
