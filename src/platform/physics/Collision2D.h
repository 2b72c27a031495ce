// Plain records the physics layer hands to game code: contact points, collisions, ray and
// shape-cast hits, layer masks and surface materials.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Object;

/// Surface response of a collider: Coulomb friction and restitution (0 = no bounce).
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.f;
};

/// One point of a collision manifold, in world space.
struct ContactPoint2D {
  Vec2 point;
  /// Points from the other collider towards ours (out of the surface we touched).
  Vec2 normal;
  /// Impulse (N*s) the solver applied along the normal during the last step.
  float normalImpulse = 0;
  /// Friction impulse along the tangent during the last step.
  float tangentImpulse = 0;
};

/// What a component receives in OnCollisionEnter2D/Stay/Exit.
struct Collision2D {
  /// The other collider.
  Collider2D* collider = nullptr;
  /// Our collider (the one on the receiving object or its body).
  Collider2D* otherCollider = nullptr;
  /// The other collider's body (null only for a collider being torn down).
  Rigidbody2D* rigidbody = nullptr;
  /// Our body.
  Rigidbody2D* otherRigidbody = nullptr;
  std::vector<ContactPoint2D> contacts;
  /// Velocity of the other body relative to ours (other minus ours) when the contact
  /// began (Enter) or at the end of the step (Stay).
  Vec2 relativeVelocity;
  /// The other collider's object.
  Object* gameObject() const;
  /// First contact point (zero record when there are none, e.g. on Exit).
  ContactPoint2D GetContact(size_t i = 0) const { return i < contacts.size() ? contacts[i] : ContactPoint2D{}; }
  size_t contactCount() const { return contacts.size(); }
};

/// Result of a ray cast or a shape cast.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  /// Fraction of the cast length at the hit (0..1).
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
  Object* gameObject() const;
};

/// A set of layers as a bit mask (bit n = layer n).
struct LayerMask {
  uint32_t value = 0xFFFFFFFFu;
  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t v) : value(v) {}
  constexpr operator uint32_t() const { return value; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  static constexpr LayerMask Layer(int l) { return LayerMask(l >= 0 && l < 32 ? (1u << l) : 0u); }
  /// Mask of named layers (names registered with SetLayerName; unknown names are skipped).
  static LayerMask GetMask(std::initializer_list<std::string> names);
  /// Layer index of a name, -1 when unknown.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  /// Registers a layer name (process-wide table; the game fills it at start-up).
  static void SetLayerName(int layer, const std::string& name);
};

}  // namespace engine
