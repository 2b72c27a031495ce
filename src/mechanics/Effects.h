// Effects and copies that level objects create: prefabs instantiated at a pose.
#pragma once
#include <string>

#include "foundation/PoolKind.h"
#include "platform/core/Object.h"

namespace mechanics {

/// Instantiates prefab `prefab` into the active scene at `position`, turned by `rotation`
/// degrees. Null for an empty name or a prefab that cannot be built (logged by the loader).
engine::Object* SpawnEffect(const std::string& prefab, engine::Vec3 position, float rotation = 0);

/// The same, destroyed `lifetime` seconds later.
engine::Object* SpawnEffect(const std::string& prefab, engine::Vec3 position, float rotation, float lifetime);

/// Takes a pooled object of `kind` placed at `position`, its body (if any) moved there too
/// and at rest. Null when no pool runs or the kind has no template.
engine::Object* TakePooled(PoolKind kind, engine::Vec3 position, float rotation = 0);

}  // namespace mechanics
