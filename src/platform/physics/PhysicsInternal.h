// Small helpers shared by the physics sources (not part of the public interface).
#pragma once
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine::physics_detail {

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V(b2Vec2 v) { return {v.x, v.y}; }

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

inline bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.f + std::fabs(a) + std::fabs(b)); }

inline bool SameMapping(const Collider2D::Mapping& a, const Collider2D::Mapping& b) {
  return Near(a.origin.x, b.origin.x) && Near(a.origin.y, b.origin.y) && Near(a.rot, b.rot) &&
         Near(a.scale.x, b.scale.x) && Near(a.scale.y, b.scale.y);
}

}  // namespace engine::physics_detail
