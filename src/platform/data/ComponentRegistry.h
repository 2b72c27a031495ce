// The component registry: component type names -> factories, so scene and prefab files can
// name component types.
//
// A component type is registered by one line next to its definition, in its .cpp file:
//
//   TWINROLL_COMPONENT(Rigidbody2D);               // registered as "Rigidbody2D"
//   TWINROLL_COMPONENT(GameTool::AudioManager);    // namespaces dropped: "AudioManager"
//   TWINROLL_COMPONENT_AS(DestroyAfterTime, "Destroy");   // a scene-file name of its own
//
//   std::unique_ptr<Component> c = ComponentRegistry::Create("Rigidbody2D");
//
// The line is a static registrar that runs before main(). The build links every module
// library whole (CMake's WHOLE_ARCHIVE), so a registrar in a file that nothing else
// references is still linked in; a test executable's own registrars always are.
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

/// What TWINROLL_COMPONENT expands to: registers T when the static object is built.
template <class T>
struct ComponentRegistrar {
  /// `spelledName` is the type as written in the macro; everything up to its last "::" goes.
  explicit ComponentRegistrar(const char* spelledName) {
    std::string name(spelledName);
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    ComponentRegistry::Register<T>(name);
  }
  ComponentRegistrar(const char* /*spelledName*/, const char* registeredName) {
    ComponentRegistry::Register<T>(registeredName);
  }
};

}  // namespace engine

#define TWINROLL_REGISTRAR_CAT2(a, b) a##b
#define TWINROLL_REGISTRAR_CAT(a, b) TWINROLL_REGISTRAR_CAT2(a, b)
/// Registers a component type under its own name (namespaces dropped). At namespace scope.
#define TWINROLL_COMPONENT(Type) \
  static const ::engine::ComponentRegistrar<Type> TWINROLL_REGISTRAR_CAT(twinroll_registrar_, __LINE__) { #Type }
/// Registers a component type under another name. At namespace scope.
#define TWINROLL_COMPONENT_AS(Type, name) \
  static const ::engine::ComponentRegistrar<Type> TWINROLL_REGISTRAR_CAT(twinroll_registrar_, __LINE__) { #Type, name }
