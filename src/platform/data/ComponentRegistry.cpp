/*
 * Keeps two process-wide maps behind one mutex: name to factory for building components, and class
 * to name for the reverse lookup. Registering and removing change both maps under a single lock,
 * so no caller sees them half updated.
 */
#include "platform/data/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/core/Log.h"

namespace engine {
namespace {

struct Entry {
  std::type_index type;
  ComponentRegistry::Factory factory;
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, Entry> byName;
  std::map<std::type_index, std::string> byType;
};

// Built on first use, since registrars in other source files can run before this file's own
// statics would be initialised.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

void ComponentRegistry::Add(const std::string& typeName, std::type_index type, Factory factory) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(typeName);
  if (it != r.byName.end()) {
    if (it->second.type != type)
      Log::Warning("component type '" + typeName + "' registered again for another class; the new one wins");
    // Both old entries must go: the replaced class may differ, and emplace leaves an existing key
    // untouched.
    r.byType.erase(it->second.type);
    r.byName.erase(it);
  }
  r.byName.emplace(typeName, Entry{type, std::move(factory)});
  // A class added as "A", then "B", can be created by either name, but NameOf gives "B".
  r.byType[type] = typeName;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
  Factory f;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byName.find(typeName);
    if (it == r.byName.end()) return nullptr;
    // Copied out so the factory runs unlocked; a constructor that calls the registry would
    // otherwise deadlock on this non-recursive mutex.
    f = it->second.factory;
  }
  return f();
}

bool ComponentRegistry::Has(const std::string& typeName) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.byName.count(typeName) > 0;
}

std::vector<std::string> ComponentRegistry::Names() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<std::string> out;
  for (auto& [n, e] : r.byName) out.push_back(n);
  return out;  // std::map keeps them sorted
}

std::string ComponentRegistry::NameOf(const Component& c) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byType.find(std::type_index(typeid(c)));
  if (it != r.byType.end()) return it->second;
  return c.TypeName();
}

void ComponentRegistry::Unregister(const std::string& typeName) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(typeName);
  if (it == r.byName.end()) return;
  r.byType.erase(it->second.type);
  r.byName.erase(it);
}

}  // namespace engine
