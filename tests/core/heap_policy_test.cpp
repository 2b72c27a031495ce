// Large blocks get mappings of their own, handed back when freed; a policy the user chose
// in the environment is left alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/HeapPolicy.h"

namespace engine {
namespace {

// Sets an environment variable for one scope, restoring what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

#ifdef __GLIBC__
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerHeap = true;
#else
constexpr bool kSanitizerHeap = false;
#endif
#else
constexpr bool kSanitizerHeap = false;
#endif
// Under AddressSanitizer its own allocator stands in for glibc's and takes no such setting.
#define SKIP_UNDER_SANITIZER_HEAP() \
  if (kSanitizerHeap) GTEST_SKIP() << "AddressSanitizer's allocator replaces glibc's"

TEST(HeapPolicy, AUserChoiceInTheEnvironmentIsLeftAlone) {
  SKIP_UNDER_SANITIZER_HEAP();
  struct Case {
    const char* tunables;
    const char* threshold;
    bool applies;
  } cases[] = {
      {nullptr, nullptr, true},
      {"glibc.malloc.arena_max=2", nullptr, true},  // another tunable: not a choice of this one
      {"glibc.malloc.mmap_threshold=65536", nullptr, false},
      {"glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=65536", nullptr, false},
      {nullptr, "65536", false},
  };
  for (const Case& c : cases) {
    ScopedEnv t("GLIBC_TUNABLES", c.tunables);
    ScopedEnv m("MALLOC_MMAP_THRESHOLD_", c.threshold);
    EXPECT_EQ(GiveLargeBlocksTheirOwnMappings(), c.applies)
        << (c.tunables ? c.tunables : "-") << " / " << (c.threshold ? c.threshold : "-");
  }
}

TEST(HeapPolicy, ABlockFreedDoesNotSendTheNextLargeOnesToTheHeap) {
  SKIP_UNDER_SANITIZER_HEAP();
  ScopedEnv t("GLIBC_TUNABLES", nullptr);
  ScopedEnv m("MALLOC_MMAP_THRESHOLD_", nullptr);
  ASSERT_TRUE(GiveLargeBlocksTheirOwnMappings());
  // glibc's own policy would raise its limit to the size of this block when it is freed,
  // and take the next large block from the heap.
  const size_t large = 2 * kOwnMappingBytes;
  void* volatile big = std::malloc(4 * kOwnMappingBytes);  // volatile: not optimised away
  ASSERT_NE(big, nullptr);
  std::free(big);
  size_t before = mallinfo2().hblkhd;
  void* volatile next = std::malloc(large);
  ASSERT_NE(next, nullptr);
  EXPECT_GE(mallinfo2().hblkhd, before + large);  // a mapping of its own
  std::free(next);
  EXPECT_LT(mallinfo2().hblkhd, before + large);  // handed back
  void* volatile small = std::malloc(kOwnMappingBytes / 4);
  size_t mapped = mallinfo2().hblkhd;
  std::free(small);
  EXPECT_EQ(mallinfo2().hblkhd, mapped);  // small blocks stay in the heap
}
#endif

}  // namespace
}  // namespace engine
