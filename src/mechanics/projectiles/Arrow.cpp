/*
 * Drives a pooled bullet from launch to impact. ChangeDirection sets its rotation and constraints,
 * FixedUpdate renews its speed along that direction, and either contact callback leads to Hit,
 * which deals the damage, spawns the effect and returns the bullet to the pool. Because the object
 * is reused, the flag that blocks repeated hits has to be cleared before the next flight.
 */
#include "mechanics/projectiles/Arrow.h"

#include "foundation/PoolKind.h"
#include "gameplay/GameplayServices.h"
#include "mechanics/Effects.h"
#include "mechanics/Harm.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"

using namespace engine;

void Arrow::Visit(FieldVisitor& v) {
  v.Field("isLevelBoss", isLevelBoss);
  v.Field("speed", speed);
  v.Field("rotationSpeed", rotationSpeed);
  v.Field("damageToGive", damageToGive);
  v.Field("bloodEffect", bloodEffect);
  v.Enum("direction", direction);
  v.Field("typeMap", typeMap);
}

void Arrow::Awake() {
  if (!R2) R2.Reset(GetComponent<Rigidbody2D>());
}

void Arrow::ChangeDirection(Direction d) {
  direction = d;
  spent_ = false;
  Rigidbody2D* rb = R2.get();
  switch (d) {
    case Direction::Left:
    case Direction::Right: {
      // Positive angles turn counterclockwise, so artwork that points up at 0 degrees points left
      // at 90 and right at -90.
      float z = d == Direction::Left ? 90.f : -90.f;
      transform().SetRotation(z);
      if (rb) {
        rb->SetRotation(z);
        // With y frozen, gravity cannot bend a horizontal shot.
        rb->SetConstraints(FreezePositionY | FreezeRotation);
      }
      break;
    }
    case Direction::Down:
      transform().SetRotation(180);
      if (rb) {
        rb->SetRotation(180);
        rb->SetConstraints(FreezeRotation);
      }
      break;
    case Direction::Up:
      if (rb) rb->SetConstraints(FreezeRotation);
      break;
  }
}

void Arrow::ChangeGravity() {
  if (isLevelBoss)
    if (Rigidbody2D* rb = R2.get()) rb->SetGravityScale(static_cast<float>(Random::Range(1, 7)));
}

void Arrow::FixedUpdate() {
  Rigidbody2D* rb = R2.get();
  if (!rb) return;
  spent_ = false;
  // Only the component along the flight direction is overwritten; the other keeps what physics
  // gave it.
  Vec2 v = rb->velocity();
  switch (direction) {
    case Direction::Left: v.x = -speed; break;
    case Direction::Right: v.x = speed; break;
    case Direction::Up: v.y = speed; break;
    case Direction::Down: v.y = -speed; break;
  }
  rb->SetVelocity(v);
  rb->SetAngularVelocity(rotationSpeed);
}

void Arrow::OnCollisionEnter2D(const Collision2D& c) { Hit(c.gameObject()); }

void Arrow::OnTriggerEnter2D(Collider2D* other) {
  // A bullet whose collider is a trigger hits characters only (it passes other triggers).
  if (other && !other->isTrigger() && other->CompareTag("Player")) Hit(other->object());
}

void Arrow::Hit(Object* other) {
  // One step can report several contacts. The flag and the active check let only the first count,
  // so damage and effects are not doubled.
  if (spent_ || !object()->activeInHierarchy()) return;
  spent_ = true;
  Vec3 pose = transform().position();
  if (other && other->CompareTag("Player")) {
    if (PlayerController* pc = mechanics::PlayerOf(other)) {
      mechanics::HurtWithKnockback(pc, static_cast<float>(damageToGive), object());
      // True when the character's position is below the bullet's, that is, when the hit came from
      // above.
      pc->knockFromUp = pc->transform().position().y < pose.y;
    }
    if (isBecameVisible) gameplay::PlaySound("dameSfx");
    mechanics::SpawnEffect(bloodEffect, pose, transform().rotation());
  }
  // A value outside 0..3 falls back to 0, so 7 gives the Jungle effect and the plain sound.
  int map = typeMap < 0 || typeMap > 3 ? 0 : typeMap;
  // Adds the map number to the first effect kind, so the four destroy effects must stay
  // consecutive in PoolKind and in map order.
  if (Object* fx = gameplay::GetPooled(static_cast<PoolKind>(map + static_cast<int>(PoolKind::FxDestroyBulletJungle)), pose)) {
    fx->transform().SetRotation(transform().rotation());
    gameplay::DisablePooled(fx, 2.f);
  }
  if (isBecameVisible) gameplay::PlaySound(map == 2 ? "LavaBulletDestroy" : map == 3 ? "IceBulletDestroy" : "BulletDestroy");
  // The bullet is handed back rather than destroyed, and last, since the lines above still read
  // its transform.
  gameplay::DisablePooled(object(), 0);
}

TWINROLL_COMPONENT(Arrow);
