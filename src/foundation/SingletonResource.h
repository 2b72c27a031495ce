// Resource singleton: a scene singleton that, when no instance exists, makes one from a
// stored template (the prefab named path() + the type's name) and keeps that object across
// scene loads. No manager of the game uses it today; a manager that should always exist,
// whatever scene the game starts in, derives from it instead of SceneSingleton:
//
//   class HintBook : public AFramework::SingletonResource<HintBook> { ... };
//   HintBook::path() = "managers/";          // template assets/prefabs/managers/HintBook.json
//   HintBook* book = HintBook::Instance();  // found, or built from the template
//
// A template that is missing or holds no T is logged, and a plain object carrying a fresh T
// stands in, so Instance() never answers null while an engine runs.
#pragma once
#include <string>

#include "foundation/GameSession.h"
#include "foundation/SceneSingleton.h"
#include "foundation/TypeNameOf.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Prefabs.h"

namespace AFramework {

template <class T>
class SingletonResource : public SceneSingleton<T> {
 public:
  /// The live instance; else the first T in the loaded scenes; else one built from the
  /// template and kept across scene loads.
  static T* Instance() {
    if (SceneSingleton<T>::Exists()) return SceneSingleton<T>::Instance();
    if (!engine::Engine::HasCurrent()) {
      engine::Log::Error(TypeNameOf<T>() + " is nothing (no engine is running)");
      return nullptr;
    }
    engine::Engine& e = engine::Engine::Current();
    if (e.FindObjectOfType<T>()) return SceneSingleton<T>::Instance();
    const std::string name = path() + TypeNameOf<T>();
    engine::Scene& persistent = e.scenes().persistentScene();
    if (engine::Object* made = engine::Prefabs::Instantiate(e, name, persistent)) {
      engine::DontDestroyOnLoad(made);
      if (made->GetComponentInChildren<T>()) return SceneSingleton<T>::Instance();
      engine::Log::Error("SingletonResource: the template '" + name + "' holds no " + TypeNameOf<T>());
      engine::Object::Destroy(made);
    }
    engine::Object* o = persistent.CreateObject(TypeNameOf<T>());
    engine::DontDestroyOnLoad(o);
    o->AddComponent<T>();
    return SceneSingleton<T>::Instance();
  }

  /// The folder of the template under assets/prefabs/ ("" by default), per engine.
  static std::string& path() { return GameSession::Current().Part<PathSlot>().value; }

 private:
  struct PathSlot {
    std::string value;
  };
};

}  // namespace AFramework

using AFramework::SingletonResource;
