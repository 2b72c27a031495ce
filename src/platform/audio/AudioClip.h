// A clip of synthesised sound: interleaved float samples in [-1, 1] at a fixed rate, and
// the small helpers around it (WAV encoding, level statistics).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 44100;

struct AudioClip {
  std::string name;
  int sampleRate = kAudioSampleRate;
  /// 1 (mono) or 2 (stereo, interleaved left/right).
  int channels = 1;
  std::vector<float> samples;
  /// Made to be played in a loop (its end joins its start without a seam).
  bool loopable = false;

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  /// Length in seconds.
  double duration() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

/// Level figures of a clip (over all channels).
struct ClipStats {
  double duration = 0;
  float peak = 0;   // largest |sample|
  float rms = 0;    // root mean square over all samples
  bool finite = true;  // no NaN or infinity
};
ClipStats AnalyseClip(const AudioClip& clip);

/// The clip as a 16-bit PCM WAV file (RIFF bytes).
std::string EncodeWav16(const AudioClip& clip);
/// 16-bit interleaved samples, rounded and clamped.
std::vector<int16_t> ToPcm16(const AudioClip& clip);
/// A copy played `pitch` times faster (and higher), by linear interpolation.
AudioClip Resampled(const AudioClip& clip, float pitch);

}  // namespace engine
