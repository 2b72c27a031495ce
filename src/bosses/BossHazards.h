// The boss attacks' own pieces: contact harm, blinking warnings, spike bursts and aimed
// bullet fans, and the laser beams of the boss eyes and sweeps.
//
// These are small local stand-ins for the level hazards (contact damage, projectiles,
// lasers) so the boss fights stand on their own; they harm Red and Blue alike through the
// shared health pool with knock-back away from the hazard.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Renderable.h"

class PlayerController;

namespace bosses {

/// Harms a character that touches its object (trigger or solid contact), then leaves that
/// character alone for `cooldown` seconds.
class BossHazardHurt : public engine::Component {
 public:
  TR_COMPONENT(BossHazardHurt)
  int damageToGive = 1;
  /// Seconds before the same character can be harmed again by this piece.
  float cooldown = 0.8f;
  /// Sets the character's knock-back.
  bool knockback = true;

  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

  /// Harms `pc` unless it is cooling down; true when it did.
  bool Hurt(PlayerController* pc);

 private:
  double nextRed_ = -1, nextBlue_ = -1;
};

/// A warning: pulses its object's shapes and sprites, and hides the object after
/// `lifetime` seconds (0: stays until someone hides it).
class BossWarning : public engine::Component {
 public:
  TR_COMPONENT(BossWarning)
  float lifetime = 1.2f;
  /// Pulses per second.
  float pulse = 6;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;

 private:
  float t_ = 0;
};

/// A spike burst or bullet fan: on creation it throws `count` pieces out of its position,
/// spread evenly between `arcFrom` and `arcTo` degrees (0 = right, 90 = up), or around the
/// direction to the nearer character when `aimAtPlayer`. Each piece flies at `speed` under
/// `gravity` and harms what it touches.
class BossSpikeBurst : public engine::Component {
 public:
  TR_COMPONENT(BossSpikeBurst)
  int count = 7;
  float speed = 9;
  float arcFrom = 20, arcTo = 160;
  bool aimAtPlayer = false;
  /// Spread of an aimed fan, degrees.
  float aimSpread = 30;
  float gravity = 0;
  /// Piece look: "spike" (a thorn) or "orb" (a glowing ball).
  std::string look = "spike";
  float size = 0.55f;
  engine::Color color = engine::Color::Rgb(240, 240, 230);
  engine::Color outline = engine::Color::Rgb(40, 24, 40);
  int damageToGive = 1;

  static constexpr int kMaxPieces = 64;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

/// A laser beam from its object's position along its right direction, stopped by solid
/// ground. While on it is drawn as a glowing band and harms characters inside it (when
/// `damageToGive` > 0; a warning beam harms nothing).
class BossLaserBeam : public engine::Renderable {
 public:
  TR_COMPONENT(BossLaserBeam)
  bool isOn = true;
  float length = 30;
  float width = 0.5f;
  engine::Color color = engine::Color::Rgb(255, 60, 60);
  int damageToGive = 1;
  /// Blinks (a warning beam).
  bool blink = false;

  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;
  void Draw(engine::DrawList& out) override;
  void SetOn(bool on) { isOn = on; }
  /// The end point of the beam now (ground hit or full length).
  engine::Vec2 EndPoint() const;

 private:
  double nextRed_ = -1, nextBlue_ = -1;
};

}  // namespace bosses
