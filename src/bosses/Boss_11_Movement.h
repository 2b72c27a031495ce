// The eleventh boss (a magma roller firing two shard bursts per attack on its clip's
// "attack" event) and the twenty-first (a visored roller alternating a slam with a
// one-sided laser sweep after a warning). With each boss's health manager, damage giver
// and hurter.
#pragma once
#include <string>

#include "bosses/BossMovement.h"
#include "bosses/BossParts.h"

class Boss_11_Movement : public bosses::BossMovement<Boss_11_Movement> {
 public:
  TR_COMPONENT(Boss_11_Movement)
  bool isGoring = false;
  /// Spike burst prefab.
  std::string BackSpikes;
  /// Bursts fired in the current attack.
  int countShoot = 0;
  std::string currenAnim;
  std::string acttack = "attack", attack = "attack", idle = "idle", roll = "roll", stun = "stun";
  engine::Ref<engine::Object> restingEff;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  /// Plays "get_hit" once (the health manager runs the rest of the hurt sequence).
  void HurtMe() override;

 private:
  void Anim(const std::string& clip, bool loop);
  engine::Sequence Appearance();
  engine::Sequence ActionSelection();
  engine::Sequence Attack();
  engine::Sequence OnAttackEvent();
  engine::Sequence Rest();
  void SetCanAttackMe(bool on);
  void SetHurt(bool on);
};

class Boss21_Movement : public bosses::BossMovement<Boss21_Movement> {
 public:
  TR_COMPONENT(Boss21_Movement)
  bool isGoring = false;
  /// Beam groups: each child holds one beam; both sides have as many children.
  engine::Ref<engine::Object> spriteLaserL, spriteLaserR;
  engine::Ref<engine::Object> warningL, warningR;
  engine::Ref<engine::Object> restingEff;

  static constexpr float kWarning = 1.5f, kSweep = 4.f;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  /// The hit sequence: damage off, "get_hit", 1.5 s later rolling again.
  void HurtMe() override;

 private:
  engine::Sequence Appearance();
  engine::Sequence ActionSelection();
  engine::Sequence Slam();
  engine::Sequence Sweep();
  engine::Sequence Rest();
  engine::Sequence HitSequence();
  void SideBeams(engine::Object* group, bool on);
  void SetCanAttackMe(bool on);
  void SetHurt(bool on);
};

#define TR_BOSS_PIECES(HealthT, GiverT, HurtT, KindV)                                        \
  class HealthT : public bosses::BossHealth<HealthT> {                                    \
   public:                                                                              \
    TR_COMPONENT(HealthT)                                                                \
    HealthT() : BossHealth(bosses::BossKind::KindV) {}                                    \
                                                                                        \
   protected:                                                                           \
    bosses::BossMotion* Motion() const override;                                        \
    bosses::BossHurtState* Hurter() const override;                                     \
  };                                                                                    \
  class GiverT : public bosses::BossDamageGiver {                                        \
   public:                                                                              \
    TR_COMPONENT(GiverT)                                                                 \
    GiverT() : BossDamageGiver(bosses::BossKind::KindV) {}                                \
                                                                                        \
   protected:                                                                           \
    bosses::IBossHealth* Health() const override;                                       \
    bosses::BossMotion* Motion() const override;                                        \
  };                                                                                    \
  class HurtT : public bosses::BossHurter<HurtT> {                                        \
   public:                                                                              \
    TR_COMPONENT(HurtT)                                                                  \
                                                                                        \
   protected:                                                                           \
    const bosses::BossMotion* Motion() const override;                                  \
  };

TR_BOSS_PIECES(BossHeathManager_11, BossGiveDamage_11, BossHurtPlayer_11, Eleventh)
TR_BOSS_PIECES(BossHeathManager_21, BossGiveDamage_21, BossHurtPlayer_21, TwentyFirst)
#undef TR_BOSS_PIECES
