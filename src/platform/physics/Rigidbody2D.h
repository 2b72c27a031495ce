// Rigidbody2D: puts an object under Box2D's control. Colliders on the object and on its
// children (down to the next Rigidbody2D) become the body's fixtures.
#pragma once
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;
struct PhysicsBody;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
TWINROLL_ENUM_NAMES(RigidbodyType2D, Dynamic, Kinematic, Static)
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// Bit flags of Rigidbody2D::constraints.
enum RigidbodyConstraints2D : int {
  kConstraintsNone = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};

class Rigidbody2D : public Component {
 public:
  TR_COMPONENT(Rigidbody2D)
  Rigidbody2D();
  ~Rigidbody2D() override;

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D t);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  /// Total mass in kg (the fixture densities are scaled to match, unless useAutoMass).
  float mass() const;
  void SetMass(float m);
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool a);
  /// Linear damping.
  float drag() const { return drag_; }
  void SetDrag(float d);
  /// Angular damping.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float g);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degPerSec);

  /// RigidbodyConstraints2D flags.
  int constraints() const { return constraints_; }
  void SetConstraints(int flags);
  bool freezeRotation() const { return (constraints_ & FreezeRotation) != 0; }
  void SetFreezeRotation(bool f) { SetConstraints(f ? (constraints_ | FreezeRotation) : (constraints_ & ~FreezeRotation)); }

  /// A body that is not simulated takes no part in the world (no contacts, no queries).
  bool simulated() const { return simulated_; }
  void SetSimulated(bool s);

  void AddForce(Vec2 f, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 f, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// Torque in N*m (Impulse mode: angular impulse).
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  /// Moves the body to `p` during the next step by giving it the velocity to get there
  /// (kinematic platforms carry what stands on them this way).
  void MovePosition(Vec2 p);
  /// Turns the body to `deg` during the next step.
  void MoveRotation(float deg);

  /// World position of the body (its object's position before it has a body).
  Vec2 position() const;
  /// Teleports the body and its object.
  void SetPosition(Vec2 p);
  /// Degrees.
  float rotation() const;
  void SetRotation(float deg);
  /// Centre of mass in world space.
  Vec2 worldCenterOfMass() const;

  bool IsTouching(const Collider2D* other) const;
  /// Touching anything (colliders of our own body excluded).
  bool IsTouchingAny() const;
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();

  /// Colliders currently attached to this body.
  std::vector<Collider2D*> attachedColliders() const;
  int attachedColliderCount() const;

  /// The Box2D body (null while the component is inactive). For the physics module.
  b2Body* body() const;
  PhysicsBody* state() const { return state_; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld& world() const;
  void Push();  // applies every property to the b2Body

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.f;
  bool useAutoMass_ = false;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.f;
  int constraints_ = 0;
  bool simulated_ = true;
  int interpolation_ = 0;  // kept for scene files; the renderer draws the last step
  Vec2 pendingVelocity_{};
  float pendingAngularVelocity_ = 0;  // rad/s
  PhysicsBody* state_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
