/*
 * Keeps an object's physics settings and passes them to a Box2D body while one exists. OnEnable
 * asks PhysicsWorld for the body, OnDisable gives it up, and state_ tells whether there is one.
 * Property setters store the value and then forward it, so a setting made without a body is kept,
 * and Push applies the whole set. Velocities set early wait in the pending fields, while forces
 * without a body are dropped. Move targets and position freezes are written to state_ and followed
 * by QueueBody, for the world to act on.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

using namespace physics_detail;

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
  if (state_ && world_) world_->RemoveBody(this);
}

void Rigidbody2D::Visit(FieldVisitor& v) {
  v.Enum("bodyType", bodyType_);
  v.Field("mass", mass_);
  v.Field("useAutoMass", useAutoMass_);
  v.Field("drag", drag_);
  v.Field("angularDrag", angularDrag_);
  v.Field("gravityScale", gravityScale_);
  v.Field("constraints", constraints_);
  // The rotation freeze is visited twice, as a bit of constraints_ and as a bool of its own. The
  // bool starts from the bit just visited, so a visitor that leaves it alone changes nothing;
  // otherwise it wins: constraints 3 with true gives 7, and 6 with false gives 2. The final mask
  // drops unknown bits.
  bool fr = freezeRotation();
  v.Field("freezeRotation", fr);
  constraints_ = (fr ? (constraints_ | FreezeRotation) : (constraints_ & ~FreezeRotation)) & FreezeAll;
  v.Field("simulated", simulated_);
  v.Field("interpolation", interpolation_);
  // Checked before Push, which converts the type for Box2D.
  if (bodyType_ != RigidbodyType2D::Dynamic && bodyType_ != RigidbodyType2D::Kinematic &&
      bodyType_ != RigidbodyType2D::Static) {
    Log::Warning("physics: '" + (object() ? object()->Path() : std::string("?")) + "': bodyType " +
                 std::to_string(static_cast<int>(bodyType_)) + " is not 0, 1 or 2; using 0 (dynamic)");
    bodyType_ = RigidbodyType2D::Dynamic;
  }
  if (state_) Push();
}

PhysicsWorld& Rigidbody2D::world() const {
  if (world_) return *world_;
  return engine().Module<PhysicsWorld>();
}

// Methods that find state_ set use world_ without a null check, so it has to be set by the time a
// body exists. world() covers calls made earlier.
void Rigidbody2D::Awake() { world_ = &engine().Module<PhysicsWorld>(); }
void Rigidbody2D::OnEnable() { world().AddBody(this); }
void Rigidbody2D::OnDisable() {
  world().RemoveBody(this);
  // Runs after RemoveBody, and only when the component or its object is going away; a plain
  // disable skips it.
  if (removed() || object()->destroying()) world().FlushDyingExits();
}
void Rigidbody2D::OnDestroy() {
  if (state_) world().RemoveBody(this);
}

// Serves as both the null check and the access. Even getters such as position() mark the body as
// touched, so code that only asks whether a body exists tests state_ instead.
b2Body* Rigidbody2D::body() const {
  if (!state_) return nullptr;
  // Whatever is done through the body may wake it: the world writes it back after the step.
  if (world_) world_->TouchBody(state_);
  return state_->body;
}

void Rigidbody2D::Push() {
  b2Body* b = body();
  if (!b) return;
  state_->freeze = constraints_ & FreezePosition;
  world_->QueueBody(state_);
  // The type goes first because Box2D recomputes mass data when it changes; ApplyMass below must
  // have the last word.
  if (b->GetType() != ToB2(bodyType_)) world_->ChangeType(this, ToB2(bodyType_));
  // Clamped in place, so a bad value is reported once.
  drag_ = Limit(drag_, 0, kMaxDamping, "drag", object());
  angularDrag_ = Limit(angularDrag_, 0, kMaxDamping, "angularDrag", object());
  gravityScale_ = Limit(gravityScale_, -kMaxGravityScale, kMaxGravityScale, "gravityScale", object());
  b->SetLinearDamping(drag_);
  b->SetAngularDamping(angularDrag_);
  b->SetGravityScale(gravityScale_);
  // Flipping this also makes Box2D zero the spin and recompute the mass, hence the test for a real
  // change and the place before ApplyMass.
  if (b->IsFixedRotation() != freezeRotation()) b->SetFixedRotation(freezeRotation());
  if (b->IsEnabled() != simulated_) b->SetEnabled(simulated_);
  world_->ApplyMass(this);
  if (bodyType_ != RigidbodyType2D::Static) b->SetAwake(true);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  if (t == bodyType_) return;
  bodyType_ = t;
  if (b2Body* b = body()) {
    world_->ChangeType(this, ToB2(t));
    if (t == RigidbodyType2D::Static) {
      b->SetLinearVelocity({0, 0});
      b->SetAngularVelocity(0);
    }
    Push();
  }
}

float Rigidbody2D::mass() const {
  // Box2D reports zero mass for static and kinematic bodies, so those return the configured value.
  if (b2Body* b = body(); b && useAutoMass_ && bodyType_ == RigidbodyType2D::Dynamic) return b->GetMass();
  return mass_;
}
void Rigidbody2D::SetMass(float m) {
  mass_ = m;
  if (state_) world_->ApplyMass(this);
}
void Rigidbody2D::SetUseAutoMass(bool a) {
  useAutoMass_ = a;
  if (state_) world_->ApplyMass(this);
}
void Rigidbody2D::SetDrag(float d) {
  drag_ = Limit(d, 0, kMaxDamping, "drag", object());
  if (b2Body* b = body()) b->SetLinearDamping(drag_);
}
void Rigidbody2D::SetAngularDrag(float d) {
  angularDrag_ = Limit(d, 0, kMaxDamping, "angularDrag", object());
  if (b2Body* b = body()) b->SetAngularDamping(angularDrag_);
}
void Rigidbody2D::SetGravityScale(float g) {
  gravityScale_ = Limit(g, -kMaxGravityScale, kMaxGravityScale, "gravityScale", object());
  if (b2Body* b = body()) {
    b->SetGravityScale(gravityScale_);
    // A sleeping body is not integrated and would ignore the new gravity. The damping setters need
    // no wake, as a sleeping body has no motion to damp.
    b->SetAwake(true);
  }
}

Vec2 Rigidbody2D::velocity() const {
  if (b2Body* b = body()) return V(b->GetLinearVelocity());
  return pendingVelocity_;
}
void Rigidbody2D::SetVelocity(Vec2 v) {
  // Frozen axes are cleared before the branch, so the pending velocity obeys them too: with X
  // frozen, (3, 4) becomes (0, 4).
  if (constraints_ & FreezePositionX) v.x = 0;
  if (constraints_ & FreezePositionY) v.y = 0;
  if (b2Body* b = body()) {
    if (b->GetType() == b2_staticBody) return;
    b->SetLinearVelocity(B(v));
    // A zero velocity leaves a sleeping body asleep.
    if (v.SqrLength() > 0) b->SetAwake(true);
  } else {
    pendingVelocity_ = v;
  }
}
float Rigidbody2D::angularVelocity() const {
  if (b2Body* b = body()) return b->GetAngularVelocity() * kRad2Deg;
  return pendingAngularVelocity_ * kRad2Deg;
}
void Rigidbody2D::SetAngularVelocity(float degPerSec) {
  if (freezeRotation()) degPerSec = 0;
  if (b2Body* b = body()) {
    if (b->GetType() == b2_staticBody) return;
    b->SetAngularVelocity(degPerSec * kDeg2Rad);
    if (degPerSec != 0) b->SetAwake(true);
  } else {
    // Callers use degrees, but the pending value is in radians like Box2D's own: 180 is stored as
    // about 3.14.
    pendingAngularVelocity_ = degPerSec * kDeg2Rad;
  }
}

void Rigidbody2D::SetConstraints(int flags) {
  flags &= FreezeAll;
  int before = constraints_;
  constraints_ = flags;
  b2Body* b = body();
  if (!b) return;
  state_->freeze = flags & FreezePosition;
  world_->QueueBody(state_);
  // The anchor is taken again only when the position bits change. Going from 3 to 7 adds just the
  // rotation freeze and keeps the old anchor.
  if ((flags & FreezePosition) && (flags & FreezePosition) != (before & FreezePosition))
    state_->held = V(b->GetPosition());
  if ((flags & FreezeRotation) != (before & FreezeRotation)) {
    b->SetFixedRotation((flags & FreezeRotation) != 0);
    world_->ApplyMass(this);
  }
  b->SetAwake(true);
}

void Rigidbody2D::SetSimulated(bool s) {
  if (s == simulated_) return;
  simulated_ = s;
  if (b2Body* b = body()) {
    b->SetEnabled(s);
    // SetPosition and SetRotation record the transform's ChainHash in chain; zero discards that
    // record before the body is queued.
    if (s) {
      // The object may have moved while the body was out of the world.
      state_->chain = 0;
      world_->QueueBody(state_);
    }
  }
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
  b2Body* b = body();
  if (!b || b->GetType() != b2_dynamicBody) return;
  // An impulse changes the velocity at once, while a force acts over the step. For mass 2 and a
  // 0.02 s step, 10 adds 5 m/s as an impulse but 0.1 m/s as a force.
  if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulseToCenter(B(f), true);
  else b->ApplyForceToCenter(B(f), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
  b2Body* b = body();
  if (!b || b->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulse(B(f), B(p), true);
  else b->ApplyForce(B(f), B(p), true);
}

void Rigidbody2D::AddTorque(float t, ForceMode2D mode) {
  b2Body* b = body();
  if (!b || b->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse) b->ApplyAngularImpulse(t, true);
  else b->ApplyTorque(t, true);
}

// Only records the target, so position() does not change until the world acts on it, and a later
// call replaces an earlier one. Rotation has its own flag, so both can be pending together.
void Rigidbody2D::MovePosition(Vec2 p) {
  if (!state_) {
    transform().SetPosition(p);
    return;
  }
  state_->hasMoveTarget = true;
  state_->moveTarget = p;
  world_->QueueBody(state_);
}

void Rigidbody2D::MoveRotation(float deg) {
  if (!state_) {
    transform().SetRotation(deg);
    return;
  }
  state_->hasRotTarget = true;
  state_->rotTarget = deg;
  world_->QueueBody(state_);
}

Vec2 Rigidbody2D::position() const {
  if (b2Body* b = body()) return V(b->GetPosition());
  return transform().position().xy();
}

void Rigidbody2D::SetPosition(Vec2 p) {
  transform().SetPosition(p);
  if (b2Body* b = body()) {
    b->SetTransform(B(p), b->GetAngle());
    // Read back from the transform rather than copied from p, so the record matches what the
    // transform reports. The anchor moves along, or a position freeze would still refer to the old
    // place.
    state_->pos = transform().position().xy();
    state_->held = state_->pos;
    state_->chain = ChainHash(transform());
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
  }
}

float Rigidbody2D::rotation() const {
  if (b2Body* b = body()) return b->GetAngle() * kRad2Deg;
  return transform().rotation();
}

void Rigidbody2D::SetRotation(float deg) {
  transform().SetRotation(deg);
  if (b2Body* b = body()) {
    b->SetTransform(b->GetPosition(), deg * kDeg2Rad);
    state_->rot = transform().rotation();
    state_->chain = ChainHash(transform());
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
  }
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  if (b2Body* b = body()) return V(b->GetWorldCenter());
  return position();
}

bool Rigidbody2D::IsTouching(const Collider2D* other) const {
  if (!state_ || !other) return false;
  for (Collider2D* c : state_->colliders)
    if (world_->PairTouching(c, other)) return true;
  return false;
}

bool Rigidbody2D::IsTouchingAny() const {
  b2Body* b = body();
  if (!b) return false;
  for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
    if (e->contact->IsTouching()) return true;
  return false;
}

bool Rigidbody2D::IsSleeping() const {
  b2Body* b = body();
  // Without a body this reports sleeping, and so IsAwake() is false.
  return !b || !b->IsAwake();
}
void Rigidbody2D::Sleep() {
  // Box2D also clears the velocities and accumulated forces here.
  if (b2Body* b = body()) b->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (b2Body* b = body()) b->SetAwake(true);
}

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
  // Flushes the world first, then returns a copy, so callers may add or remove colliders while
  // looping over it.
  if (world_) world_->Flush();
  return state_ ? state_->colliders : std::vector<Collider2D*>{};
}
int Rigidbody2D::attachedColliderCount() const { return static_cast<int>(attachedColliders().size()); }

}  // namespace engine

TWINROLL_COMPONENT(engine::Rigidbody2D);
