// The second boss: a steel roller with laser eyes. At a turning mark it sweeps both eye
// beams for 15 s, slams the ground and calls in a small enemy, or spins into a fast charge
// across the arena; a rest follows every attack. With the rotating beam mount
// Laser_Eyes_Boss and the boss's health manager, damage giver and hurter.
#pragma once
#include "bosses/BossMovement.h"
#include "bosses/BossParts.h"

class Boss2_Movement : public bosses::BossMovement<Boss2_Movement> {
 public:
  TR_COMPONENT(Boss2_Movement)
  /// The spinning charge runs: the turning marks leave `speed` alone.
  bool isGoring = false;
  /// The two eye beams (each holds a laser beam in its children).
  engine::Ref<engine::Object> spriteLaserL, spriteLaserR;
  /// Resting effect, hidden by the hit reaction.
  engine::Ref<engine::Object> restingEff;
  bool roll_saw = false;
  // Level data the fight does not use.
  engine::Ref<engine::Object> laserEyes, headLine, raw;

  /// Spin speed of the charge, degrees per second.
  static constexpr int kChargeSpeed = 800;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void HurtMe() override;
  /// Loops "idle" and hides the resting effect.
  void EnableRestEff();

 private:
  engine::Sequence Appearance();
  engine::Sequence ActionSelection();
  engine::Sequence LaserEyes();
  engine::Sequence GroundSlam();
  engine::Sequence Charge();
  engine::Sequence EndCharge();
  engine::Sequence Rest();
  engine::Sequence HitReaction();
  void Beams(bool on);
  void SetCanAttackMe(bool on);
  void SetHurt(bool on);
};

/// Turns `target` from the Euler angles `start` to `end` over `time` seconds and back, forever.
class Laser_Eyes_Boss : public engine::Component {
 public:
  TR_COMPONENT(Laser_Eyes_Boss)
  engine::Ref<engine::Object> target;
  engine::Vec3 start{}, end{};
  float time = 2;
  bool isLeft = false;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

class Boss2_HeathManager : public bosses::BossHealth<Boss2_HeathManager> {
 public:
  TR_COMPONENT(Boss2_HeathManager)
  Boss2_HeathManager() : BossHealth(bosses::BossKind::Second) {}

 protected:
  bosses::BossMotion* Motion() const override;
  bosses::BossHurtState* Hurter() const override;
};

class Boss2_GiveDamage : public bosses::BossDamageGiver {
 public:
  TR_COMPONENT(Boss2_GiveDamage)
  Boss2_GiveDamage() : BossDamageGiver(bosses::BossKind::Second) {}

 protected:
  bosses::IBossHealth* Health() const override;
  bosses::BossMotion* Motion() const override;
};

class Boss2_HurtPalyer : public bosses::BossHurter<Boss2_HurtPalyer> {
 public:
  TR_COMPONENT(Boss2_HurtPalyer)

 protected:
  const bosses::BossMotion* Motion() const override;
};
