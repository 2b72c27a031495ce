/*
 * Produces repeatable pseudo-random numbers: Next() steps four 64-bit words, the other draws map
 * its bits to a range, and the static Random calls share one Rng with a fixed starting seed.
 */
#include "platform/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
Rng& Shared() {
  static Rng r(20261222);
  return r;
}
}  // namespace

void Rng::Seed(uint64_t seed) {
  for (auto& v : s_) v = SplitMix(seed);
}
uint64_t Rng::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0]; s_[3] ^= s_[1]; s_[1] ^= s_[2]; s_[0] ^= s_[3];
  s_[2] ^= t; s_[3] = Rotl(s_[3], 45);
  return result;
}
int Rng::Range(int lo, int hi) {
  // An empty range draws nothing, so the stream does not advance.
  if (hi <= lo) return lo;
  // Widening first avoids overflow: INT_MIN to INT_MAX gives a span of 4294967295.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(Next() % span));
}
// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below 1.
float Rng::Value() { return static_cast<float>((Next() >> 40) * (1.0 / 16777216.0)); }
float Rng::Range(float lo, float hi) {
  double u = (Next() >> 11) * (1.0 / 9007199254740991.0);  // [0,1]
  return static_cast<float>(lo + (hi - lo) * u);
}

void Random::Seed(uint64_t seed) { Shared().Seed(seed); }
int Random::Range(int a, int b) { return Shared().Range(a, b); }
float Random::Range(float a, float b) { return Shared().Range(a, b); }
float Random::Value() { return Shared().Value(); }
uint64_t Random::Next() { return Shared().Next(); }

}  // namespace engine
