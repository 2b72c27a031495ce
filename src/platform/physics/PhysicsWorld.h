// PhysicsWorld: the engine module that owns the Box2D world. Each fixed step it
// 1. attaches new or changed colliders and joints,
// 2. pushes transforms that scripts (or moving parents) changed into their bodies,
// 3. steps Box2D (8 velocity, 3 position iterations),
// 4. writes awake bodies back to their transforms,
// 5. delivers the contacts buffered during the step as trigger/collision callbacks.
// Steps 2 and 4 visit only the bodies that can have changed, so sleeping and static
// bodies cost nothing: before the step, the bodies whose transform or layer changed (each
// body listens to its transform), that scripts moved or edited, and those that must be
// looked at every step (below a parent, with colliders on child objects, or with frozen
// axes); after it, the bodies that may be awake (awake after the last step, woken through
// the body's interface or by a contact since, and what their touching contacts and joints
// woke in the step). Both are visited in the order of the bodies' creation, as a walk over
// every body would.
//
// Contacts are tracked per collider pair (a polygon split into pieces or an edge chain is
// one collider). Enter comes once when a pair starts touching, Stay every later step while
// it touches and either body is awake, Exit once when it stops. Disabling a collider (or
// its object, or its body, or turning `simulated` off) ends its contacts: the Exits are
// delivered after the next step. Destroying a collider delivers its Exits at once, while
// it still exists, to the side that lives on. Order: pairs sorted by the creation order
// of their colliders; within a pair the lower-numbered side first.
#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collision2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
class PhysicsWorld;

/// One Box2D body and the object it follows (a Rigidbody2D, or a collider's implicit
/// static body). It listens to that object's transform.
struct PhysicsBody final : TransformListener {
  void TransformChanged(Transform& t) override;

  PhysicsWorld* world = nullptr;
  b2Body* body = nullptr;
  Object* object = nullptr;
  Rigidbody2D* rb = nullptr;
  std::vector<Collider2D*> colliders;  // in creation order
  uint64_t serial = 0;
  uint64_t chain = 0;  // hash of the transform versions up the chain at the last sync
  Vec2 pos;            // world pose last written or read
  float rot = 0;       // degrees
  Vec2 held;           // position kept by FreezePositionX/Y
  int freeze = 0;      // the body's FreezePositionX/Y flags
  int layer = -1;      // layer of the object when its colliders were last checked
  bool ownOnly = true; // every collider sits on the body's own object
  bool hasMoveTarget = false, hasRotTarget = false, restoreVelocity = false;
  Vec2 moveTarget;
  float rotTarget = 0;
  b2Vec2 savedVelocity{0, 0};
  float savedAngular = 0;
  bool queued = false;     // in the list to check before the next step
  bool everyStep = false;  // checked before every step
  bool mayBeAwake = false; // in the list to write back after the step
  uint64_t seen = 0;       // the step that last visited it
};

class PhysicsWorld : public EngineModule, private b2ContactListener, private b2ContactFilter, private b2DestructionListener {
 public:
  explicit PhysicsWorld(Engine& e);
  ~PhysicsWorld() override;
  int order() const override { return -100; }

  void FixedStep(float dt) override;
  void ComponentDestroyed(Component* c) override;

  b2World& world() { return *world_; }
  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  int velocityIterations = 8;
  int positionIterations = 3;

