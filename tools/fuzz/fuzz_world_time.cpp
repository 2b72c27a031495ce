// Fuzz target: the world-time service's reply and its "datetime" text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/services/WorldTimeReply.h"

// Tries the same text twice, as a whole reply and as a bare date and time, and formats the result
// of each parse that succeeds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::services::CivilTime t;
  std::string error;
  if (engine::services::ParseWorldTimeReply(text, t, error)) engine::services::FormatCivilTime(t);
  if (engine::services::ParseDateTime(text, t, error)) engine::services::FormatCivilTime(t);
  return 0;
}
