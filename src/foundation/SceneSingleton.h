// Scene singleton: the one instance of a manager component, found by type among the
// loaded scenes (and the persistent one). The cached instance belongs to the running
// engine's session.
//
// A manager derives from SceneSingleton<Manager>. Creation runs CheckInstance(): a second
// component of the same type removes itself. A derived Awake must begin with
//   if (!CheckInstance()) return;
// (or call SceneSingleton<Manager>::Awake() and test Exists()/Instance() itself).
#pragma once
#include <string>

#include "foundation/GameSession.h"
#include "foundation/TypeNameOf.h"
#include "platform/core/Engine.h"

namespace AFramework {

template <class T>
class SceneSingleton : public engine::Component {
 public:
  /// The live instance: the cached one, else the first active T in the loaded scenes,
  /// else a new object named after the type carrying a fresh T (logged as an error).
  static T* Instance() {
    if (T* t = Live()) return t;
    if (!engine::Engine::HasCurrent()) {
      engine::Log::Error(TypeNameOf<T>() + " is nothing (no engine is running)");
      return nullptr;
    }
    engine::Engine& e = engine::Engine::Current();
    if (T* found = e.FindObjectOfType<T>()) {
      Slot().Reset(found);
      return found;
    }
    engine::Log::Error(TypeNameOf<T>() + " is nothing");
    engine::Scene* scene = e.scenes().activeScene();
    if (!scene) scene = &e.scenes().persistentScene();
    engine::Object* o = scene->CreateObject(TypeNameOf<T>());
    T* made = o->AddComponent<T>();
    // Awake may have run already (and cached it) or be held back by a construction batch.
    Slot().Reset(made);
    return made;
  }
  /// True when a live instance is cached.
  static bool Exists() { return Live() != nullptr; }
  /// Forgets the cached instance (the next Instance() searches again).
  static void Reset() { Slot().Reset(nullptr); }

  /// Keeps this component when it is the instance; otherwise removes this component (not
  /// its object) and returns false.
  bool CheckInstance() {
    T* self = static_cast<T*>(this);
    T* current = Live();
    if (!current) {
      // Look the instance up as Instance() does, without making one: this component is a
      // candidate itself, so the search cannot come back empty-handed unless it is inactive.
      T* found = engine::Engine::HasCurrent() ? engine::Engine::Current().FindObjectOfType<T>() : nullptr;
      current = found ? found : self;
      Slot().Reset(current);
    }
    if (current == self) return true;
    engine::Object::Destroy(this);
    return false;
  }

  void Awake() override { CheckInstance(); }

 private:
  // The cached instance unless it is gone or on its way out.
  static T* Live() {
    T* t = Slot().get();
    if (t && (t->removed() || t->object()->destroying())) return nullptr;
    return t;
  }
  // The cached instance lives in the engine's session, one per engine.
  struct InstanceSlot {
    engine::Ref<T> ref;
  };
  static engine::Ref<T>& Slot() { return GameSession::Current().Part<InstanceSlot>().ref; }
};

}  // namespace AFramework

using AFramework::SceneSingleton;
