// Scene objects: Object (name, tag, layer, active flag, transform, components) and its
// Transform (local position/rotation/scale, parent and children, world accessors).
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Component;
class Engine;
class Object;
class Scene;
class Transform;

/// Weak reference to an Object or Component: get() turns null once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : p_(o.raw()), alive_(o.token()) {}
  void Reset(T* p) {
    p_ = p;
    alive_ = p ? p->LifeToken() : nullptr;
  }
  T* get() const { return (p_ && alive_ && *alive_) ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  T* raw() const { return p_; }
  const std::shared_ptr<bool>& token() const { return alive_; }

 private:
  T* p_ = nullptr;
  std::shared_ptr<bool> alive_;
};

/// Hears of the changes of one transform that can move what hangs on it: its own pose, its
/// parent, its object's layer. (Changes further up the chain are not reported.)
class TransformListener {
 public:
  virtual void TransformChanged(Transform& t) = 0;

 protected:
  ~TransformListener() = default;
};

class Transform {
 public:
  explicit Transform(Object* owner) : object_(owner) {}
  Object* object() const { return object_; }

  // Local pose (relative to the parent).
  Vec3 localPosition() const { return localPos_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalPosition(Vec2 p) { SetLocalPosition(Vec3(p, localPos_.z)); }
  /// Rotation about z in degrees, counter-clockwise.
  float localRotation() const { return localRot_; }
  void SetLocalRotation(float deg);
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 s);
  void SetLocalScale(float s) { SetLocalScale(Vec2{s, s}); }

  // World pose.
  Vec3 position() const;
  void SetPosition(Vec3 p);
  /// Keeps z.
  void SetPosition(Vec2 p) { SetPosition(Vec3(p, position().z)); }
  float rotation() const;
  void SetRotation(float deg);
  /// World scale (product of the scales up the chain).
  Vec2 lossyScale() const;

  void Translate(Vec2 d) { SetPosition(Vec3(position().xy() + d, position().z)); }
  void Rotate(float deg) { SetLocalRotation(localRot_ + deg); }
  /// World directions of the local x and y axes.
  Vec2 right() const;
  Vec2 up() const;
  /// Local point -> world point, and back.
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 local) const;

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  /// Child by name, or by a path "a/b/c" below this transform.
  Transform* Find(const std::string& path) const;
  /// Reparents. With worldPositionStays the world pose is kept, otherwise the local one.
  /// A null parent makes the object a root of its scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* t) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t i);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  /// Bumped on every change of this transform's local pose or parent (physics uses it).
  uint64_t version() const { return version_; }
  /// The one listener of this transform (the physics body that follows it), or null.
  void SetListener(TransformListener* l) { listener_ = l; }
  TransformListener* listener() const { return listener_; }

 private:
  friend class Object;
  friend class Scene;
  friend class Engine;
  void Changed() {
    ++version_;
    if (listener_) listener_->TransformChanged(*this);
  }

  Object* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPos_{};
  float localRot_ = 0;
  Vec2 localScale_{1, 1};
  uint64_t version_ = 0;
  TransformListener* listener_ = nullptr;
};

class Object {
 public:
  Object(Scene* scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  /// Physics layer, 0..31.
  int layer() const { return layer_; }
  void SetLayer(int l);

  bool activeSelf() const { return activeSelf_; }
  /// True when this object and every ancestor are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  Engine& engine() const;
  /// Full path "root/child/..." (for messages).
  std::string Path() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  /// Adds a component created elsewhere (the component registry).
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(c.get())) out.push_back(t);
    return out;
  }
  /// Searches this object and its descendants (depth first).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : transform_.children())
      if (auto* t = ch->object()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// Searches this object and its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->transform_.parent() ? o->transform_.parent()->object() : nullptr)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Destroys the object and its children at the end of the frame (after `delay` game seconds).
  static void Destroy(Object* o, float delay = 0);
  /// Removes one component at the end of the frame.
  static void Destroy(Component* c);
  /// True once Destroy was called (the object still exists until the end of the frame).
  bool destroying() const { return destroying_; }

  const std::shared_ptr<bool>& LifeToken() const { return alive_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend void DontDestroyOnLoad(Object* o);
  Component* Attach(std::unique_ptr<Component> c);
  bool IsRemoved(const Component* c) const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* ch : transform_.children()) ch->object()->CollectInChildren<T>(out, includeInactive);
  }
  // Called when the hierarchy-active state of this object flips.
  void PropagateActive(bool wasActive);
  // Recomputes the cached hierarchy-active flag of this subtree.
  void RefreshActive();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // cache of activeSelf_ up the chain
  bool destroying_ = false;
  bool persistent_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  uint64_t serial_ = 0;  // creation order across the engine
};

}  // namespace engine
