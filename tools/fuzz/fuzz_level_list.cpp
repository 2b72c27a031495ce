// The level list (assets/levels.json): the reader, then every entry looked up by number.
#include <cstdint>

#include "FuzzSupport.h"
#include "foundation/LevelProgressData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LevelProgressData list;
  std::string error;
  if (!list.FromJson(fuzz::Text(data, size), error)) return 0;
  for (int level = -1; level <= list.Count() + 1; ++level) list.Level(level);
  return 0;
}
