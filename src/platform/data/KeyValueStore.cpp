/*
 * Serves the key-value calls from one process-wide JSON object behind a mutex. An accessor hands a
 * lambda to Locked, which takes the mutex, makes the memory copy match the file of the current
 * data directory, and then runs the lambda on the store. Changes alter the memory copy first and
 * then go through Save, so a failed write leaves the new value readable until the next load.
 */
#include "platform/data/KeyValueStore.h"

#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/data/DataDir.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The store keeps one JSON object in memory and writes it whole on every change.
struct Store {
  std::mutex mutex;
  bool loaded = false;
  std::string path;  // file the memory copy came from
  json values = json::object();
};

Store& TheStore() {
  static Store s;
  return s;
}

constexpr size_t kMaxPrefsBytes = 16u << 20;

// Loads (or re-loads when the data directory moved). Caller holds the mutex.
void EnsureLoaded(Store& s) {
  std::string path = DataPath("prefs.json");
  if (s.loaded && path == s.path) return;
  // Set before the file is read, so a missing, oversized or damaged file is tried once and the
  // empty object then serves until Reload or a move of the directory.
  s.loaded = true;
  s.path = path;
  s.values = json::object();
  RemoveStaleTemporaries(path);  // what a write killed half-way left behind
  std::string text;
  bool tooLarge = false;
  if (!ReadFileLimited(path, text, kMaxPrefsBytes, &tooLarge)) {
    if (tooLarge) Log::Warning("prefs file " + path + " is too large; starting with empty preferences");
    return;  // a missing file is the normal first run
  }
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Valid JSON that is not an object, such as [1, 2], counts as damaged too, because the accessors
  // look values up by key.
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Warning("prefs file " + path + " is damaged; starting with empty preferences (copy kept as prefs.json.damaged)");
    // The copy is needed because the next Save replaces the damaged file with the new values
    // alone.
    WriteFileAtomic(path + ".damaged", text, Flush::Later);
    return;
  }
  s.values = std::move(parsed);
}

void Save(Store& s) {
  std::string bytes;
  try {
    // The replace handler substitutes bytes that are not UTF-8; the default handler would throw
    // and nothing would be written.
    bytes = s.values.dump(1, '\t', false, json::error_handler_t::replace);
  } catch (const std::exception& e) {
    Log::Error(std::string("prefs could not be encoded: ") + e.what());
    return;
  }
  WriteFileAtomic(s.path, bytes, Flush::Later);  // logs on failure; the memory copy stays current
}

// Returns by value, so no reference into the store outlives the lock. The mutex is not recursive:
// a lambda passed here must not call KeyValueStore again.
template <class F>
auto Locked(F&& f) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  EnsureLoaded(s);
  return f(s);
}

}  // namespace

int KeyValueStore::GetInt(const std::string& key, int def) {
  return Locked([&](Store& s) {
    auto it = s.values.find(key);
    // A value stored as 2.0 is a float to the JSON library and gives def here, while GetFloat
    // accepts integers as well.
    if (it == s.values.end() || !it->is_number_integer()) return def;
    auto v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return def;
    return static_cast<int>(v);
  });
}

float KeyValueStore::GetFloat(const std::string& key, float def) {
  return Locked([&](Store& s) {
    auto it = s.values.find(key);
    if (it == s.values.end() || !it->is_number()) return def;
    return it->get<float>();
  });
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) {
  return Locked([&](Store& s) {
    auto it = s.values.find(key);
    if (it == s.values.end() || !it->is_string()) return def;
    return it->get<std::string>();
  });
}

void KeyValueStore::SetInt(const std::string& key, int v) {
  Locked([&](Store& s) {
    s.values[key] = v;
    Save(s);
    return 0;
  });
}

void KeyValueStore::SetFloat(const std::string& key, float v) {
  // JSON has no NaN or infinity; the library would write null, which GetFloat answers with def
  // after a reload.
  if (!std::isfinite(v)) {
    Log::Warning("KeyValueStore: " + key + " set to a non-finite float; storing 0");
    v = 0;
  }
  Locked([&](Store& s) {
    s.values[key] = static_cast<double>(v);
    Save(s);
    return 0;
  });
}

void KeyValueStore::SetString(const std::string& key, const std::string& v) {
  Locked([&](Store& s) {
    s.values[key] = v;
    Save(s);
    return 0;
  });
}

bool KeyValueStore::HasKey(const std::string& key) {
  return Locked([&](Store& s) { return s.values.contains(key); });
}

void KeyValueStore::DeleteKey(const std::string& key) {
  Locked([&](Store& s) {
    // Deleting an absent key costs no write.
    if (s.values.erase(key) > 0) Save(s);
    return 0;
  });
}

void KeyValueStore::DeleteAll() {
  Locked([&](Store& s) {
    s.values = json::object();
    Save(s);
    return 0;
  });
}

void KeyValueStore::Reload() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.loaded = false;
}

}  // namespace engine
