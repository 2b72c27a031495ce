// Dumps objects in the scene-file format (debug dumps, the simulator report). Loading the
// dump again gives the same fields; references are written as "@full/path".
#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

namespace engine {

class FieldVisitor;

/// The object, its components (type and every visited field) and its children.
nlohmann::json ObjectToJson(Object* o);
/// One component's fields as a JSON object, with its "type" (and "enabled": false when off).
nlohmann::json ComponentToJson(Component* c);

}  // namespace engine
