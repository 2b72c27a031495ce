// Coin and heart sums that stay inside the 32-bit range of the saved counters: a sum that
// would pass the largest (or smallest) value stops there instead of wrapping round.
#pragma once
#include <cstdint>
#include <limits>

namespace gameplay {

/// a + b, held within the range of int32_t.
inline int32_t ClampedSum(int64_t a, int64_t b) {
  const int64_t s = a + b;  // two int32-range values (or a product below) never overflow 64 bits
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}

}  // namespace gameplay
