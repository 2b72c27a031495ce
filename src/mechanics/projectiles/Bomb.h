// Bombs. The timed bomb (`Bomb`) blinks from 1 s after its first frame and blows 3 or 4 s
// later: its sprites go, its blast collider `circle` is switched on (the damage component
// the level gives that collider does the harm), then it is gone.
//
// The countdown bomb (`Bomb_Count_Down`) sleeps (disabled) until its trigger
// (`Bomb_Trigger`) or a chasing enemy wakes it; then it aims at the nearer character,
// blinks ever faster as `timeLeft` runs out, and at 0 pushes the bodies around it, hurts
// its target once if one of its rays meets a character, adds its points and is destroyed.
#pragma once
#include <string>

#include "foundation/EventDispatcher.h"
#include "gameplay/character/PlayerController.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider2D.h"

class Bomb : public engine::Component {
 public:
  TR_COMPONENT(Bomb)
  /// Seconds from the first frame to the first blink; the interval of the blinks.
  static constexpr float kArmDelay = 1.f;
  static constexpr float kBlinkInterval = 0.2f;

  /// The blast collider (disabled in the level data, enabled at the blast).
  engine::Ref<engine::Collider2D> circle;
  /// Effect prefab created at the blast.
  std::string bombEffect;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  /// True once the blast has happened.
  bool exploded() const { return exploded_; }

 private:
  engine::Sequence Countdown();
  engine::Sequence Blink();
  engine::Sequence Explode();
  bool exploded_ = false;
};

class Bomb_Count_Down : public engine::Component {
 public:
  TR_COMPONENT(Bomb_Count_Down)
  /// Rays cast at the blast, and their angles (5 x (k + 1) radians for ray k).
  static constexpr int kRayCount = 44;
  /// Distance at which the push has faded to nothing.
  static constexpr float kPushFalloff = 70.f;

  float Power = 10.f;
  /// Sounds allowed (follows ActiveAudio).
  bool check = true;
  /// The current blink interval.
  float time = 0.3f;
  /// Seconds to the blast.
  float timeLeft = 5.f;
  /// Effect prefab created at the blast.
  std::string deathEffect;
  /// The character the bomb aims at (the nearer one when it wakes).
  engine::Ref<PlayerController> Player;
  int pointsOnDeath = 100;
  int damageToGive = 1;
  /// Blast radius.
  float distanceToBomb = 4.f;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// True once the bomb has blown (it is destroyed at the end of that frame).
  bool exploded() const { return exploded_; }

 private:
  engine::Sequence BlinkSequence();
  void Explode();
  void OnActiveAudio(const GameTool::EventParam& p);
  bool woken_ = false;
  bool exploded_ = false;
};

class Bomb_Trigger : public engine::Component {
 public:
  TR_COMPONENT(Bomb_Trigger)
  /// The countdown bomb this trigger wakes.
  engine::Ref<engine::Object> TheBomb;
  bool BombISon = false;

  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  /// Switches on the bomb's animator, its way-point mover and its countdown.
  static void WakeBomb(engine::Object* bomb);
};
