// The engine's persistent key-value store: integers, floats and strings by key. Every set
// is written at once and atomically (temporary file renamed into place, its fsyncs left to
// the flush worker) to prefs.json in the data directory, so a crash never leaves a
// half-written store. A write killed half-way leaves only its temporary file, which the
// next load removes.
#pragma once
#include <string>

namespace engine {

class KeyValueStore {
 public:
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetInt(const std::string& key, int v);
  static void SetFloat(const std::string& key, float v);
  static void SetString(const std::string& key, const std::string& v);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Drops the in-memory copy so the next access reads the file again (tests, data dir change).
  static void Reload();
};

}  // namespace engine
