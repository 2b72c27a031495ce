#include "platform/core/HeapPolicy.h"

#include <cstdlib>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

bool GiveLargeBlocksTheirOwnMappings() {
#ifdef __GLIBC__
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables && std::strstr(tunables, "glibc.malloc.mmap_threshold")) return false;
  if (std::getenv("MALLOC_MMAP_THRESHOLD_")) return false;
  // Setting the limit also stops glibc from moving it (and the trim threshold) on its own.
  return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes)) == 1;
#else
  return false;
#endif
}

}  // namespace engine
