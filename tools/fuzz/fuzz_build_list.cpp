// The build list (assets/build.json): the reader, from a file as the game reads it.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::TempFolder("build") + "/build.json";
  fuzz::WriteFile(path, fuzz::Text(data, size));
  std::vector<engine::BuildEntry> entries;
  std::string error;
  engine::ReadBuildList(path, entries, error);
  return 0;
}