  // Layer matrix (all pairs collide by default).
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  uint32_t LayerCollisionMask(int layer) const { return (layer >= 0 && layer < 32) ? collide_[layer] : 0u; }
  void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore);
  bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;
  /// Whether two colliders may touch (layers, ignored pairs).
  bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;

  // Queries (see Physics2D for the documented front).
  RaycastHit2D Raycast(Vec2 origin, Vec2 dir, float distance, uint32_t mask, bool hitTriggers);
  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 dir, float distance, uint32_t mask, bool hitTriggers);
  void OverlapShape(const b2Shape& shape, const b2Transform& xf, uint32_t mask, bool hitTriggers, bool firstOnly,
                    std::vector<Collider2D*>& out);
  void OverlapPoint(Vec2 p, uint32_t mask, bool hitTriggers, bool firstOnly, std::vector<Collider2D*>& out);
  int Cast(const Collider2D& c, Vec2 dir, float distance, std::vector<RaycastHit2D>& hits);

  /// Applies pending attachments (colliders, joints). Called before steps and queries.
  void Flush();
  /// Steps so far.
  uint64_t stepCount() const { return step_; }
  /// Number of colliders pairs touching now (for tests and debug overlays).
  size_t touchingPairCount() const;
  const std::vector<PhysicsBody*>& bodies() const { return bodies_; }
  /// Bodies the last step looked at before Box2D's step and after it (the others could
  /// not have changed): for tests and the frame readout.
  struct StepVisits {
    size_t before = 0, after = 0;
  };
  StepVisits lastStepVisits() const { return visits_; }

  // Used by the physics components.
  /// The body's transform, layer, constraints or move target changed: it is checked
  /// before the next step.
  void QueueBody(PhysicsBody* b);
  /// The body may have been woken (through its interface): it is written back after the
  /// next step if it is awake then.
  void TouchBody(PhysicsBody* b);
  void MarkDirty(Collider2D* c, bool keepContacts);
  void Detach(Collider2D* c, bool keepContacts);
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void ApplyMass(Rigidbody2D* rb);
  /// Switches a body's type; touching pairs that still touch afterwards get no Exit/Enter.
  void ChangeType(Rigidbody2D* rb, b2BodyType t);
  void RehomeBelow(Object* o);
  void MarkJoint(HingeJoint2D* j);
  void DestroyJoint(HingeJoint2D* j);
  void Refilter(Collider2D* c);
  /// Delivers at once the pending Exits that involve a collider being destroyed.
  void FlushDyingExits();
  uint64_t NextSerial() { return ++serial_; }
  b2Body* groundBody() const { return ground_; }
  bool locked() const { return world_->IsLocked(); }
  /// Touching pair lookup.
  bool PairTouching(const Collider2D* a, const Collider2D* b) const;

 private:
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct Pair {
    PairKey key;
    Ref<Collider2D> lo, hi;  // lo has the lower serial
    b2Body* loBody = nullptr;  // bodies of the latest contact (valid while it has contacts)
    b2Body* hiBody = nullptr;
    std::vector<b2Contact*> contacts;
    bool trigger = false;
    bool dead = false;       // stopped touching; erased after delivery
    bool suspended = false;  // lost its contacts to a rebuild; Exit unless they return this step
    uint64_t enteredStep = 0;
    Vec2 relVel;             // hi's velocity minus lo's, when it began
  };
  enum class EventKind : uint8_t { Enter, Exit };
  struct Event {
    EventKind kind;
    bool trigger;
    bool done = false;
    PairKey key;
    Ref<Collider2D> lo, hi;
    Vec2 relVel;
  };
  struct ImpulseSlot {
    const b2Contact* contact = nullptr;
    uint64_t stamp = 0;
    float normal[b2_maxManifoldPoints];
    float tangent[b2_maxManifoldPoints];
  };

  // Box2D callbacks.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  void Attach(Collider2D* c);
  void StartFollowing(PhysicsBody* b);
  bool NeedsEveryStep(const PhysicsBody& b) const;
  void SyncBeforeStep(float dt);
  void SyncAfterStep();
  void WakeAround(b2Body* body);
  void CheckCollider(PhysicsBody& b, Collider2D& c, bool bodyMoved);
  void Deliver();
  void DeliverEvent(const Event& e);
  void DeliverSide(int kind, Collider2D* self, Collider2D* other, const Pair* pair, Vec2 relVelOtherMinusSelf);
  void BuildCollision(Collision2D& out, Collider2D* self, Collider2D* other, const Pair* pair, Vec2 relVel);
  void BuildJoint(HingeJoint2D* j);
  void RemoveFromBodies(PhysicsBody* b);
  void RefilterAll();
  const ImpulseSlot* FindImpulse(const b2Contact* c) const;
  PairKey KeyOf(const Collider2D* a, const Collider2D* b) const;

  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  uint32_t collide_[32];
  std::set<PairKey> ignored_;
  std::vector<PhysicsBody*> bodies_;         // in creation order (by serial)
  std::vector<PhysicsBody*> queuedBodies_;   // to check before the next step
  std::vector<PhysicsBody*> everyStepBodies_;
  std::vector<PhysicsBody*> awakeBodies_;    // may be awake: written back after the step
  size_t awakeSorted_ = 0;                   // its first ones, in creation order
  std::vector<PhysicsBody*> visit_;          // scratch list of a pass
  size_t movableBodies_ = 0;                 // bodies that are not static
  bool movableDirty_ = true;                 // bodies came, went or changed type
  bool writingBack_ = false;                 // our own writes to transforms are not changes
  StepVisits visits_;
  std::vector<Ref<Collider2D>> dirty_;
  std::vector<Ref<HingeJoint2D>> joints_;  // wanted joints, built or waiting for bodies
  // Sorted by key; only BeginContact (inside the step) inserts and only the end of a
  // delivery erases, so pointers into it hold while callbacks run.
  std::vector<Pair> pairs_;
  size_t suspendedCount_ = 0;
  size_t deadCount_ = 0;
  Pair* FindPair(const PairKey& k);
  const Pair* FindPair(const PairKey& k) const;
  std::vector<Event> events_;
  size_t stepEventsBegin_ = 0;
  std::vector<ImpulseSlot> impulses_;
  size_t impulseCount_ = 0;
  std::vector<std::vector<Component*>> receiverPool_;  // per nesting depth, reused
  std::vector<std::vector<std::shared_ptr<bool>>> tokenPool_;
  std::vector<Collision2D> collisionPool_;
  int depth_ = 0;
  bool keepContacts_ = false;  // EndContacts caused by a rebuild suspend the pair
  bool delivering_ = false;
  uint64_t step_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace engine
