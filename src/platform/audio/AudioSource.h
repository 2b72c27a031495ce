// A sound player on an object: one clip, its volume, pitch and loop flag. It starts when
// enabled if `playOnAwake` is set, and stops when its object is disabled or destroyed.
// Changing `volume` or `mute` while it plays takes effect at the end of the frame; a new
// `pitch` or `clip` takes effect at the next Play.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class AudioModule;

class AudioSource : public Component {
 public:
  TR_COMPONENT(AudioSource)

  std::string clip;
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  /// Mixer group: "SoundFX" or "Music".
  std::string outputAudioMixerGroup = "SoundFX";

  /// Starts the clip from its beginning (restarting it if it plays).
  void Play();
  void Stop();
  /// Plays another clip once over this source (it does not replace `clip`).
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.f);
  bool isPlaying() const;

  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Pushes volume/mute changes to the device; false once nothing plays any more.
  bool Sync(AudioModule& m);

 private:
  AudioModule* Module() const;
  float Level() const { return mute ? 0.f : volume; }
  int voice_ = 0;
  std::vector<int> extra_;
  float sentLevel_ = 1.f;
};

}  // namespace engine
