/*
 * Converts between linear volumes and decibel levels, with inputs limited to the mixer's range.
 */
#include "platform/audio/Decibel.h"

#include <algorithm>
#include <cmath>

namespace engine {

float LinearToDb(float v) {
  if (!(v > 0.f)) return kMinDb;  // also NaN
  return std::max(kMinDb, 20.f * std::log10(std::min(v, 1.f)));
}

float DbToLinear(float dB) {
  // The formula alone would give 0.0001 at -80 dB, not silence. NaN ends here too.
  if (!(dB > kMinDb)) return 0.f;
  return std::pow(10.f, std::min(dB, kMaxDb) / 20.f);
}

float RemapDb(float dB) { return (dB + 80.f) / 80.f; }

}  // namespace engine
