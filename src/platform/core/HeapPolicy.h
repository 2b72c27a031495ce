// How the process heap treats large blocks.
#pragma once
#include <cstddef>

namespace engine {

/// Blocks at least this large get a mapping of their own. Above the 1 MB buffers the
/// software renderer streams each frame's vertices through (mapped afresh, they cost page
/// faults every frame), below the large pictures and textures that come and go by scene.
constexpr size_t kOwnMappingBytes = 2 * 1024 * 1024;

/// Makes every block of kOwnMappingBytes or more (large pictures while they are uploaded,
/// their textures in the software renderer, the music's samples) a mapping of its own,
/// handed back to the system when it is freed. By default glibc raises that limit each time such a
/// block is freed, up to 32 MB, so after the first scene the large blocks of the next come
/// from the heap, where the holes the freed ones leave keep their pages. Leaves the policy
/// as it is when the user chose one (glibc.malloc.mmap_threshold in GLIBC_TUNABLES, or
/// MALLOC_MMAP_THRESHOLD_), and where the C library is not glibc. True when it applied.
bool GiveLargeBlocksTheirOwnMappings();

}  // namespace engine
