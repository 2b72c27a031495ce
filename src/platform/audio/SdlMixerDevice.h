// The real audio output through SDL_mixer: 44100 Hz stereo, many mixing channels so
// one-shots overlap, one channel kept for the music track (looped without a seam).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerDevice : public AudioDevice {
 public:
  SdlMixerDevice() = default;
  ~SdlMixerDevice() override;
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

  /// Opens the output with `channels` mixing channels (at least 32). On failure returns
  /// false with the reason in `error` and leaves nothing open.
  bool Open(int channels = 48, std::string* error = nullptr);
  bool isOpen() const { return open_; }
  const char* backendName() const override { return "sdl_mixer"; }
  /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
  std::string driver() const;
  int channelCount() const { return static_cast<int>(channelGen_.size()); }
  /// Forgets converted clips (after the clip bank was rendered again). A clip in the
  /// output's format plays from the bank's own samples: the bank must not drop or replace
  /// them before this is called (AudioModule::SetClips does both in that order).
  void ForgetClips();
  void Prepare(const AudioClip& clip) override;

 protected:
  bool DoPlay(const AudioClip& clip, VoiceInfo& v) override;
  void DoStop(VoiceInfo& v) override;
  void DoGain(VoiceInfo& v) override;
  bool DoIsPlaying(const VoiceInfo& v) override;

 private:
  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
  int FindChannel(bool music);
  void Close();

  bool open_ = false;
  bool ownsSubsystem_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<int64_t> channelGen_;   // bumped on every start on that channel
  std::vector<uint64_t> channelAge_;  // order of the starts, to pick the oldest voice
  std::vector<bool> channelLoop_;
  uint64_t starts_ = 0;
};

}  // namespace engine
