// Component: the unit of behaviour on an Object, with the engine's lifecycle callbacks.
//
// Order: Awake and OnEnable when created (or when the object first becomes active),
// Start before the first Update (and before the first FixedUpdate), FixedUpdate per physics
// step, Update and LateUpdate per frame, OnDisable when disabled or deactivated, OnDestroy
// when destroyed (at the end of the frame).
#pragma once
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace engine {

class Collider2D;
struct Collision2D;
struct PointerEvent;
class FieldVisitor;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object* object() const { return object_; }
  Transform& transform() const { return object_->transform(); }
  Engine& engine() const { return object_->engine(); }
  const std::string& name() const { return object_->name(); }
  const std::string& tag() const { return object_->tag(); }
  bool CompareTag(const std::string& t) const { return object_->CompareTag(t); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && awake_; }

  /// The registered type name ("Rigidbody2D", "LevelManager", ...). Set by the registry.
  virtual const char* TypeName() const { return "Component"; }
  /// Lists the component's data fields for loading, validation and dumps.
  virtual void Visit(FieldVisitor& v) {}

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics (delivered after the step to components of the collider's object and of its body's object).
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& c) {}
  virtual void OnCollisionStay2D(const Collision2D& c) {}
  virtual void OnCollisionExit2D(const Collision2D& c) {}

  // Renderer visibility from the camera's view.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  // Pointer events (UI first, then world colliders).
  virtual void OnPointerDown(const PointerEvent& e) {}
  virtual void OnPointerUp(const PointerEvent& e) {}
  virtual void OnPointerClick(const PointerEvent& e) {}
  virtual void OnBeginDrag(const PointerEvent& e) {}
  virtual void OnDrag(const PointerEvent& e) {}
  virtual void OnEndDrag(const PointerEvent& e) {}
  virtual void OnPointerEnter(const PointerEvent& e) {}
  virtual void OnPointerExit(const PointerEvent& e) {}

  // Timed sequences owned by this component.
  SequenceHandle StartSequence(Sequence seq);
  void StopSequence(SequenceHandle h);
  void StopAllSequences();

  template <class T>
  T* GetComponent() const { return object_->GetComponent<T>(); }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const { return object_->GetComponentInChildren<T>(includeInactive); }
  template <class T>
  T* GetComponentInParent() const { return object_->GetComponentInParent<T>(); }

  const std::shared_ptr<bool>& LifeToken() const { return alive_; }
  bool removed() const { return removed_; }
  bool started() const { return started_; }
  bool awakened() const { return awake_; }

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool removed_ = false;  // Destroy(component) was called
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Declares TypeName() for a component class.
#define TR_COMPONENT(Type) \
  const char* TypeName() const override { return #Type; }

}  // namespace engine
