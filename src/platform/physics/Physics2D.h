// Physics2D: queries and settings of the running engine's physics world.
// Queries skip triggers unless asked; masks are layer bit masks (LayerMask).
#pragma once
#include <limits>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  /// The world of Engine::Current().
  static PhysicsWorld& world();

  static Vec2 gravity();
  static void SetGravity(Vec2 g);

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Layers that `layer` collides with.
  static uint32_t GetLayerCollisionMask(int layer);
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

  /// First hit along the ray (an empty hit when nothing is hit). Rays starting inside a
  /// shape do not hit that shape.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity, LayerMask mask = kAllLayers,
                              bool hitTriggers = false);
  /// Every collider along the ray, nearest first (one hit per collider).
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                              LayerMask mask = kAllLayers, bool hitTriggers = false);
  static RaycastHit2D Linecast(Vec2 from, Vec2 to, LayerMask mask = kAllLayers, bool hitTriggers = false);

  static Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask mask = kAllLayers, bool hitTriggers = false);
  /// Colliders overlapping the circle, in creation order.
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = kAllLayers,
                                                   bool hitTriggers = false);
  static Collider2D* OverlapPoint(Vec2 point, LayerMask mask = kAllLayers, bool hitTriggers = false);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = kAllLayers, bool hitTriggers = false);
  /// A box of `size` centred at `center`, turned by `angle` degrees.
  static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask = kAllLayers,
                                bool hitTriggers = false);
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask mask = kAllLayers,
                                                bool hitTriggers = false);
};

}  // namespace engine
