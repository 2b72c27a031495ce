/*
 * Keeps a Box2D world in step with the engine's objects and turns its contacts into component
 * callbacks. Collider rebuilds and new joints are queued and applied by Flush, which FixedStep and
 * the queries run first. FixedStep then copies moved transforms in, steps, copies awake bodies
 * back out and delivers Enter, Stay and Exit. PhysicsBody records carry the last known pose
 * between these stages, and the queued and awake lists limit which bodies are looked at. One Pair
 * for two colliders gathers the contacts of all their fixtures.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>

#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

using namespace physics_detail;

// ---------------------------------------------------------------- setup

PhysicsWorld::PhysicsWorld(Engine& e) : EngineModule(e) {
  world_ = std::make_unique<b2World>(b2Vec2(0.f, -9.81f));
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  world_->SetDestructionListener(this);
  // A default definition gives a static body at the origin with no record attached. Joints without
  // a connected body hang from it, and BodyOf yields null for it.
  b2BodyDef bd;
  ground_ = world_->CreateBody(&bd);
  for (auto& m : collide_) m = 0xFFFFFFFFu;
  // The slot count must stay a power of two, because the hash lookups use `size - 1` as a mask;
  // PostSolve keeps this by doubling.
  impulses_.resize(1024);
  receiverPool_.resize(4);
  tokenPool_.resize(4);
  collisionPool_.resize(4);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally go first (the engine unloads scenes before dropping modules);
  // anything left forgets its Box2D handles and stops listening.
  for (PhysicsBody* b : bodies_) {
    if (b->object && b->object->transform().listener() == b) b->object->transform().SetListener(nullptr);
    b->world = nullptr;
    b->body = nullptr;
    for (Collider2D* c : b->colliders) {
      c->fixtures_.clear();
      c->home_ = nullptr;
      c->world_ = nullptr;
    }
    if (b->rb) b->rb->world_ = nullptr;
  }
  for (auto& j : joints_)
    if (HingeJoint2D* h = j.get()) { h->joint_ = nullptr; h->world_ = nullptr; }
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const { return V(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { world_->SetGravity(B(g)); }

// Orders the two serials so that both argument orders give one key: serials 9 and 4 give {4, 9}
// either way. pairs_ is sorted by this key.
PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider2D* a, const Collider2D* b) const {
  uint64_t x = a->serial_, y = b->serial_;
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

// ---------------------------------------------------------------- layers and filters

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Warning("IgnoreLayerCollision: layer out of range");
    return;
  }
  // The matrix stays symmetric: ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
  // Comparing row a alone therefore shows whether anything changed.
  uint32_t before = collide_[a];
  if (ignore) {
    collide_[a] &= ~(1u << b);
    collide_[b] &= ~(1u << a);
  } else {
    collide_[a] |= (1u << b);
    collide_[b] |= (1u << a);
  }
  if (before != collide_[a]) RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return ((collide_[a] >> b) & 1u) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b || a == b) return;
  PairKey k = KeyOf(a, b);
  bool changed = ignore ? ignored_.insert(k).second : ignored_.erase(k) > 0;
  if (!changed) return;
  Refilter(a);
  Refilter(b);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b) return false;
  return ignored_.count(KeyOf(a, b)) > 0;
}

// Serves both as the contact filter and as the rule for Cast, which keeps sweeps and real contacts
// in agreement. The layers index the matrix directly, so they have to lie in 0 to 31.
bool PhysicsWorld::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
  int la = a->object()->layer(), lb = b->object()->layer();
  if (((collide_[la] >> lb) & 1u) == 0) return false;
  if (!ignored_.empty() && ignored_.count(KeyOf(a, b))) return false;
  return true;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) { return ShouldCollide(ColliderOf(fa), ColliderOf(fb)); }

// Box2D only flags the contacts here. The new rule takes effect in the next step, where a touching
// contact no longer allowed is destroyed and reported through EndContact.
void PhysicsWorld::Refilter(Collider2D* c) {
  if (!c) return;
  for (b2Fixture* f : c->fixtures_) f->Refilter();
}

void PhysicsWorld::RefilterAll() {
  for (PhysicsBody* b : bodies_)
    for (Collider2D* c : b->colliders) Refilter(c);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  if (rb->state_) return;
  auto* b = new PhysicsBody;
  b->rb = rb;
  b->object = rb->object();
  b->serial = NextSerial();
  Transform& t = rb->transform();
  b->pos = t.position().xy();
  b->rot = t.rotation();
  // held is where frozen axes are kept. It is set here and when SyncBeforeStep sees the transform
  // moved, not from solver results, so SyncAfterStep can put a frozen axis back exactly.
  b->held = b->pos;
  b->chain = ChainHash(t);
  b->freeze = rb->constraints_ & FreezePosition;
  b2BodyDef bd;
  bd.type = ToB2(rb->bodyType_);
  bd.position = SafePosition(b->pos, b->object);
  bd.angle = SafeAngle(b->rot, b->object) * kDeg2Rad;
  if (rb->bodyType_ != RigidbodyType2D::Static) {
    bool bad = false;
    // RemoveBody stores its velocities in these fields, so a body that is taken out and added
    // again goes on moving.
    bd.linearVelocity = B(LimitVec(rb->pendingVelocity_, kMaxCoordinate, bad));
    bd.angularVelocity = std::isfinite(rb->pendingAngularVelocity_) ? rb->pendingAngularVelocity_ : 0.f;
  }
  rb->drag_ = Limit(rb->drag_, 0, kMaxDamping, "drag", b->object);
  rb->angularDrag_ = Limit(rb->angularDrag_, 0, kMaxDamping, "angularDrag", b->object);
  rb->gravityScale_ = Limit(rb->gravityScale_, -kMaxGravityScale, kMaxGravityScale, "gravityScale", b->object);
  bd.linearDamping = rb->drag_;
  bd.angularDamping = rb->angularDrag_;
  bd.gravityScale = rb->gravityScale_;
  bd.fixedRotation = rb->freezeRotation();
  bd.enabled = rb->simulated_;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(b);
  b->body = world_->CreateBody(&bd);
  rb->state_ = b;
  rb->world_ = this;
  bodies_.push_back(b);
  StartFollowing(b);
  ApplyMass(rb);
  // Colliders on this object and below may hang on an outer body or on static bodies of their own.
  // The next Flush moves them here and keeps their contacts.
  RehomeBelow(rb->object());
}

void PhysicsWorld::StartFollowing(PhysicsBody* b) {
  movableDirty_ = true;
  b->world = this;
  b->object->transform().SetListener(b);
  QueueBody(b);  // its first check: layer, colliders, constraints
  TouchBody(b);
}

void PhysicsBody::TransformChanged(Transform&) {
  if (world) world->QueueBody(this);
}

// The queued flag keeps a body in the list once. While SyncAfterStep writes solver poses back, the
// listener fires for those very writes; writingBack_ drops them, or moving bodies would be queued
// again after each step.
void PhysicsWorld::QueueBody(PhysicsBody* b) {
  if (!b || b->queued || writingBack_) return;
  b->queued = true;
  queuedBodies_.push_back(b);
}

// Lists a body whose pose may change in the step. Call it wherever a body may wake, because
// SyncAfterStep writes back only listed bodies and those it reaches from them by touch or joint.
// Static bodies and the null record of the ground body are passed over.
void PhysicsWorld::TouchBody(PhysicsBody* b) {
  if (!b || b->mayBeAwake || !b->body || b->body->GetType() == b2_staticBody) return;
  b->mayBeAwake = true;
  awakeBodies_.push_back(b);
}

bool PhysicsWorld::NeedsEveryStep(const PhysicsBody& b) const {
  // A parent's move changes the body's pose without a change of its own transform, and
  // colliders on child objects move on their own; frozen axes are held every step.
  return b.object->transform().parent() || !b.ownOnly || b.freeze != 0;
}

// Saves the velocities while the body lives, detaches the colliders, then destroys the Box2D body
// and last the record. Contacts are not kept, so touching pairs get an Exit even if the colliders
// settle on a new body.
void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  PhysicsBody* b = rb->state_;
  if (!b) return;
  if (b->body) {
    rb->pendingVelocity_ = V(b->body->GetLinearVelocity());
    rb->pendingAngularVelocity_ = b->body->GetAngularVelocity();
  }
  // A copy, because Detach erases from b->colliders.
  std::vector<Collider2D*> cols = b->colliders;
  for (Collider2D* c : cols) Detach(c, false);
  // Destroying the body destroys its joints, and SayGoodbye then calls TouchBody with this record.
  // RemoveFromBodies has to follow, not precede, or the record could stay in awakeBodies_ after
  // its deletion.
  if (b->body) world_->DestroyBody(b->body);
  RemoveFromBodies(b);
  rb->state_ = nullptr;
  delete b;
  // The colliders look for a new home (an outer body or their own static one).
  for (Collider2D* c : cols)
    if (c->isActiveAndEnabled() && !c->removed() && !c->object()->destroying()) MarkDirty(c, false);
}

void PhysicsWorld::RemoveFromBodies(PhysicsBody* b) {
  auto it = std::find(bodies_.begin(), bodies_.end(), b);
  if (it != bodies_.end()) bodies_.erase(it);
  if (b->queued) std::erase(queuedBodies_, b);
  if (b->everyStep) std::erase(everyStepBodies_, b);
  if (b->mayBeAwake) {
    auto at = std::find(awakeBodies_.begin(), awakeBodies_.end(), b);
    // awakeBodies_ is a sorted run of awakeSorted_ entries followed by newcomers. With 5 listed
    // and 3 sorted, removing index 1 leaves 4 and 2, while removing index 4 leaves 4 and 3.
    if (static_cast<size_t>(at - awakeBodies_.begin()) < awakeSorted_) --awakeSorted_;
    awakeBodies_.erase(at);
  }
  movableDirty_ = true;
  // A Rigidbody2D added to an object whose collider had its own static body has already taken over
  // the listener. The old static record, removed later by Flush, must not silence it.
  if (b->object && b->object->transform().listener() == b) b->object->transform().SetListener(nullptr);
  b->world = nullptr;
}

// Box2D's fixtures carry density 0 and the body's mass comes from here: Box2D's own
// pass (b2Body::ResetMassData) aborts the program when the rotational inertia about
// the centre of mass rounds to zero, as it does for a small shape far from the body's
// origin. The sums are the ones Box2D makes.
void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
  PhysicsBody* b = rb->state_;
  if (!b || !b->body || b->body->GetType() != b2_dynamicBody) return;
  b2MassData md;
  md.mass = 0;
  md.I = 0;
  md.center.SetZero();
  bool hasShape = false;
  for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
    Collider2D* c = ColliderOf(f);
    float density = c ? c->density_ : 0.f;
    if (!(density > 0)) continue;
    b2MassData fm;
    // Each shape's inertia is about the body's origin, so the inertias add up without shifting.
    // The centres are weighted by mass: 1 kg at x = 0 and 3 kg at x = 4 give x = 3.
    f->GetShape()->ComputeMass(&fm, std::min(density, kMaxDensity));
    md.mass += fm.mass;
    md.center += fm.mass * fm.center;
    md.I += fm.I;
    if (!f->IsSensor() && f->GetType() != b2Shape::e_edge) hasShape = true;
  }
  if (md.mass > 0) md.center *= 1.0f / md.mass;
  if (!rb->useAutoMass_) {
    // A mass of 0 (or just above) means "as light as can be"; negative ones are mistakes.
    if (!(rb->mass_ >= 0 && rb->mass_ < kMinMass)) rb->mass_ = Limit(rb->mass_, kMinMass, kMaxMass, "mass", b->object);
    float target = std::max(rb->mass_, kMinMass);
    if (hasShape && md.mass > 0) {
      // Rounded as Box2D's own pass followed by GetMassData would, so bodies move
      // exactly as they did when Box2D summed the mass itself.
      float shift = md.mass * b2Dot(md.center, md.center);
      float centred = md.I > 0 && !b->body->IsFixedRotation() ? md.I - shift : 0.f;
      float k = target / md.mass;
      md.mass = target;
      md.I = (centred + shift) * k;
    } else {
      md.mass = target;
      md.center.SetZero();
      md.I = target * 0.1f;
    }
  } else if (!(md.mass > 0)) {
    md.mass = 1;  // what Box2D gives a body without weight
    md.center.SetZero();
    md.I = 0;
  } else if (md.mass > kMaxMass || !std::isfinite(md.I)) {
    float k = kMaxMass / md.mass;
    Log::Warning("physics: '" + b->object->Path() + "': mass from the densities clamped to " + std::to_string(kMaxMass));
    md.mass = kMaxMass;
    md.I = std::isfinite(md.I * k) ? md.I * k : 0.f;
  }
  // Box2D subtracts m*|c|^2 from I and insists on a positive rest; when rounding ate
  // it the body simply does not turn.
  if (md.I > 0 && !(md.I - md.mass * b2Dot(md.center, md.center) > md.I * 1e-6f)) {
    if (!b->body->IsFixedRotation())
      Log::Warning("physics: '" + b->object->Path() + "': rotational inertia lost to rounding, the body will not turn");
    md.I = 0;
  }
  b->body->SetMassData(&md);
}

// SetType destroys the body's contacts, to be found again in the next step. With keepContacts_
// set, EndContact suspends the pairs, so scripts see no false Exit and Enter. SetType also
// recomputes the mass from fixtures of density 0, so ApplyMass must follow.
void PhysicsWorld::ChangeType(Rigidbody2D* rb, b2BodyType t) {
  PhysicsBody* b = rb->state_;
  if (!b || !b->body || b->body->GetType() == t) return;
  keepContacts_ = true;
  b->body->SetType(t);
  keepContacts_ = false;
  ApplyMass(rb);
  movableDirty_ = true;
  TouchBody(b);  // SetType wakes a body that moves
}

void PhysicsWorld::RehomeBelow(Object* o) {
  for (Collider2D* c : o->GetComponentsInChildren<Collider2D>(false))
    if (c->isActiveAndEnabled()) MarkDirty(c, true);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::MarkDirty(Collider2D* c, bool keepContacts) {
  c->world_ = this;
  if (!c->listed_) {
    c->listed_ = true;
    c->keepContacts_ = keepContacts;
    dirty_.emplace_back(c);
  } else {
    // Requests before one Flush merge into one rebuild, and a single request to drop the contacts
    // wins: true then false gives false.
    c->keepContacts_ = c->keepContacts_ && keepContacts;
  }
}

// Destroying a touching fixture makes Box2D call EndContact at once, so keepContacts_ is raised
// only around that loop: true suspends the pairs until the next delivery, false queues their Exit.
// A collider on its own static body takes that body down too; on a rigidbody the mass is summed
// again without it.
void PhysicsWorld::Detach(Collider2D* c, bool keepContacts) {
  PhysicsBody* h = c->home_;
  if (!h) return;
  if (h->body) {
    keepContacts_ = keepContacts;
    for (b2Fixture* f : c->fixtures_) h->body->DestroyFixture(f);
    keepContacts_ = false;
  }
  c->fixtures_.clear();
  std::erase(h->colliders, c);
  h->ownOnly = std::all_of(h->colliders.begin(), h->colliders.end(), [h](Collider2D* x) { return x->object() == h->object; });
  QueueBody(h);
  c->home_ = nullptr;
  if (c->own_) {
    if (c->own_->body) world_->DestroyBody(c->own_->body);
    RemoveFromBodies(c->own_.get());
    c->own_.reset();
  } else if (h->rb) {
    ApplyMass(h->rb);
  }
}

// Walks from the object itself upwards, so an inner Rigidbody2D shields its colliders from an
// outer one. A rigidbody without a live record is skipped and the search goes on above it.
static PhysicsBody* NearestBody(Object* o) {
  for (Transform* t = &o->transform(); t; t = t->parent()) {
    if (auto* rb = t->object()->GetComponent<Rigidbody2D>(); rb && rb->state())
      return rb->state();
  }
  return nullptr;
}

void PhysicsWorld::Attach(Collider2D* c) {
  if (c->home_ || !c->isActiveAndEnabled() || c->removed() || c->object()->destroying()) return;
  c->world_ = this;
  PhysicsBody* home = NearestBody(c->object());
  // With no rigidbody above, the collider gets a static body of its own. The stored pose and hash
  // match the transform as it is now, so the first sync does not take the body for moved.
  if (!home) {
    c->own_ = std::make_unique<PhysicsBody>();
    home = c->own_.get();
    home->object = c->object();
    home->serial = NextSerial();
    Transform& t = c->transform();
    home->pos = t.position().xy();
    home->rot = t.rotation();
    home->chain = ChainHash(t);
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position = SafePosition(home->pos, home->object);
    bd.angle = SafeAngle(home->rot, home->object) * kDeg2Rad;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(home);
    home->body = world_->CreateBody(&bd);
    bodies_.push_back(home);
    StartFollowing(home);
  }
  Collider2D::Mapping m = MappingFor(*c, home->object);
  std::vector<std::unique_ptr<b2Shape>> shapes;
  c->BuildShapes(m, shapes);
  if (c->LimitShapes(shapes))
    Log::Warning("physics: '" + c->object()->Path() + "': " + c->TypeName() + " clamped to " +
                 std::to_string(static_cast<int>(kMaxExtent)) + " m from its body");
  c->density_ = Limit(c->density_, 0, kMaxDensity, "density", c->object());
  PhysicsMaterial2D mat = c->SafeMaterial();
  for (auto& s : shapes) {
    b2FixtureDef fd;
    fd.shape = s.get();
    fd.density = 0;  // the mass comes from ApplyMass
    fd.friction = mat.friction;
    fd.restitution = mat.bounciness;
    fd.isSensor = c->isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixtures_.push_back(home->body->CreateFixture(&fd));
  }
  c->home_ = home;
  c->mapping_ = m;
  c->layer_ = c->object()->layer();
  c->chainVersion_ = ChainHash(c->transform());
  auto pos = std::lower_bound(home->colliders.begin(), home->colliders.end(), c,
                              [](Collider2D* a, Collider2D* b) { return a->serial_ < b->serial_; });
  home->colliders.insert(pos, c);
  home->ownOnly = home->ownOnly && c->object() == home->object;
  QueueBody(home);
  if (home->rb) ApplyMass(home->rb);
  // A sleeping body would not have its new contacts updated, so it is woken and listed for the
  // write-back.
  if (home->body->GetType() != b2_staticBody) {
    home->body->SetAwake(true);
    TouchBody(home);
  }
}

void PhysicsWorld::Flush() {
  // Box2D refuses changes during its step, callbacks included; the work then waits for the next
  // call.
  if (world_->IsLocked()) return;
  while (!dirty_.empty()) {
    // Moved out first, so a collider marked dirty during a rebuild lands in a fresh list and is
    // taken in the next round.
    auto list = std::move(dirty_);
    dirty_.clear();
    for (auto& r : list) {
      Collider2D* c = r.get();
      if (!c || !c->listed_) continue;
      c->listed_ = false;
      bool keep = c->keepContacts_;
      if (c->home_) Detach(c, keep);
      Attach(c);
    }
  }
  for (size_t i = 0; i < joints_.size();) {
    HingeJoint2D* j = joints_[i].get();
    // Joints that are gone or no longer wanted leave the list here. One that cannot be built yet
    // stays and is tried again at later calls.
    if (!j || !j->wanted_) {
      joints_.erase(joints_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!j->joint_) BuildJoint(j);
    ++i;
  }
}

// Chooses between nothing, a refilter and a rebuild. A new layer needs only a refilter. The
// collider's place is examined when its transform chain changed: on the body's own object the
// caller knows that from bodyMoved, on a child object the hash is compared here.
void PhysicsWorld::CheckCollider(PhysicsBody& b, Collider2D& c, bool bodyMoved) {
  int layer = c.object()->layer();
  if (layer != c.layer_) {
    c.layer_ = layer;
    Refilter(&c);
  }
  bool check = false;
  if (c.object() == b.object) {
    check = bodyMoved;
  } else {
    uint64_t h = ChainHash(c.transform());
    if (h != c.chainVersion_) {
      c.chainVersion_ = h;
      check = true;
    }
  }
  if (!check) return;
  // Did the collider change body (reparenting) or move/scale relative to it?
  PhysicsBody* nearest = NearestBody(c.object());
  // Three ways to be on the wrong body: another rigidbody is nearest now, none is left above, or a
  // collider with its own static body has come under a rigidbody. Changing body ends the contacts;
  // a move or scaling within the same body keeps them.
  if ((nearest && nearest != &b) || (!nearest && !c.own_) || (c.own_ && nearest)) {
    MarkDirty(&c, false);
    return;
  }
  Collider2D::Mapping m = MappingFor(c, b.object);
  // SameMapping tolerates rounding, so child colliders that merely travel with their body are not
  // rebuilt for noise in the last digits.
  if (!SameMapping(m, c.mapping_)) MarkDirty(&c, true);
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::MarkJoint(HingeJoint2D* j) {
  j->world_ = this;
  for (auto& r : joints_)
    if (r.get() == j) return;
  joints_.emplace_back(j);
}

void PhysicsWorld::DestroyJoint(HingeJoint2D* j) {
  if (j->joint_) {
    // Box2D wakes both bodies of a joint it destroys.
    TouchBody(BodyOf(j->joint_->GetBodyA()));
    TouchBody(BodyOf(j->joint_->GetBodyB()));
    j->joint_->GetUserData().pointer = 0;
    world_->DestroyJoint(j->joint_);
    j->joint_ = nullptr;
  }
}

// Box2D calls this for a joint that dies with one of its bodies. Only the handle is cleared;
// wanted_ stays as it was, so a joint still wanted is built again once both bodies exist.
void PhysicsWorld::SayGoodbye(b2Joint* joint) {
  TouchBody(BodyOf(joint->GetBodyA()));
  TouchBody(BodyOf(joint->GetBodyB()));
  if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) h->joint_ = nullptr;
}

void PhysicsWorld::BuildJoint(HingeJoint2D* j) {
  if (j->joint_ || !j->wanted_ || world_->IsLocked()) return;
  Rigidbody2D* own = j->GetComponent<Rigidbody2D>();
  if (!own || !own->state_ || !own->state_->body) return;
  Rigidbody2D* con = j->connectedBody_.get();
  if (!con && j->connectedBody_.raw()) return;  // the connected body was destroyed: the joint is broken
  if (con && (!con->state_ || !con->state_->body)) return;  // waits for the other body
  if (con == own) return;
  Transform& ot = own->transform();
  Vec2 worldAnchor = ot.TransformPoint(j->anchor_);
  Vec2 conPos{}, conScale{1, 1};
  float conRot = 0;
  if (con) {
    Transform& ct = con->transform();
    conPos = ct.position().xy();
    conRot = ct.rotation();
    conScale = ct.lossyScale();
  }
  // The connected anchor is stored in the other body's unscaled units. With that body unrotated at
  // (2, 0), scale 2 and a world anchor of (4, 0), the offset (2, 0) is stored as (1, 0), and
  // anchorA multiplies it back. A scale of 0 cannot be divided by and stores 0.
  if (j->autoConfigure_) {
    if (con) {
      Vec2 l = engine::Rotate(worldAnchor - conPos, -conRot);
      j->connectedAnchor_ = {conScale.x != 0 ? l.x / conScale.x : 0.f, conScale.y != 0 ? l.y / conScale.y : 0.f};
    } else {
      j->connectedAnchor_ = worldAnchor;
    }
  }
  Vec2 ownPos = ot.position().xy();
  float ownRot = ot.rotation();
  b2RevoluteJointDef jd;
  jd.bodyA = con ? con->state_->body : ground_;
  jd.bodyB = own->state_->body;
  Vec2 anchorA = con ? Vec2{j->connectedAnchor_.x * conScale.x, j->connectedAnchor_.y * conScale.y} : j->connectedAnchor_;
  bool far = false;
  // The ground body sits at the origin unrotated, so its anchor is a world point.
  jd.localAnchorA = B(LimitVec(anchorA, con ? kMaxExtent : kMaxCoordinate, far));
  jd.localAnchorB = B(LimitVec(engine::Rotate(worldAnchor - ownPos, -ownRot), kMaxExtent, far));
  if (far) Log::Warning("physics: '" + j->object()->Path() + "': HingeJoint2D anchor clamped to " +
                        std::to_string(static_cast<int>(kMaxExtent)) + " m from its body");
  // The angle between the bodies at this moment becomes the joint's zero, so the limits count from
  // the pose in which it is built.
  jd.referenceAngle = SafeAngle(ownRot - conRot, j->object()) * kDeg2Rad;
  jd.collideConnected = j->enableCollision_;
  jd.enableLimit = j->useLimits_;
  JointAngleLimits2D lim = j->SafeLimits();
  jd.lowerAngle = lim.min * kDeg2Rad;
  jd.upperAngle = lim.max * kDeg2Rad;
  jd.enableMotor = j->useMotor_;
  JointMotor2D motor = j->SafeMotor();
  jd.motorSpeed = motor.motorSpeed * kDeg2Rad;
  jd.maxMotorTorque = motor.maxMotorTorque;
  jd.userData.pointer = reinterpret_cast<uintptr_t>(j);
  j->joint_ = static_cast<b2RevoluteJoint*>(world_->CreateJoint(&jd));
}

// ---------------------------------------------------------------- the step

namespace {
struct WakeCallback : b2QueryCallback {
  PhysicsWorld* world = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    if (f->GetBody()->GetType() != b2_staticBody) {
      f->GetBody()->SetAwake(true);
      world->TouchBody(BodyOf(f->GetBody()));
    }
    return true;
  }
};
}  // namespace

void PhysicsWorld::WakeAround(b2Body* body) {
  // Box2D only updates contacts that have an awake body: a teleported static body (a
  // trigger zone moved by a script) wakes what it left and what it now overlaps.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    e->other->SetAwake(true);
    TouchBody(BodyOf(e->other));
  }
  WakeCallback cb;
  cb.world = this;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
    world_->QueryAABB(&cb, box);
  }
}

void PhysicsWorld::SyncBeforeStep(float dt) {
  // The bodies that can have changed, in creation order: the queued ones and those looked
  // at every step. Any other body would find nothing to do below.
  visit_.clear();
  for (PhysicsBody* b : everyStepBodies_) {
    // seen marks a body as collected for this step, so one found in both lists is visited once.
    b->seen = step_;
    visit_.push_back(b);
  }
  for (PhysicsBody* b : queuedBodies_) {
    b->queued = false;
    if (b->seen != step_) {
      b->seen = step_;
      visit_.push_back(b);
    }
  }
  queuedBodies_.clear();
  std::sort(visit_.begin(), visit_.end(), [](PhysicsBody* a, PhysicsBody* b) { return a->serial < b->serial; });
  visits_.before = visit_.size();
  bool everyStepChanged = false;
  for (PhysicsBody* b : visit_) {
    const bool every = NeedsEveryStep(*b);
    if (every != b->everyStep) {
      b->everyStep = every;
      everyStepChanged = true;
      if (every) everyStepBodies_.push_back(b);
    }
    b2Body* body = b->body;
    if (!body->IsEnabled()) {
      QueueBody(b);  // a change made while it is out of the world waits for its return
      continue;
    }
    Transform& t = b->object->transform();
    uint64_t h = ChainHash(t);
    bool moved = false;
    // A changed hash says only that something in the chain changed. A new scale leaves position
    // and rotation equal; then the body is not teleported and only its colliders are checked.
    if (h != b->chain) {
      b->chain = h;
      moved = true;
      Vec2 p = t.position().xy();
      float r = t.rotation();
      if (p != b->pos || r != b->rot) {
        b->pos = p;
        b->rot = r;
        b->held = p;
        body->SetTransform(SafePosition(p, b->object), SafeAngle(r, b->object) * kDeg2Rad);
        if (body->GetType() != b2_staticBody) {
          body->SetAwake(true);
          TouchBody(b);
        } else {
          WakeAround(body);
        }
      }
    }
    // Colliders: layer changes, and shape changes when something up the chain moved.
    // The common case (a collider on the body's own object, nothing changed) is inline.
    int layer = b->object->layer();
    if (moved || !b->ownOnly || layer != b->layer) {
      b->layer = layer;
      for (Collider2D* c : b->colliders) {
        if (c->object() == b->object && !moved && c->layer_ == layer) continue;
        CheckCollider(*b, *c, moved);
      }
    }
    if (b->freeze || b->hasMoveTarget || b->hasRotTarget) {
      TouchBody(b);
      if (b->hasMoveTarget || b->hasRotTarget) {
        b->savedVelocity = body->GetLinearVelocity();
        b->savedAngular = body->GetAngularVelocity();
        b->restoreVelocity = true;
        // The move is made by velocity, so the solver can stop it at obstacles: from x = 1 to 1.1
        // with dt = 0.02 takes 5 m/s. The body's own velocity is saved above and put back after
        // the step.
        if (b->hasMoveTarget) body->SetLinearVelocity(B((b->moveTarget - b->pos) / dt));
        if (b->hasRotTarget) body->SetAngularVelocity((b->rotTarget - b->rot) * kDeg2Rad / dt);
        b->hasMoveTarget = b->hasRotTarget = false;
        body->SetAwake(true);
      }
      // Comes after the move target, so a frozen axis overrides it.
      if (int cons = b->freeze) {
        b2Vec2 v = body->GetLinearVelocity();
        if (cons & FreezePositionX) v.x = 0;
        if (cons & FreezePositionY) v.y = 0;
        body->SetLinearVelocity(v);
      }
    }
  }
  if (everyStepChanged) std::erase_if(everyStepBodies_, [](PhysicsBody* b) { return !b->everyStep; });
  Flush();  // rebuilds asked for by the checks above
}

void PhysicsWorld::SyncAfterStep() {
  // What the step woke joined the island of an awake body: it touches one, or is jointed to
  // one, through bodies that are awake too. Nothing is left to find when every body that
  // can move is listed already.
  if (movableDirty_) {
    movableDirty_ = false;
    movableBodies_ = static_cast<size_t>(std::count_if(bodies_.begin(), bodies_.end(), [](PhysicsBody* b) {
      return b->body && b->body->GetType() != b2_staticBody;
    }));
  }
  size_t listedAwake = 0;
  for (PhysicsBody* b : awakeBodies_) listedAwake += b->body->IsAwake() && b->body->IsEnabled();
  if (listedAwake < movableBodies_) {
    // Walks by index because TouchBody appends to this very vector. A body found here is then
    // searched in turn, until the awake island is listed.
    for (size_t i = 0; i < awakeBodies_.size(); ++i) {
      b2Body* body = awakeBodies_[i]->body;
      if (!body->IsAwake()) continue;
      for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->contact->IsTouching() && e->other->IsAwake()) TouchBody(BodyOf(e->other));
      for (b2JointEdge* e = body->GetJointList(); e; e = e->next)
        if (e->other->IsAwake()) TouchBody(BodyOf(e->other));
    }
  }
  // In creation order, as a walk over every body would write them. The list kept from the
  // last step is in order already: only what joined it since is sorted in.
  auto bySerial = [](PhysicsBody* a, PhysicsBody* b) { return a->serial < b->serial; };
  // With serials 2 5 9 kept from before and 7 3 joined, the tail is sorted to 3 7 and merged to 2
  // 3 5 7 9.
  const auto joined = awakeBodies_.begin() + static_cast<std::ptrdiff_t>(std::min(awakeSorted_, awakeBodies_.size()));
  std::sort(joined, awakeBodies_.end(), bySerial);
  std::inplace_merge(awakeBodies_.begin(), joined, awakeBodies_.end(), bySerial);
  visits_.after = awakeBodies_.size();
  writingBack_ = true;
  for (size_t i = 0; i < awakeBodies_.size(); ++i) {
    PhysicsBody* b = awakeBodies_[i];
    b2Body* body = b->body;
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
    // A sleeping body is passed over unless a velocity borrowed for a move target has yet to be
    // given back.
    if (!body->IsAwake() && !b->restoreVelocity) continue;
    b2Vec2 p = body->GetPosition();
    float a = body->GetAngle();
    if (b->rb) {
      if (int cons = b->freeze) {
        b2Vec2 v = body->GetLinearVelocity();
        bool fix = false;
        if (cons & FreezePositionX) { v.x = 0; if (p.x != b->held.x) { p.x = b->held.x; fix = true; } }
        if (cons & FreezePositionY) { v.y = 0; if (p.y != b->held.y) { p.y = b->held.y; fix = true; } }
        // The solver's position correction can shift a body without any velocity, so a frozen axis
        // is put back as well as stopped.
        if (fix) body->SetTransform(p, a);
        body->SetLinearVelocity(v);
      }
      if (b->restoreVelocity) {
        b->restoreVelocity = false;
        body->SetLinearVelocity(b->savedVelocity);
        body->SetAngularVelocity(b->savedAngular);
      }
    }
    Vec2 np = V(p);
    float nr = a * kRad2Deg;
    if (np == b->pos && nr == b->rot) continue;
    Transform& t = b->object->transform();
    if (!t.parent()) {
      t.SetLocalPosition(Vec3(np, t.localPosition().z));
      t.SetLocalRotation(nr);
      b->pos = np;
      b->rot = nr;
    } else {
      t.SetRotation(nr);
      t.SetPosition(Vec3(np, t.position().z));
      // Read back, not copied: going through the parent rounds, and SyncBeforeStep compares the
      // transform with these fields exactly. A difference would count as an outside move and
      // teleport the body.
      b->pos = t.position().xy();
      b->rot = t.rotation();
    }
    // Our own write changed the hash; storing the new one keeps the next step from taking it for
    // an outside move.
    b->chain = ChainHash(t);
  }
  writingBack_ = false;
  // Those asleep (or out of the world) now stay off the list until something wakes them.
  std::erase_if(awakeBodies_, [](PhysicsBody* b) {
    const bool keep = b->body->GetType() != b2_staticBody && b->body->IsEnabled() && b->body->IsAwake();
    if (!keep) b->mayBeAwake = false;
    return !keep;
  });
  awakeSorted_ = awakeBodies_.size();
}

// Rebuilds come first so the step sees current shapes. The new step number makes the last step's
// impulse slots stale without clearing them. Transforms go in before the solver and come out after
// it, and callbacks run last, when poses are written back and the Box2D world is unlocked.
void PhysicsWorld::FixedStep(float dt) {
  Flush();
  ++step_;
  impulseCount_ = 0;
  SyncBeforeStep(dt);
  for (auto& r : joints_)
    if (HingeJoint2D* j = r.get(); j && j->wanted_ && !j->joint_) BuildJoint(j);
  // Events queued before this point, such as Exits from shapes destroyed between steps, keep their
  // order; Deliver sorts only those that follow.
  stepEventsBegin_ = events_.size();
  world_->Step(dt, velocityIterations, positionIterations);
  SyncAfterStep();
  Deliver();
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::BeginContact(b2Contact* ct) {
  b2Fixture* fa = ct->GetFixtureA();
  b2Fixture* fb = ct->GetFixtureB();
  TouchBody(BodyOf(fa->GetBody()));
  TouchBody(BodyOf(fb->GetBody()));
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  PairKey key = KeyOf(a, b);
  // The search also gives the place to insert a new pair, which keeps pairs_ sorted. Colliders
  // with three fixtures and one can hold three contacts, yet cause one Enter, because only the
  // first contact gets past the wasEmpty test.
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& q, const PairKey& k) { return q.key < k; });
  if (it == pairs_.end() || it->key != key) {
    it = pairs_.insert(it, Pair{});
    bool aLow = a->serial_ < b->serial_;
    it->key = key;
    it->lo.Reset(aLow ? a : b);
    it->hi.Reset(aLow ? b : a);
  }
  Pair& p = *it;
  bool aLow = a == p.lo.raw();
  p.loBody = (aLow ? fa : fb)->GetBody();
  p.hiBody = (aLow ? fb : fa)->GetBody();
  bool wasEmpty = p.contacts.empty();
  p.contacts.push_back(ct);
  if (!wasEmpty) return;
  if (p.suspended) {  // a rebuilt shape found its partner again
    p.suspended = false;
    --suspendedCount_;
    return;
  }
  if (p.dead) {
    p.dead = false;
    --deadCount_;
  }
  p.trigger = fa->IsSensor() || fb->IsSensor();
  // Marks the pair so that Deliver sends no Stay in the step of its Enter.
  p.enteredStep = step_;
  p.relVel = V(p.hiBody->GetLinearVelocity()) - V(p.loBody->GetLinearVelocity());
  events_.push_back(Event{EventKind::Enter, p.trigger, false, key, p.lo, p.hi, p.relVel});
}

// Called inside the step and also at once when a touching fixture is destroyed. An Exit is queued
// when the pair's last contact goes, unless keepContacts_ is set: then the pair is suspended, and
// BeginContact revives it silently or Deliver turns it into an Exit. A dead pair stays in pairs_
// until Deliver erases it.
void PhysicsWorld::EndContact(b2Contact* ct) {
  // Box2D wakes both bodies of a touching contact it destroys.
  TouchBody(BodyOf(ct->GetFixtureA()->GetBody()));
  TouchBody(BodyOf(ct->GetFixtureB()->GetBody()));
  Collider2D* a = ColliderOf(ct->GetFixtureA());
  Collider2D* b = ColliderOf(ct->GetFixtureB());
  Pair* pp = FindPair(KeyOf(a, b));
  if (!pp) return;
  Pair& p = *pp;
  std::erase(p.contacts, ct);
  if (!p.contacts.empty()) return;
  if (keepContacts_ && !p.dead) {
    if (!p.suspended) ++suspendedCount_;
    p.suspended = true;
    return;
  }
  if (p.dead) return;
  p.dead = true;
  ++deadCount_;
  if (p.suspended) --suspendedCount_;
  p.suspended = false;
  events_.push_back(Event{EventKind::Exit, p.trigger, false, p.key, p.lo, p.hi, {}});
}

// Adds up the impulses of each contact in an open-addressing table keyed by the contact's address.
// Box2D may report a contact again in a step when it handles continuous collision, hence the sums.
// A slot counts as empty when its stamp is not the current step.
void PhysicsWorld::PostSolve(b2Contact* ct, const b2ContactImpulse* imp) {
  // Grows at half full, 512 of 1024 slots, so a probe meets an empty slot and ends. Only this
  // step's entries are carried over, hashed anew for the larger mask.
  if (impulseCount_ * 2 >= impulses_.size()) {
    std::vector<ImpulseSlot> old(impulses_.size() * 2);
    old.swap(impulses_);
    impulseCount_ = 0;
    for (auto& s : old)
      if (s.stamp == step_ && s.contact) {
        size_t mask = impulses_.size() - 1;
        size_t i = (reinterpret_cast<uintptr_t>(s.contact) >> 4) * 0x9E3779B97F4A7C15ull & mask;
        while (impulses_[i].stamp == step_) i = (i + 1) & mask;
        impulses_[i] = s;
        ++impulseCount_;
      }
  }
  size_t mask = impulses_.size() - 1;
  size_t i = ((reinterpret_cast<uintptr_t>(ct) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
  while (impulses_[i].stamp == step_ && impulses_[i].contact != ct) i = (i + 1) & mask;
  ImpulseSlot& s = impulses_[i];
  if (s.stamp != step_) {
    s.contact = ct;
    s.stamp = step_;
    for (int k = 0; k < b2_maxManifoldPoints; ++k) s.normal[k] = s.tangent[k] = 0;
    ++impulseCount_;
  }
  for (int k = 0; k < imp->count && k < b2_maxManifoldPoints; ++k) {
    s.normal[k] += imp->normalImpulses[k];
    s.tangent[k] += imp->tangentImpulses[k];
  }
}

// Probes like PostSolve and can stop at the first stale slot, since entries are not removed within
// a step. Null means the contact was not solved in this step; BuildCollision then uses the
// manifold's impulses.
const PhysicsWorld::ImpulseSlot* PhysicsWorld::FindImpulse(const b2Contact* ct) const {
  size_t mask = impulses_.size() - 1;
  size_t i = ((reinterpret_cast<uintptr_t>(ct) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
  while (impulses_[i].stamp == step_) {
    if (impulses_[i].contact == ct) return &impulses_[i];
    i = (i + 1) & mask;
  }
  return nullptr;
}

PhysicsWorld::Pair* PhysicsWorld::FindPair(const PairKey& k) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), k, [](const Pair& q, const PairKey& key) { return q.key < key; });
  return it != pairs_.end() && it->key == k ? &*it : nullptr;
}
const PhysicsWorld::Pair* PhysicsWorld::FindPair(const PairKey& k) const {
  return const_cast<PhysicsWorld*>(this)->FindPair(k);
}

size_t PhysicsWorld::touchingPairCount() const {
  size_t n = 0;
  for (auto& p : pairs_)
    if (!p.contacts.empty()) ++n;
  return n;
}

bool PhysicsWorld::PairTouching(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b || a == b) return false;
  const Pair* p = FindPair(KeyOf(a, b));
  return p && !p->contacts.empty();
}

// ---------------------------------------------------------------- delivery

namespace {
enum Kind { kTriggerEnter, kTriggerStay, kTriggerExit, kCollisionEnter, kCollisionStay, kCollisionExit };

bool Dying(const Collider2D* c) { return !c || c->removed() || c->object()->destroying(); }

// Compares exact types, so a class derived from one of these still receives callbacks.
bool IsPhysicsComponent(Component* c) {
  const std::type_info& t = typeid(*c);
  return t == typeid(Rigidbody2D) || t == typeid(CircleCollider2D) || t == typeid(BoxCollider2D) ||
         t == typeid(PolygonCollider2D) || t == typeid(EdgeCollider2D) || t == typeid(HingeJoint2D);
}

}  // namespace

// Fills the record from self's point of view: collider and rigidbody are the other side,
// otherCollider and otherRigidbody our own. out is pooled, so old contacts are cleared first; an
// Exit passes no pair and leaves the list empty.
void PhysicsWorld::BuildCollision(Collision2D& out, Collider2D* self, Collider2D* other, const Pair* pair, Vec2 relVel) {
  out.collider = other;
  out.otherCollider = self;
  out.rigidbody = other->attachedRigidbody();
  out.otherRigidbody = self->attachedRigidbody();
  out.relativeVelocity = relVel;
  out.contacts.clear();
  if (!pair) return;
  for (b2Contact* ct : pair->contacts) {
    if (!ct->IsTouching()) continue;
    const b2Manifold* m = ct->GetManifold();
    b2WorldManifold wm;
    ct->GetWorldManifold(&wm);
    bool selfIsA = ColliderOf(ct->GetFixtureA()) == self;
    // Box2D's normal points from fixture A to B; here it must point towards self. For a box A
    // lying on a floor B, (0, -1) becomes (0, 1) for the box.
    Vec2 n = selfIsA ? -V(wm.normal) : V(wm.normal);
    const ImpulseSlot* s = FindImpulse(ct);
    for (int i = 0; i < m->pointCount; ++i) {
      ContactPoint2D cp;
      cp.point = V(wm.points[i]);
      cp.normal = n;
      cp.normalImpulse = s ? s->normal[i] : m->points[i].normalImpulse;
      cp.tangentImpulse = s ? s->tangent[i] : m->points[i].tangentImpulse;
      out.contacts.push_back(cp);
    }
  }
}

// Calls the components on the collider's object, then those on its rigidbody's object if that is
// another one. A callback may destroy colliders, which sends Exits through here again; depth_
// gives each nested call its own buffers, so the outer list is not overwritten.
void PhysicsWorld::DeliverSide(int kind, Collider2D* self, Collider2D* other, const Pair* pair, Vec2 relVel) {
  if (depth_ >= static_cast<int>(receiverPool_.size())) {
    receiverPool_.resize(depth_ + 1);
    tokenPool_.resize(depth_ + 1);
    collisionPool_.resize(depth_ + 1);
  }
  int d = depth_;
  auto& recv = receiverPool_[d];
  recv.clear();
  auto collect = [&](Object* o) {
    if (!o || o->destroying()) return;
    for (auto& u : o->components()) {
      Component* c = u.get();
      if (!c->awakened() || c->removed() || IsPhysicsComponent(c)) continue;
      recv.push_back(c);
    }
  };
  Object* so = self->object();
  collect(so);
  Object* bo = nullptr;
  // An Exit can reach a collider already detached; its rigidbody is then looked up through the
  // parents.
  if (PhysicsBody* h = self->home()) bo = h->rb ? h->object : nullptr;
  else if (Rigidbody2D* rb = self->GetComponentInParent<Rigidbody2D>()) bo = rb->object();
  if (bo && bo != so) collect(bo);
  if (recv.empty()) return;
  ++depth_;
  Collision2D* col = nullptr;
  if (kind >= kCollisionEnter) {
    col = &collisionPool_[d];
    BuildCollision(*col, self, other, pair, relVel);
  }
  // Hold life tokens: a callback may destroy any of the receivers.
  auto& tokens = tokenPool_[d];
  tokens.clear();
  for (Component* c : recv) tokens.push_back(c->LifeToken());
  Ref<Collider2D> selfRef(self), otherRef(other);
  for (size_t i = 0; i < tokens.size(); ++i) {
    // The token is tested before the receiver's pointer is touched. Once either collider is gone
    // the remaining receivers are not called.
    if (!*tokens[i] || !selfRef || !otherRef) continue;
    Component* c = receiverPool_[d][i];
    if (c->removed() || c->object()->destroying()) continue;
    try {
      switch (kind) {
        case kTriggerEnter: c->OnTriggerEnter2D(other); break;
        case kTriggerStay: c->OnTriggerStay2D(other); break;
        case kTriggerExit: c->OnTriggerExit2D(other); break;
        case kCollisionEnter: c->OnCollisionEnter2D(*col); break;
        case kCollisionStay: c->OnCollisionStay2D(*col); break;
        case kCollisionExit: c->OnCollisionExit2D(*col); break;
      }
    } catch (const std::exception& e) {
      Log::Error(std::string("contact callback of ") + c->TypeName() + " on " + c->object()->name() + " failed: " + e.what());
    } catch (...) {
      Log::Error(std::string("contact callback of ") + c->TypeName() + " on " + c->object()->name() + " failed");
    }
  }
  --depth_;
}

// Tells both colliders, lo first, and reads the references again in between because the first
// side's callbacks may destroy either. Callers pass a copy of the event, since callbacks can make
// events_ grow and move.
void PhysicsWorld::DeliverEvent(const Event& e) {
  Collider2D* lo = e.lo.get();
  Collider2D* hi = e.hi.get();
  if (!lo || !hi) return;
  const Pair* p = FindPair(e.key);
  int kind = e.kind == EventKind::Enter ? (e.trigger ? kTriggerEnter : kCollisionEnter)
                                        : (e.trigger ? kTriggerExit : kCollisionExit);
  const Pair* cp = e.kind == EventKind::Enter ? p : nullptr;
  // relVel is hi's velocity minus lo's: "other minus ours" for the lo side.
  DeliverSide(kind, lo, hi, cp, e.relVel);
  if ((lo = e.lo.get()) && (hi = e.hi.get())) DeliverSide(kind, hi, lo, cp, -e.relVel);
}

// Suspended pairs that found no partner become Exits, then Enters and Exits go out, then Stay for
// pairs that began in an earlier step, then whatever the Stay callbacks caused. Dead pairs are
// erased last, so references into pairs_ hold during the callbacks.
void PhysicsWorld::Deliver() {
  delivering_ = true;
  if (suspendedCount_ > 0) {
    for (auto& p : pairs_) {
      if (!p.suspended) continue;
      p.suspended = false;
      if (p.contacts.empty() && !p.dead) {
        p.dead = true;
        ++deadCount_;
        events_.push_back(Event{EventKind::Exit, p.trigger, false, p.key, p.lo, p.hi, {}});
      }
    }
    suspendedCount_ = 0;
  }
  // Sorting by serials makes the callback order independent of Box2D's contact order, and the
  // stable sort keeps the Exit and Enter of one pair as they happened.
  if (stepEventsBegin_ < events_.size())
    std::stable_sort(events_.begin() + static_cast<std::ptrdiff_t>(stepEventsBegin_), events_.end(),
                     [](const Event& a, const Event& b) { return a.key < b.key; });
  auto drain = [&] {
    // By index with the size read anew, because callbacks append events. done is set before the
    // call, so a nested FlushDyingExits does not deliver the same event.
    for (size_t i = 0; i < events_.size(); ++i) {
      if (events_[i].done) continue;
      events_[i].done = true;
      Event e = events_[i];
      DeliverEvent(e);
    }
    events_.clear();
  };
  drain();
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    if (p.dead || p.contacts.empty() || p.enteredStep == step_) continue;
    if (!p.loBody->IsAwake() && !p.hiBody->IsAwake()) continue;  // sleeping pairs get no Stay
    Collider2D* lo = p.lo.get();
    Collider2D* hi = p.hi.get();
    if (!lo || !hi) continue;
    int kind = p.trigger ? kTriggerStay : kCollisionStay;
    Vec2 rel{};
    if (kind == kCollisionStay) rel = V(p.hiBody->GetLinearVelocity()) - V(p.loBody->GetLinearVelocity());
    DeliverSide(kind, lo, hi, &p, rel);
    // The first side's callback may have ended the pair; the other side then gets no Stay.
    if (p.dead || !(lo = p.lo.get()) || !(hi = p.hi.get())) continue;
    DeliverSide(kind, hi, lo, &p, -rel);
  }
  drain();
  if (deadCount_ > 0) {
    std::erase_if(pairs_, [](const Pair& p) { return p.dead && p.contacts.empty(); });
    deadCount_ = 0;
  }
  stepEventsBegin_ = 0;
  delivering_ = false;
}

// Delivers the Exits of colliders about to go while their pointers still work; later DeliverEvent
// would find null and drop them. Suspended pairs with a dying side end now instead of waiting for
// a rebuild. An Enter still waiting for such a collider is marked done without being sent.
void PhysicsWorld::FlushDyingExits() {
  for (size_t i = 0; suspendedCount_ > 0 && i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    if (!p.suspended || !p.contacts.empty()) continue;
    if (!Dying(p.lo.get()) && !Dying(p.hi.get())) continue;
    p.suspended = false;
    --suspendedCount_;
    if (!p.dead) {
      p.dead = true;
      ++deadCount_;
      events_.push_back(Event{EventKind::Exit, p.trigger, false, p.key, p.lo, p.hi, {}});
    }
  }
  for (size_t i = 0; i < events_.size(); ++i) {
    if (events_[i].done) continue;
    Collider2D* lo = events_[i].lo.get();
    Collider2D* hi = events_[i].hi.get();
    if (lo && hi && !Dying(lo) && !Dying(hi)) continue;
    events_[i].done = true;
    Event e = events_[i];
    // Outside a frame (the engine shutting down) nobody is told.
    if (e.kind == EventKind::Exit && engine().inFrame()) DeliverEvent(e);
  }
  // While Deliver goes through events_ by index nothing may shift, so finished entries are left
  // for it to clear.
  if (!delivering_) {
    std::erase_if(events_, [](const Event& e) { return e.done; });
    if (stepEventsBegin_ > events_.size()) stepEventsBegin_ = events_.size();
  }
}

// Has to run while the component is still whole, as the casts and the Exit callbacks use it.
// Clearing listed_ keeps Flush from attaching the collider again, and clearing wanted_ lets Flush
// drop the joint.
void PhysicsWorld::ComponentDestroyed(Component* c) {
  if (auto* col = dynamic_cast<Collider2D*>(c)) {
    if (col->world_ == this) {
      col->listed_ = false;
      if (col->home_) Detach(col, false);
      FlushDyingExits();
    }
  } else if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) {
    if (rb->state_) RemoveBody(rb);
  } else if (auto* j = dynamic_cast<HingeJoint2D*>(c)) {
    j->wanted_ = false;
    DestroyJoint(j);
  }
}

// ---------------------------------------------------------------- queries

namespace {
struct RayCollector : b2RayCastCallback {
  uint32_t mask;
  bool triggers;
  bool all;
  std::vector<RaycastHit2D>* hits;
  RaycastHit2D best;
  uint64_t bestSerial = 0;
  // The return value steers Box2D: -1 skips the fixture, 1 goes on with the full ray, and a
  // fraction cuts the ray there. Equal fractions are settled by the lower serial, not by the order
  // of the reports.
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!((mask >> c->object()->layer()) & 1u)) return -1;
    if (f->IsSensor() && !triggers) return -1;
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.point = V(point);
    h.normal = V(normal);
    h.fraction = fraction;
    if (all) {
      hits->push_back(h);
      return 1;
    }
    if (!best.collider || fraction < best.fraction || (fraction == best.fraction && c->serial() < bestSerial)) {
      best = h;
      bestSerial = c->serial();
    }
    return fraction;
  }
};

struct FixtureCollector : b2QueryCallback {
  std::vector<b2Fixture*>* out;
  bool ReportFixture(b2Fixture* f) override {
    out->push_back(f);
    return true;
  }
};

// Box2D asserts on a ray whose ends round to the same point (a far origin and a short
// distance) and cannot walk its tree with non-finite ends.
bool RayUsable(Vec2 a, Vec2 b) {
  // At x = 1e7 neighbouring floats are 1 apart, so a ray of 0.1 along x ends where it starts and
  // is refused.
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) &&
         (b - a).SqrLength() > 0;
}

// A collider with several fixtures is found several times; sorting puts its entries side by side,
// which unique needs.
void SortUnique(std::vector<Collider2D*>& v) {
  std::sort(v.begin(), v.end(), [](Collider2D* a, Collider2D* b) { return a->serial() < b->serial(); });
  v.erase(std::unique(v.begin(), v.end()), v.end());
}
}  // namespace

// Flush brings rebuilt colliders into the tree, but a body whose transform moved since the last
// step is still found at its old place. A direction shorter than 1e-6 or a distance that is not
// positive gives an empty hit; an infinite one becomes 1e5. The hit distance is the fraction times
// the ray length: 0.25 of 10 gives 2.5.
RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 dir, float distance, uint32_t mask, bool hitTriggers) {
  Flush();
  if (dir.SqrLength() < 1e-12f || !(distance > 0)) return {};
  float dist = std::isfinite(distance) ? distance : 1e5f;
  Vec2 d = dir.Normalized();
  RayCollector cb;
  cb.mask = mask;
  cb.triggers = hitTriggers;
  cb.all = false;
  if (!RayUsable(origin, origin + d * dist)) return {};
  world_->RayCast(&cb, B(origin), B(origin + d * dist));
  if (cb.best.collider) cb.best.distance = cb.best.fraction * dist;
  return cb.best;
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 dir, float distance, uint32_t mask, bool hitTriggers) {
  Flush();
  std::vector<RaycastHit2D> hits;
  if (dir.SqrLength() < 1e-12f || !(distance > 0)) return hits;
  float dist = std::isfinite(distance) ? distance : 1e5f;
  Vec2 d = dir.Normalized();
  RayCollector cb;
  cb.mask = mask;
  cb.triggers = hitTriggers;
  cb.all = true;
  cb.hits = &hits;
  if (!RayUsable(origin, origin + d * dist)) return hits;
  world_->RayCast(&cb, B(origin), B(origin + d * dist));
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->serial() < b.collider->serial();
  });
  // One hit per collider (its nearest piece).
  std::vector<RaycastHit2D> out;
  // The hits are sorted by now, so the first one of a collider is its nearest.
  for (auto& h : hits) {
    bool seen = false;
    for (auto& o : out) seen = seen || o.collider == h.collider;
    if (!seen) {
      h.distance = h.fraction * dist;
      out.push_back(h);
    }
  }
  return out;
}

// The tree query returns fixtures whose stored boxes meet the shape's box, and b2TestOverlap then
// decides exactly. firstOnly keeps the collider with the lowest serial, not the nearest, so the
// full search runs either way.
void PhysicsWorld::OverlapShape(const b2Shape& shape, const b2Transform& xf, uint32_t mask, bool hitTriggers,
                                bool firstOnly, std::vector<Collider2D*>& out) {
  Flush();
  out.clear();
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  std::vector<b2Fixture*> found;
  FixtureCollector cb;
  cb.out = &found;
  world_->QueryAABB(&cb, box);
  for (b2Fixture* f : found) {
    Collider2D* c = ColliderOf(f);
    if (!((mask >> c->object()->layer()) & 1u)) continue;
    if (f->IsSensor() && !hitTriggers) continue;
    if (b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out.push_back(c);
  }
  SortUnique(out);
  if (firstOnly && out.size() > 1) out.resize(1);
}

void PhysicsWorld::OverlapPoint(Vec2 p, uint32_t mask, bool hitTriggers, bool firstOnly, std::vector<Collider2D*>& out) {
  Flush();
  out.clear();
  b2AABB box;
  // A tiny box finds the candidates and TestPoint decides. Box2D answers false for edge shapes,
  // which have no inside, so they are not found here.
  box.lowerBound = B(p - Vec2{1e-4f, 1e-4f});
  box.upperBound = B(p + Vec2{1e-4f, 1e-4f});
  std::vector<b2Fixture*> found;
  FixtureCollector cb;
  cb.out = &found;
  world_->QueryAABB(&cb, box);
  for (b2Fixture* f : found) {
    Collider2D* c = ColliderOf(f);
    if (!((mask >> c->object()->layer()) & 1u)) continue;
    if (f->IsSensor() && !hitTriggers) continue;
    if (f->TestPoint(B(p))) out.push_back(c);
  }
  SortUnique(out);
  if (firstOnly && out.size() > 1) out.resize(1);
}

// Sweeps each fixture of the collider along dir and returns the hits nearest first, one for each
// other collider. Triggers, fixtures of the same body and pairs ruled out by ShouldCollide are
// passed over. An infinite distance is cut to 1e4, and a collider without a body or fixtures gives
// 0.
int PhysicsWorld::Cast(const Collider2D& c, Vec2 dir, float distance, std::vector<RaycastHit2D>& hits) {
  Flush();
  hits.clear();
  PhysicsBody* home = c.home_;
  if (!home || c.fixtures_.empty() || dir.SqrLength() < 1e-12f || !(distance > 0)) return 0;
  float dist = std::isfinite(distance) ? distance : 1e4f;
  Vec2 d = dir.Normalized();
  b2Vec2 trans = B(d * dist);
  // Cast from where the object is now (a script may have moved it since the last step).
  Transform& ht = home->object->transform();
  b2Transform xfB(B(ht.position().xy()), b2Rot(ht.rotation() * kDeg2Rad));
  std::vector<b2Fixture*> found;
  FixtureCollector cb;
  cb.out = &found;
  for (b2Fixture* fb : c.fixtures_) {
    const b2Shape* sb = fb->GetShape();
    b2AABB box;
    sb->ComputeAABB(&box, xfB, 0);
    b2AABB swept = box;
    // Covers start and end: a box from (0, 0) to (1, 1) swept by (3, -1) becomes (0, -1) to (4,
    // 1).
    swept.lowerBound = b2Min(box.lowerBound, box.lowerBound + trans);
    swept.upperBound = b2Max(box.upperBound, box.upperBound + trans);
    found.clear();
    world_->QueryAABB(&cb, swept);
    for (b2Fixture* fa : found) {
      if (fa->GetBody() == home->body || fa->IsSensor()) continue;
      Collider2D* other = ColliderOf(fa);
      if (!ShouldCollide(&c, other)) continue;
      b2ShapeCastInput in;
      in.proxyA.Set(fa->GetShape(), 0);
      in.proxyB.Set(sb, 0);
      in.transformA = fa->GetBody()->GetTransform();
      in.transformB = xfB;
      in.translationB = trans;
      b2ShapeCastOutput out;
      RaycastHit2D h;
      if (b2ShapeCast(&out, &in)) {
        h.fraction = out.lambda;
        h.point = V(out.point);
        h.normal = V(out.normal);
        if (Vec2::Dot(h.normal, d) > 0) h.normal = -h.normal;  // face the caster
      } else if (b2TestOverlap(fa->GetShape(), 0, sb, 0, in.transformA, xfB)) {
        h.fraction = 0;
        h.point = V(xfB.p);
        h.normal = -d;
      } else {
        continue;
      }
      h.collider = other;
      h.rigidbody = other->attachedRigidbody();
      h.distance = h.fraction * dist;
      bool merged = false;
      for (auto& e : hits)
        if (e.collider == other) {
          if (h.fraction < e.fraction) e = h;
          merged = true;
        }
      if (!merged) hits.push_back(h);
    }
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->serial() < b.collider->serial();
  });
  return static_cast<int>(hits.size());
}

}  // namespace engine
