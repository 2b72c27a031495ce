// The key-value store (prefs.json in the data folder): loading a damaged or hostile file,
// reading from it and writing it back.
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/data/KeyValueStore.h"

using engine::KeyValueStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = fuzz::PrivateDataFolder("prefs");
  fuzz::WriteFile(dir + "/prefs.json", fuzz::Text(data, size));
  KeyValueStore::Reload();
  for (const char* key : {"", "a", "volume", "name", "CurrentLevel"}) {
    KeyValueStore::HasKey(key);
    KeyValueStore::GetInt(key, 7);
    KeyValueStore::GetFloat(key, 0.5f);
    KeyValueStore::GetString(key, "none");
  }
  // A write re-encodes whatever the file held (strings with any bytes in them included).
  KeyValueStore::SetInt("fuzz", static_cast<int>(size));
  return 0;
}
