// Prefab files: the fuzzed text is prefabs/fuzz.json in the harness's copy of the assets
// folder, instantiated twice by a scene and run for two frames.
#include <cstdint>

#include "FuzzSupport.h"
#include "SceneHarness.h"
#include "platform/data/Prefabs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::SceneHarness* harness = [] {
    fuzz::PrivateDataFolder("prefab");
    return new fuzz::SceneHarness;
  }();
  fuzz::WriteFile(harness->prefabsFolder() + "/fuzz.json", fuzz::Text(data, size));
  engine::Prefabs::ClearCache();
  harness->Run(R"({"objects": [{"name": "A", "prefab": "fuzz"}, {"name": "B", "prefab": "fuzz", "position": [3, 1]}]})", 2);
  return 0;
}
