// Scene files: a fuzzed scene loaded into a headless game with every component type,
// then two frames of it.
#include <cstdint>

#include "FuzzSupport.h"
#include "SceneHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::SceneHarness* harness = [] {
    fuzz::PrivateDataFolder("scene");
    return new fuzz::SceneHarness;
  }();
  harness->Run(fuzz::Text(data, size), 2);
  return 0;
}
