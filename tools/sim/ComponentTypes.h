// --components: every registered component type with its fields, as JSON.
//
//   {"components": [{"type": "Key", "fields": [{"name": "typeKey", "kind": "int", "default": 0}, ...]}, ...]}
//
// Kinds: bool, int, float, string, vec2, vec3, color, enum (with "names" when the field
// declares them), ref (a reference to an object, "of": "Object" or "Component"), list (of
// int/float/string/vec2/vec3/ref: "of") and records ("fields": the fields of one record).
// "default" is the value a new component has (null for references). The level tools turn
// this into the editor's property types (tools/levels/make_property_types.py).
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Component;
}

namespace sim {

/// The fields of one component, in the order its Visit lists them.
nlohmann::ordered_json ComponentFields(engine::Component& c);
/// Every registered type (registry order: sorted by name).
nlohmann::ordered_json ComponentTypes();

}  // namespace sim
