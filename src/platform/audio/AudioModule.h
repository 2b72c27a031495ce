// The engine's sound: the clip bank, the device, one-shots, the music player, the mixer
// groups ("Master", "Music", "SoundFX", levels in decibels) and the listener volume.
//
//   auto& audio = engine.Module<AudioModule>();
//   audio.PlayOneShot("jump");
//   audio.PlayMusic("BG");
//   audio.SetGroupDb("Music", LinearToDb(0.5f));
//
// A voice's gain = its volume × 10^(group dB / 20) × 10^(Master dB / 20) × listener volume.
// The device is chosen on first use: $TWINROLL_AUDIO = "null" or "sdl"; otherwise the SDL
// device, except under tests ($TWINROLL_TEST) where the null device is used. When no
// output can be opened the null device takes over and a log line says why.
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/Decibel.h"
#include "platform/core/Engine.h"

namespace engine {

class AudioSource;

inline constexpr const char* kMasterGroup = "Master";
inline constexpr const char* kMusicGroup = "Music";
inline constexpr const char* kSoundFXGroup = "SoundFX";

class AudioModule : public EngineModule {
 public:
  explicit AudioModule(Engine& e);
  ~AudioModule() override;
  int order() const override { return 600; }

  // ---- device
  /// The device in use (opened on first use).
  AudioDevice& device();
  /// The null device when that is the one in use, else null.
  NullAudioDevice* nullDevice();
  /// Replaces the device (everything playing stops).
  void UseDevice(std::unique_ptr<AudioDevice> d);
  void UseNullDevice() { UseDevice(std::make_unique<NullAudioDevice>()); }

  // ---- clips
  /// The clip bank, read from the default recipe file on first use. Its cache is
  /// $TWINROLL_SOUND_CACHE, else the folder "sound-cache" in the data directory.
  ClipBank& clips();
  /// Uses this bank instead of the recipe file.
  void SetClips(ClipBank bank);
  /// Opens the device and reads the recipes. A device that plays samples also gets the
  /// clip cache filled on a worker thread (clips missing from it are synthesised there),
  /// so the first play of each clip only reads its file. Call early at start-up.
  void Preload();
  /// The clip of that name, with its samples when the device plays them (a null device
  /// needs only lengths, so nothing is synthesised for it). Logs an unknown name once.
  const AudioClip* FindClip(const std::string& name);
  /// Waits for the worker that fills the clip cache (tests, tools).
  void WaitForCacheFill();

  // ---- one-shots
  /// Plays a clip once in the SoundFX group, overlapping whatever plays. Returns the voice
  /// (0 when the clip is unknown or nothing could play).
  int PlayOneShot(const std::string& name, float volume = 1.f, float pitch = 1.f);
  /// Stops every one-shot started through PlayOneShot.
  void StopOneShots();

  // ---- music
  /// Plays a track in the Music group. The same track already playing keeps playing.
  bool PlayMusic(const std::string& name, bool loop = true);
  void StopMusic();
  bool isMusicPlaying();
  const std::string& currentMusic() const { return musicName_; }
  /// The music player's own volume (0..1), under the Music group's level.
  void SetMusicVolume(float v);
  float musicVolume() const { return musicVolume_; }

  // ---- mixer
  /// Sets a group's level in dB, clamped to [-80, 20]; -80 is silence. False for an unknown group.
  bool SetGroupDb(const std::string& group, float dB);
  /// The level of a group (0 dB for an unknown one).
  float GetGroupDb(const std::string& group) const;
  /// 10^(dB/20) of that group alone.
  float GroupGain(const std::string& group) const;
  /// What a voice of volume 1 in `group` is multiplied by: group × Master × listener.
  float EffectiveGain(const std::string& group) const;
  /// The global listener volume, 0..1.
  void SetListenerVolume(float v);
  float listenerVolume() const { return listener_; }

  // ---- voices (used by AudioSource)
  int StartVoice(const std::string& clip, const std::string& group, float volume, float pitch, bool loop);
  void StopVoice(int voice);
  void SetVoiceVolume(int voice, float volume);
  bool IsVoicePlaying(int voice);
  void Track(AudioSource* s);
  void Untrack(AudioSource* s);

  // Frame hooks.
  void EndFrame() override;
  void ComponentDestroyed(Component* c) override;

 private:
  struct Voice {
    std::string group;
    float volume = 1;
  };
  void OpenDefaultDevice();
  void Reapply();
  void StopCacheFill();

  std::unique_ptr<AudioDevice> device_;
  ClipBank bank_;
  bool bankTried_ = false;
  std::map<std::string, float> groupsDb_;
  float listener_ = 1;
  std::map<int, Voice> voices_;
  std::vector<int> oneShots_;
  std::vector<AudioSource*> sources_;
  int musicVoice_ = 0;
  std::string musicName_;
  bool musicLoop_ = true;
  float musicVolume_ = 1;
  std::vector<std::string> warnedMissing_;
  std::thread cacheFill_;
  std::atomic<bool> stopFill_{false};
};

}  // namespace engine
