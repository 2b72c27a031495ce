// A clip of sound: interleaved 16-bit samples at a fixed rate, and the small helpers
// around it (WAV encoding, level statistics, pitch shifting).
//
// A clip may be known by its length alone: the clip bank knows every clip's length from
// its recipe before any sample exists, and the null device needs nothing more.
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
  /// 16-bit signed samples, interleaved; empty while only the length is known.
  std::vector<int16_t> samples;
  /// The length in frames when no samples are held.
  size_t lengthFrames = 0;
  /// Made to be played in a loop (its end joins its start without a seam).
  bool loopable = false;

  bool hasSamples() const { return !samples.empty(); }
  size_t frames() const {
    if (samples.empty()) return lengthFrames;
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  /// Length in seconds.
  double duration() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
  /// Sample i as a value in [-1, 1].
  float At(size_t i) const { return static_cast<float>(samples[i]) / 32767.f; }
};

/// Level figures of a clip (over all channels, in [-1, 1] units).
struct ClipStats {
  double duration = 0;
  float peak = 0;   // largest |sample|
  float rms = 0;    // root mean square over all samples
};
ClipStats AnalyseClip(const AudioClip& clip);

/// A float sample in [-1, 1] as 16 bits, rounded and clamped (NaN becomes 0).
int16_t ToPcm16(float v);
/// The clip as a 16-bit PCM WAV file (RIFF bytes).
std::string EncodeWav16(const AudioClip& clip);
/// A copy played `pitch` times faster (and higher), by linear interpolation.
AudioClip Resampled(const AudioClip& clip, float pitch);

}  // namespace engine
