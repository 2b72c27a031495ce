// Small helpers shared by the physics sources (not part of the public interface).
#pragma once
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine::physics_detail {

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V(b2Vec2 v) { return {v.x, v.y}; }

/// The bridge's record of a Box2D body (null for the ground body of joints).
inline PhysicsBody* BodyOf(const b2Body* b) {
  return b ? reinterpret_cast<PhysicsBody*>(const_cast<b2Body*>(b)->GetUserData().pointer) : nullptr;
}

inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

inline b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

/// Changes whenever the transform or any ancestor changes (or the chain is reparented).
inline uint64_t ChainHash(const Transform& t) {
  uint64_t h = 1469598103934665603ull;
  for (const Transform* p = &t; p; p = p->parent()) {
    h ^= p->version() + reinterpret_cast<uintptr_t>(p);
    h *= 1099511628211ull;
  }
  return h;
}

/// Pose of a collider object in the frame of the body object `home`.
inline Collider2D::Mapping MappingFor(Collider2D& c, Object* home) {
  Transform& ct = c.transform();
  Collider2D::Mapping m;
  m.scale = ct.lossyScale();
  if (c.object() == home) {
    m.origin = {0, 0};
    m.rot = 0;
    return m;
  }
  Transform& ht = home->transform();
  Vec2 bp = ht.position().xy();
  float br = ht.rotation();
  m.origin = engine::Rotate(ct.position().xy() - bp, -br);
  m.rot = ct.rotation() - br;
  return m;
}

// Limits on what reaches Box2D. Level data can hold any float; Box2D aborts on some
// values (negative damping, rotational inertia lost to rounding) and its solver turns
// others into NaN (enormous sizes, masses, bounciness). Values past these limits are
// clamped with a log line naming the object.
constexpr float kMaxCoordinate = 1e7f;   // world positions, metres
constexpr float kMaxExtent = 1e5f;       // shape sizes, radii and body-space points, metres
constexpr float kMaxDensity = 1e6f;
constexpr float kMinMass = 1e-4f;
constexpr float kMaxMass = 1e6f;
constexpr float kMaxGravityScale = 1e3f;
constexpr float kMaxDamping = 1e6f;
constexpr float kMaxFriction = 1e3f;
constexpr float kMaxBounciness = 1.f;
constexpr float kMaxJointAngle = 1e6f;    // degrees
constexpr float kMaxMotorSpeed = 1e5f;    // degrees per second
constexpr float kMaxMotorTorque = 1e9f;   // N*m

/// `v` limited to [lo, hi] (NaN becomes the end nearer zero). Logs "physics: '<object>':
/// <what> <v> clamped to <result>" when it changes the value.
float Limit(float v, float lo, float hi, const char* what, const Object* o);
/// Both coordinates limited to [-bound, bound]; `clamped` is set when one changed.
Vec2 LimitVec(Vec2 v, float bound, bool& clamped);
/// A world pose safe for Box2D (finite, inside kMaxCoordinate, angle in one turn).
b2Vec2 SafePosition(Vec2 p, const Object* o);
float SafeAngle(float degrees, const Object* o);

inline bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.f + std::fabs(a) + std::fabs(b)); }

inline bool SameMapping(const Collider2D::Mapping& a, const Collider2D::Mapping& b) {
  return Near(a.origin.x, b.origin.x) && Near(a.origin.y, b.origin.y) && Near(a.rot, b.rot) &&
         Near(a.scale.x, b.scale.x) && Near(a.scale.y, b.scale.y);
}

}  // namespace engine::physics_detail
