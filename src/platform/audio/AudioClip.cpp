/*
 * Measures, encodes and resamples clips of interleaved 16-bit samples. The functions share no
 * state and leave their input unchanged. Measuring and resampling also work on a clip known by
 * length alone, while encoding one yields a WAV header with an empty data chunk.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {

ClipStats AnalyseClip(const AudioClip& clip) {
  ClipStats s;
  s.duration = clip.duration();
  // A square can reach about 1.07e9, so two of them could already overflow a 32-bit signed int.
  double sum = 0;
  int peak = 0;
  for (int16_t v : clip.samples) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
    sum += static_cast<double>(v) * v;
  }
  s.peak = static_cast<float>(peak) / 32767.f;
  if (!clip.samples.empty())
    s.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples.size())) / 32767.0);
  return s;
}

int16_t ToPcm16(float v) {
  // A NaN would pass through the clamp and has no defined rounding; infinities also become silence
  // here, not full scale.
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -1.f, 1.f);
  return static_cast<int16_t>(std::lround(v * 32767.f));
}

namespace {
// Shifting gives little-endian bytes on any host: 44100 (0xAC44) is written as 44 AC 00 00.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>((v >> 8) & 0xff));
}
}  // namespace

std::string EncodeWav16(const AudioClip& clip) {
  const std::vector<int16_t>& pcm = clip.samples;
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  const uint16_t ch = static_cast<uint16_t>(clip.channels);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 36 of the 44 header bytes.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, ch);
  Put32(s, static_cast<uint32_t>(clip.sampleRate));
  Put32(s, static_cast<uint32_t>(clip.sampleRate) * ch * 2);
  Put16(s, static_cast<uint16_t>(ch * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  if constexpr (std::endian::native == std::endian::little) {
    const size_t at = s.size();
    s.resize(at + dataBytes);
    if (dataBytes) std::memcpy(s.data() + at, pcm.data(), dataBytes);
  } else {
    for (int16_t v : pcm) Put16(s, static_cast<uint16_t>(v));
  }
  return s;
}

AudioClip Resampled(const AudioClip& clip, float pitch) {
  AudioClip out;
  out.name = clip.name;
  out.sampleRate = clip.sampleRate;
  out.channels = clip.channels;
  out.loopable = clip.loopable;
  // The negated test also catches NaN.
  if (!(pitch > 0.01f) || clip.frames() == 0) pitch = 1.f;
  const size_t inFrames = clip.frames();
  // One frame at pitch 2 would floor to 0, so the minimum keeps it.
  const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(std::floor(static_cast<double>(inFrames) / pitch)));
  if (!clip.hasSamples()) {
    out.lengthFrames = outFrames;
    return out;
  }
  const int ch = clip.channels;
  out.samples.resize(outFrames * static_cast<size_t>(ch));
  for (size_t f = 0; f < outFrames; ++f) {
    // At pitch 1.5, output frame 3 reads position 4.5, halfway between input frames 4 and 5.
    double pos = static_cast<double>(f) * pitch;
    size_t i0 = static_cast<size_t>(pos);
    double frac = pos - static_cast<double>(i0);
    size_t i1 = i0 + 1;
    // Wrapping blends a loop's last frame into its first; other clips hold their last frame.
    if (clip.loopable) { i0 %= inFrames; i1 %= inFrames; }
    else { i0 = std::min(i0, inFrames - 1); i1 = std::min(i1, inFrames - 1); }
    for (int c = 0; c < ch; ++c) {
      double a = clip.samples[i0 * ch + c], b = clip.samples[i1 * ch + c];
      out.samples[f * ch + c] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
    }
  }
  return out;
}

}  // namespace engine
