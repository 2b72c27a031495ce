#include "platform/audio/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

SdlMixerDevice::~SdlMixerDevice() { Close(); }

bool SdlMixerDevice::Open(int channels, std::string* error) {
  if (open_) return true;
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    if (ownsSubsystem_) { SDL_QuitSubSystem(SDL_INIT_AUDIO); ownsSubsystem_ = false; }
    return false;
  };
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio init failed");
    ownsSubsystem_ = true;
  }
  if (Mix_OpenAudio(kAudioSampleRate, AUDIO_S16SYS, 2, 1024) != 0) return fail("Mix_OpenAudio failed");
  channels = std::max(32, channels);
  Mix_AllocateChannels(channels);
  channelGen_.assign(static_cast<size_t>(channels), 0);
  channelAge_.assign(static_cast<size_t>(channels), 0);
  channelLoop_.assign(static_cast<size_t>(channels), false);
  open_ = true;
  return true;
}

std::string SdlMixerDevice::driver() const {
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "";
}

void SdlMixerDevice::ForgetClips() {
  if (open_) Mix_HaltChannel(-1);
  for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
  chunks_.clear();
}

void SdlMixerDevice::Close() {
  if (!open_) return;
  ForgetClips();
  Mix_CloseAudio();
  open_ = false;
  if (ownsSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
  }
}

Mix_Chunk* SdlMixerDevice::ChunkFor(const AudioClip& clip, float pitch) {
  // A pitch from a scene file may be 0, negative or absurd: keep it to four octaves
  // either way before it becomes a whole number of cents (and a cache key).
  if (!(pitch > 0) || !std::isfinite(pitch)) pitch = 1.f;
  pitch = std::clamp(pitch, 1.f / 16.f, 16.f);
  const int cents = static_cast<int>(std::lround(std::log2(pitch) * 1200.0));
  if (!clip.hasSamples()) return nullptr;
  std::string key = clip.name + "#" + std::to_string(clip.frames()) + "@" + std::to_string(cents);
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  // A clip already in the output's format is played from the bank's own samples, without
  // a copy (the music track: the largest clip by far). The bank keeps them until
  // ForgetClips.
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (cents == 0 && Mix_QuerySpec(&freq, &format, &channels) && freq == clip.sampleRate && format == AUDIO_S16SYS &&
      channels == clip.channels) {
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.samples.data())),
                                         static_cast<Uint32>(clip.samples.size() * sizeof(int16_t)));
    if (chunk) {
      chunks_[key] = chunk;
      return chunk;
    }
  }
  // SDL_mixer converts the WAV to the output format on load.
  std::string wav = cents == 0 ? EncodeWav16(clip) : EncodeWav16(Resampled(clip, pitch));
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (chunk) chunks_[key] = chunk;
  return chunk;
}

void SdlMixerDevice::Prepare(const AudioClip& clip) {
  if (open_ && clip.hasSamples()) ChunkFor(clip, 1.f);
}

int SdlMixerDevice::FindChannel(bool music) {
  const int n = static_cast<int>(channelGen_.size());
  if (music) return 0;  // channel 0 belongs to the music track
  for (int ch = 1; ch < n; ++ch)
    if (!Mix_Playing(ch)) return ch;
  // All busy: take over the oldest voice that does not loop.
  int best = -1;
  for (int ch = 1; ch < n; ++ch)
    if (!channelLoop_[ch] && (best < 0 || channelAge_[ch] < channelAge_[best])) best = ch;
  if (best >= 0) Mix_HaltChannel(best);
  return best;
}

bool SdlMixerDevice::DoPlay(const AudioClip& clip, VoiceInfo& v) {
  if (!open_ || clip.frames() == 0) return false;
  Mix_Chunk* chunk = ChunkFor(clip, v.pitch);
  if (!chunk) return false;
  int ch = FindChannel(v.music);
  if (ch < 0) return false;
  if (v.music) Mix_HaltChannel(0);
  Mix_Volume(ch, std::clamp(static_cast<int>(std::lround(v.gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME));
  if (Mix_PlayChannel(ch, chunk, v.loop ? -1 : 0) < 0) return false;
  const size_t c = static_cast<size_t>(ch);
  ++channelGen_[c];
  channelAge_[c] = ++starts_;
  channelLoop_[c] = v.loop;
  v.handle = (channelGen_[c] << 8) | ch;
  return true;
}

void SdlMixerDevice::DoStop(VoiceInfo& v) {
  if (DoIsPlaying(v)) Mix_HaltChannel(static_cast<int>(v.handle & 0xff));
}

void SdlMixerDevice::DoGain(VoiceInfo& v) {
  if (!DoIsPlaying(v)) return;
  Mix_Volume(static_cast<int>(v.handle & 0xff),
             std::clamp(static_cast<int>(std::lround(v.gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME));
}

bool SdlMixerDevice::DoIsPlaying(const VoiceInfo& v) {
  if (!open_ || v.handle < 0) return false;
  const int ch = static_cast<int>(v.handle & 0xff);
  if (ch >= static_cast<int>(channelGen_.size())) return false;
  return channelGen_[static_cast<size_t>(ch)] == (v.handle >> 8) && Mix_Playing(ch);
}

}  // namespace engine
