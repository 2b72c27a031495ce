// The one seeded random source of the game. Platform independent (own generator and
// own range mapping), so a seed gives the same numbers on every machine.
#pragma once
#include <cstdint>

namespace engine {

class Random {
 public:
  /// Reseeds the shared source.
  static void Seed(uint64_t seed);
  /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [min, max].
  static float Range(float min, float max);
  /// Float in [0, 1).
  static float Value();
  /// Raw 64 bits.
  static uint64_t Next();
};

/// An independent generator (splitmix64 seeded xoshiro256**), for code that needs its own stream.
class Rng {
 public:
  explicit Rng(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  int Range(int minInclusive, int maxExclusive);
  float Range(float min, float max);
  float Value();

 private:
  uint64_t s_[4];
};

}  // namespace engine
