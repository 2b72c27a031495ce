// How the process heap treats large blocks.
#pragma once
#include <cstddef>

namespace engine {

/// Blocks at least this large get a mapping of their own.
constexpr size_t kOwnMappingBytes = 128 * 1024;

/// Makes every block of kOwnMappingBytes or more (pictures while they are uploaded, the
/// software renderer's textures and buffers, sample buffers) a mapping of its own, handed
/// back to the system when it is freed. By default glibc raises that limit each time such a
/// block is freed, up to 32 MB, so after the first scene the large blocks of the next come
/// from the heap, where the holes the freed ones leave keep their pages. Leaves the policy
/// as it is when the user chose one (glibc.malloc.mmap_threshold in GLIBC_TUNABLES, or
/// MALLOC_MMAP_THRESHOLD_), and where the C library is not glibc. True when it applied.
bool GiveLargeBlocksTheirOwnMappings();

}  // namespace engine
