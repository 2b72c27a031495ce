// A turret's bullet (pooled): flies straight at `speed` in its direction, spinning at
// `rotationSpeed`; at its first contact it hurts a character it hit, leaves its map's
// destroy effect (returned to the pool 2 s later) and goes back to the pool at once.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

class Arrow : public engine::Component {
 public:
  TR_COMPONENT(Arrow)
  enum class Direction { Left = 0, Right = 1, Up = 2, Down = 3 };

  bool isLevelBoss = false;
  float speed = 30.f;
  /// Degrees per second.
  float rotationSpeed = 0;
  int damageToGive = 1;
  /// Effect prefab created where the bullet hits a character (may be empty).
  std::string bloodEffect;
  Direction direction = Direction::Left;
  /// Own rigid body (looked up on creation).
  engine::Ref<engine::Rigidbody2D> R2;
  /// Map of the turret (0 Jungle, 1 Factory, 2 Fire, 3 Ice): picks the destroy effect and sound.
  int typeMap = 0;
  bool isBecameVisible = false;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnBecameVisible() override { isBecameVisible = true; }
  void OnBecameInvisible() override { isBecameVisible = false; }

  /// Turns the bullet to its direction and locks the axes it must not move on.
  void ChangeDirection(Direction d);
  /// A boss-fight bullet falls with a random whole gravity scale 1..6; others are unchanged.
  void ChangeGravity();

 private:
  void Hit(engine::Object* other);
  bool spent_ = false;  // a hit already returned the bullet this step
};
TWINROLL_ENUM_NAMES(Arrow::Direction, Left, Right, Up, Down)
