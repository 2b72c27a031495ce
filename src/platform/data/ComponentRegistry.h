// The component registry: component type names -> factories, so scene and prefab files can
// name component types. Registration is explicit (static initialisers in static libraries
// are dropped by the linker): each module offers a Register<Module>Components() function
// and the app calls them all once at start-up, before the first scene loads.
//
//   ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
//   std::unique_ptr<Component> c = ComponentRegistry::Create("Rigidbody2D");
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  /// Registers T under `typeName`. Registering a name again replaces its factory.
  template <class T>
  static void Register(const std::string& typeName) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
    Add(typeName, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); });
  }
  /// Registers a factory for a type (what Register<T> calls).
  static void Add(const std::string& typeName, std::type_index type, Factory factory);
  /// A new component of that type, or null (and nothing logged) when the name is unknown.
  static std::unique_ptr<Component> Create(const std::string& typeName);
  static bool Has(const std::string& typeName);
  /// Registered names, sorted.
  static std::vector<std::string> Names();
  /// The name a component is registered under (by its dynamic type), else its TypeName().
  static std::string NameOf(const Component& c);
  /// Removes a name (tests).
  static void Unregister(const std::string& typeName);
};

}  // namespace engine
