// Mixer levels: linear volumes (0..1) and group levels in decibels.
#pragma once

namespace engine {

/// The quietest mixer level; a group at this level is silent.
inline constexpr float kMinDb = -80.f;
/// The loudest level a group may be set to.
inline constexpr float kMaxDb = 20.f;

/// Linear volume to a group level: 20·log10(min(v, 1)) for v > 0, and -80 dB for v <= 0
/// (or NaN). So 0 -> -80 dB, 0.5 -> -6.02 dB, 1 and above -> 0 dB.
float LinearToDb(float v);
/// Group level to a linear gain: 10^(dB/20), with -80 dB and below giving 0 (silence).
float DbToLinear(float dB);
/// A level in [-80, 0] dB mapped back to 0..1: (dB + 80) / 80.
float RemapDb(float dB);

}  // namespace engine
