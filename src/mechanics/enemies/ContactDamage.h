// Harmful surfaces and zones that the level data puts on spikes, saws, trunks, icicles,
// fire and the like. All harm Red and Blue alike.
#pragma once
#include <string>

#include "gameplay/character/TypePlayer.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"

/// Harms a character that touches it or enters its trigger ("dameSfx", knock-back).
class HurtPlayerOnContact : public engine::Component {
 public:
  TR_COMPONENT(HurtPlayerOnContact)
  int damageToGive = 1;
  void Visit(engine::FieldVisitor& v) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

/// Harms a character entering its trigger; with destroyMe the object then goes.
class HurtPlayerOnContactTrigger : public engine::Component {
 public:
  TR_COMPONENT(HurtPlayerOnContactTrigger)
  int damageToGive = 1;
  bool destroyMe = false;
  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

/// A crushing trunk: its trigger must hold a character and touch the ground at once; then
/// the character is crushed (a damage of 5).
class CheckTroncDamePlayer : public engine::Component {
 public:
  TR_COMPONENT(CheckTroncDamePlayer)
  static constexpr float kCrush = 5.f;
  bool checkPlayer = false;
  bool checkBot = false;
  TypePlayer typePlayer1 = TypePlayer::Red;
  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  void Crush();
};

/// A screaming zone: a scream at once, and the harm `TimeToWait` later, even if the
/// character has left by then.
class Screaming : public engine::Component {
 public:
  TR_COMPONENT(Screaming)
  int damageToGive = 1;
  float TimeToWait = 1;
  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Sequence HarmLater(engine::Ref<engine::Object> who);
};

/// A red light: harms a touching character at every step while its sprite is the red one
/// ("Base04_RED"); no harm while it shows any other picture.
class RedGreen : public engine::Component {
 public:
  TR_COMPONENT(RedGreen)
  static constexpr const char* kRedTexture = "Base04_RED";
  int damageToGive = 1;
  // Kept for the level data; no behaviour.
  std::string knockBackSfx;
  float knockBackSfxVolume = 1;
  void Visit(engine::FieldVisitor& v) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Touch(c); }
  void OnCollisionStay2D(const engine::Collision2D& c) override { Touch(c); }
  /// True while the light shows its red picture.
  bool IsRed() const;

 private:
  void Touch(const engine::Collision2D& c);
};
