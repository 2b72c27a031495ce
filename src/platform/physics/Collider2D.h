// Colliders: the shapes of a body. A collider belongs to the nearest Rigidbody2D on its
// object or above it; without one it gets a static body of its own. Shapes follow the
// object's lossy scale and offset. Triggers are Box2D sensors.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"

class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
struct PhysicsBody;

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 o);
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool t);
  float density() const { return density_; }
  void SetDensity(float d);

  /// The shared material, or null (then the collider's own friction/bounciness apply).
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);
  /// Re-reads the material after its values were changed in place.
  void RefreshMaterial();
  /// The material in effect.
  PhysicsMaterial2D material() const { return sharedMaterial_ ? *sharedMaterial_ : material_; }
  float friction() const { return material().friction; }
  float bounciness() const { return material().bounciness; }

  /// The body the collider is part of (null for a collider without Rigidbody2D above it).
  Rigidbody2D* attachedRigidbody() const;
  /// World bounds of the fixtures (empty rect when the collider has no fixtures).
  Rect bounds() const;
  /// Whether the collider is in the world right now.
  bool hasFixtures() const { return !fixtures_.empty(); }

  /// Colliders touching this one (triggers included), in a stable order.
  int GetContacts(std::vector<Collider2D*>& out) const;
  bool IsTouching(const Collider2D* other) const;
  bool OverlapPoint(Vec2 worldPoint) const;
  /// Sweeps the shape along `direction` over `distance` (ignoring its own body and
  /// triggers, honouring the layer matrix). Hits sorted by distance; returns the count.
  int Cast(Vec2 direction, std::vector<RaycastHit2D>& hits, float distance = 1e4f) const;

  /// Where the collider object sits in its body's frame (shapes are built through it).
  struct Mapping {
    Vec2 origin;  // collider object origin in body space
    float rot;    // collider object rotation relative to the body (degrees)
    Vec2 scale;   // lossy scale
    Vec2 Map(Vec2 local) const { return origin + engine::Rotate({local.x * scale.x, local.y * scale.y}, rot); }
    bool mirrored() const { return (scale.x < 0) != (scale.y < 0); }
  };
  /// Creation order, used for deterministic callback order.
  uint64_t serial() const { return serial_; }
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  PhysicsBody* home() const { return home_; }

 protected:
  /// Appends the collider's shapes in its body's frame, mapping local points with `m`.
  virtual void BuildShapes(const Mapping& m, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;
  /// Called by setters of shape values.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  PhysicsWorld& world() const;
  void ApplyMaterial();
  /// The material with friction and bounciness inside what the solver copes with.
  PhysicsMaterial2D SafeMaterial();
  /// Pulls shape points and radii inside the physics limits and drops shapes that
  /// collapse; true when something was changed.
  bool LimitShapes(std::vector<std::unique_ptr<b2Shape>>& shapes) const;

  Vec2 offset_{};
  bool isTrigger_ = false;
  float density_ = 1.f;
  PhysicsMaterial2D material_;
  std::shared_ptr<PhysicsMaterial2D> sharedMaterial_;

  // World bookkeeping.
  PhysicsWorld* world_ = nullptr;
  PhysicsBody* home_ = nullptr;
  std::unique_ptr<PhysicsBody> own_;  // the implicit static body
  std::vector<b2Fixture*> fixtures_;
  uint64_t serial_ = 0;
  bool dirty_ = false;       // needs (re)attachment at the next flush
  bool listed_ = false;      // in the world's dirty list
  bool keepContacts_ = true; // the pending rebuild keeps touching pairs alive
  int layer_ = 0;            // layer the fixtures were filtered with
  Mapping mapping_{};        // mapping the fixtures were built with
  uint64_t chainVersion_ = ~0ull;
};

class CircleCollider2D : public Collider2D {
 public:
  TR_COMPONENT(CircleCollider2D)
  void Visit(FieldVisitor& v) override;
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void BuildShapes(const Mapping& m, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  TR_COMPONENT(BoxCollider2D)
  void Visit(FieldVisitor& v) override;
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s);
  /// Rounds the corners; the box grows by this radius.
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float r);

 protected:
  void BuildShapes(const Mapping& m, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  Vec2 size_{1, 1};
  float edgeRadius_ = 0;
};

/// A closed outline, convex or not (split into convex pieces of at most 8 vertices).
class PolygonCollider2D : public Collider2D {
 public:
  TR_COMPONENT(PolygonCollider2D)
  void Visit(FieldVisitor& v) override;
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> p);

  /// Splits a simple polygon (either winding) into convex pieces (counter-clockwise) of
  /// at most `maxVertices` vertices. Exposed for tests and level tools.
  static std::vector<std::vector<Vec2>> Decompose(const std::vector<Vec2>& outline, int maxVertices = 8);

 protected:
  void BuildShapes(const Mapping& m, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

/// An open polyline of two-sided segments (ground outlines, one-way rails).
class EdgeCollider2D : public Collider2D {
 public:
  TR_COMPONENT(EdgeCollider2D)
  void Visit(FieldVisitor& v) override;
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> p);
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float r);

 protected:
  void BuildShapes(const Mapping& m, std::vector<std::unique_ptr<b2Shape>>& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius_ = 0;
};

}  // namespace engine
