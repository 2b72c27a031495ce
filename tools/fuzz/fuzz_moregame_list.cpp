// Fuzz target: the more-games list, the older store buttons' document and picture headers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/MoreGames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  MoregameInfors list;
  std::string error;
  if (ParseMoregameInfors(text, list, error)) ToJson(list);
  ConfigData config;
  ParseConfigData(text, config, error);
  Picture p;
  Picture::FromBytes(text, p);
  return 0;
}
