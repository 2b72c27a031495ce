/*
 * Implements the transform hierarchy and the activity and component handling of objects.
 * Transforms store only local values; world values are worked out by walking the parent links on
 * each call, and the setters report through Changed. Activity is cached instead: RefreshActive
 * recomputes the flags of a subtree, then PropagateActive tells the engine about the flip.
 * Component registration, awakening and destruction are handed to the engine.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace engine {

// ---------------------------------------------------------------- Transform

void Transform::SetLocalPosition(Vec3 p) { localPos_ = p; Changed(); }
void Transform::SetLocalRotation(float deg) { localRot_ = deg; Changed(); }
void Transform::SetLocalScale(Vec2 s) { localScale_ = s; Changed(); }

// Each level scales, rotates, then translates, from this transform up to the root. With position
// (10, 0), rotation 90 and scale (2, 2), the point (1, 0) becomes (2, 0), then (0, 2), then (10,
// 2).
Vec2 Transform::TransformPoint(Vec2 p) const {
  for (const Transform* t = this; t; t = t->parent_)
    p = t->localPos_.xy() + engine::Rotate(Vec2{p.x * t->localScale_.x, p.y * t->localScale_.y}, t->localRot_);
  return p;
}

Vec2 Transform::TransformDirection(Vec2 d) const { return engine::Rotate(d, rotation()); }

Vec2 Transform::InverseTransformPoint(Vec2 w) const {
  // Undo the chain from the root down to this transform.
  const Transform* chain[64];
  int n = 0;
  for (const Transform* t = this; t && n < 64; t = t->parent_) chain[n++] = t;
  // chain[0] is this transform, so counting down starts at the root.
  for (int i = n - 1; i >= 0; --i) {
    const Transform* t = chain[i];
    Vec2 p = engine::Rotate(w - t->localPos_.xy(), -t->localRot_);
    // Steps are undone in reverse: translation, rotation, then scale. A zero scale has no inverse,
    // so that axis yields 0 rather than infinity or NaN.
    w = {t->localScale_.x != 0 ? p.x / t->localScale_.x : 0.f, t->localScale_.y != 0 ? p.y / t->localScale_.y : 0.f};
  }
  return w;
}

Vec3 Transform::position() const {
  if (!parent_) return localPos_;
  // Depth simply adds up along the chain; rotation and scale do not touch it.
  return Vec3(parent_->TransformPoint(localPos_.xy()), parent_->position().z + localPos_.z);
}

void Transform::SetPosition(Vec3 p) {
  if (!parent_) { SetLocalPosition(p); return; }
  SetLocalPosition(Vec3(parent_->InverseTransformPoint(p.xy()), p.z - parent_->position().z));
}

float Transform::rotation() const {
  float r = 0;
  for (const Transform* t = this; t; t = t->parent_) r += t->localRot_;
  // The sum is not wrapped: 300 under a parent at 100 gives 400.
  return r;
}

void Transform::SetRotation(float deg) { SetLocalRotation(parent_ ? deg - parent_->rotation() : deg); }

// Multiplies the scales per axis and ignores rotation, so it is inexact below a rotated parent
// with unequal scales.
Vec2 Transform::lossyScale() const {
  Vec2 s{1, 1};
  for (const Transform* t = this; t; t = t->parent_) s = {s.x * t->localScale_.x, s.y * t->localScale_.y};
  return s;
}

Vec2 Transform::right() const { return engine::Rotate({1, 0}, rotation()); }
Vec2 Transform::up() const { return engine::Rotate({0, 1}, rotation()); }

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto* c : children_) {
    if (c->object_->name() != head) continue;
    if (slash == std::string::npos) return c;
    // If this child lacks the rest of the path, the search goes on to later siblings of the same
    // name.
    if (auto* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

// A transform counts as its own child here, which lets SetParent also reject parenting to itself.
bool Transform::IsChildOf(const Transform* t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& v = parent_->children_;
  return static_cast<size_t>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(size_t i) {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  // The index refers to the list without this child: moving a to 1 in a, b, c gives b, a, c.
  // Clamping to the size is what lets SetAsLastSibling pass the largest size_t.
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(std::min(i, v.size())), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("SetParent: " + object_->name() + " cannot become a child of its own descendant " + newParent->object_->name());
    return;
  }
  // Activity and world values must be read before the link changes, since they depend on the old
  // parent.
  bool wasActive = object_->activeInHierarchy();
  Vec3 wp = position();
  float wr = rotation();
  Vec2 ws = lossyScale();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
  }
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (newParent && newParent->object_->scene() != object_->scene()) Scene::MoveSubtree(object_, newParent->object_->scene());
  if (worldPositionStays) {
    if (parent_) {
      Vec2 ps = parent_->lossyScale();
      // A world scale of 3 under a parent scaled by 2 needs a local 1.5; a parent scale of 0 gives
      // 0.
      localScale_ = {ps.x != 0 ? ws.x / ps.x : 0.f, ps.y != 0 ? ws.y / ps.y : 0.f};
    } else {
      localScale_ = ws;
    }
    SetRotation(wr);
    SetPosition(wp);
  }
  Changed();
  // The whole subtree's flags are updated before anyone is notified, so callbacks see the final
  // state.
  object_->RefreshActive();
  bool nowActive = object_->activeInHierarchy();
  if (wasActive != nowActive) object_->PropagateActive(wasActive);
}

// ---------------------------------------------------------------- Object

Object::Object(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

Object::~Object() { *alive_ = false; }

Engine& Object::engine() const { return scene_->engine(); }

void Object::SetLayer(int l) {
  if (l < 0 || l > 31) {
    Log::Warning("layer " + std::to_string(l) + " out of range on " + name_ + "; using 0");
    l = 0;
  }
  // The listener hears only of a real change, judged after an out-of-range layer has become 0.
  const bool changed = l != layer_;
  layer_ = l;
  if (changed && transform_.listener_) transform_.listener_->TransformChanged(transform_);
}

void Object::RefreshActive() {
  const Transform* p = transform_.parent();
  // Relies on the parent's cached flag being current, hence the walk from parent to children.
  activeInHierarchy_ = activeSelf_ && (!p || p->object()->activeInHierarchy_);
  for (auto* c : transform_.children()) c->object()->RefreshActive();
}

std::string Object::Path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object()->name() + "/" + p;
  return p;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  RefreshActive();
  // Under an inactive parent only the object's own flag changes and nobody is notified.
  if (was != activeInHierarchy()) PropagateActive(was);
}

void Object::PropagateActive(bool wasActive) {
  // Callers must have checked that the state flipped; the new state is taken as the opposite of
  // the old.
  bool now = !wasActive;
  engine().NotifyActiveChanged(this, now);
  // Indexing and rereading the size keeps the loop valid if a callback adds or removes children.
  for (size_t i = 0; i < transform_.children().size(); ++i) {
    Object* ch = transform_.children()[i]->object();
    // A child switched off itself was inactive before and after, so its subtree is skipped.
    if (ch->activeSelf_) ch->PropagateActive(wasActive);
  }
}

Component* Object::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set before Register and Awaken, so the component already knows its object when
  // the engine receives it.
  raw->object_ = this;
  components_.push_back(std::move(c));
  engine().Register(raw);
  // Inside a construction batch Awaken only queues the object.
  if (activeInHierarchy()) engine().Awaken(this);
  return raw;
}

bool Object::IsRemoved(const Component* c) const { return c->removed_; }

void Object::Destroy(Object* o, float delay) {
  if (o) o->engine().RequestDestroy(o, delay);
}

void Object::Destroy(Component* c) {
  // A component not attached to an object has no engine to ask, so the call does nothing.
  if (c && c->object_) c->object_->engine().RequestDestroy(c);
}

}  // namespace engine
