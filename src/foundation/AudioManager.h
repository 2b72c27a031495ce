// The one player of every short sound and of the background music, addressed by name.
// Volumes go through the mixer adapter (groups "Master", "Music", "SoundFX" in dB) and are
// saved in the record. A sound name is started at most once per mix window (0.05 s of
// real time), so a burst of identical shots plays once.
#pragma once
#include <string>
#include <vector>

#include "foundation/MixerAudioManager.h"
#include "foundation/SceneSingleton.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class AudioSource;
}

namespace GameTool {

/// A music track by name (`track` is a clip name of the clip bank).
struct MusicTrack {
  std::string name;
  std::string track;
  void Visit(engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("track", track);
  }
};

/// A sound by name with its variants (clip names); a shot plays one of them at random.
struct Sound {
  std::string name;
  std::vector<std::string> clips;
  void Visit(engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("clips", clips);
  }
};

class AudioManager : public AFramework::SceneSingleton<AudioManager> {
 public:
  TR_COMPONENT(AudioManager)

  engine::Ref<MixerAudioManager> mixerAudioManager;
  /// The music player (loops); a child "Music" is made when none is set.
  engine::Ref<engine::AudioSource> music;
  /// The one-shot player; a child "SFX" is made when none is set.
  engine::Ref<engine::AudioSource> sfx;
  std::vector<MusicTrack> tracks;
  std::vector<Sound> sounds;
  /// Name of the music last asked for.
  std::string currentTrack;
  /// When set, every game sound and music name gets an entry whose one variant is the
  /// clip of the same name (entries written in the data keep theirs).
  bool addGameSounds = false;

  /// Names played in the current mix window (kept in the engine's session).
  static std::vector<std::string>& mixBuffer();
  /// Length of the mix window in seconds.
  static constexpr float mixBufferClearDelay = 0.05f;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  /// Plays the named sound once (nothing for an unknown name, a name already played in
  /// this mix window, or a sound without variants).
  void Shot(const std::string& clip);
  /// Stops the one-shot player.
  void StopShot();
  /// Cross-fades to the track of that name; the name already asked for does nothing.
  void PlayMusic(const std::string& trackName);
  /// Fades the music out (0.3 s) when another clip plays, switches to `to` and fades in.
  void CrossFade(const std::string& to);
  /// Fades the music player's own volume to 1 or 0 over 1 s.
  void FadeVolumnMusic(bool isEnable);

  /// The first sound of that name, or null.
  Sound* GetSoundByName(const std::string& name);
  /// A random variant of that sound ("" when none).
  std::string GetAudioClip(const std::string& name);

  // Saved settings.
  void SetMusic(bool value);
  void SetMusicVolume(float value);
  void SetSoundFX(bool value);
  void SetSoundFXVolume(float value);
  void Mute(bool value);
  void SetMasterWithVolume(float value);
  // Not saved.
  void ChangeMasterVolume(float value);
  void ChangeMusicVolume(float value);
  void ChangeSFXVolume(float value);

  /// The cross-fade is running.
  bool isCrossFading() const;

 private:
  engine::Sequence MixWindow();
  engine::Sequence CrossFadeRoutine(std::string to);
  engine::Sequence FadeRoutine(float target, float duration);
  MixerAudioManager* Mixer();
  static float SavedMusicVolume();

  engine::SequenceHandle crossFade_;
  engine::SequenceHandle fade_;
};

}  // namespace GameTool
