// Prefabs: object templates in assets/prefabs/<name>.json (one object, same format as the
// objects of a scene file), instantiated by scene files ("prefab": "name") and by code.
#pragma once
#include <string>

#include "platform/core/Engine.h"

namespace engine {

class Prefabs {
 public:
  /// Builds prefab `prefab` into `scene` under `parent` (null: a root) and puts its root at
  /// world `position` (z from the prefab). Awake runs after fields and references are set.
  /// Returns the root, or null after logging every error (nothing is left behind).
  static Object* Instantiate(Engine& engine, const std::string& prefab, Scene& scene,
                             Transform* parent = nullptr, Vec2 position = {});
  /// Forgets parsed prefab files (they are otherwise re-read only when they change).
  static void ClearCache();
};

}  // namespace engine
