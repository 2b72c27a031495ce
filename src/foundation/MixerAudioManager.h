// The mixer adapter: sets the levels of the mixer groups "Master", "Music" and "SoundFX"
// (decibels) from linear volumes, and reads them back.
#pragma once
#include <string>

#include "platform/core/Component.h"

namespace engine {
class AudioModule;
}

namespace GameTool {

class MixerAudioManager : public engine::Component {
 public:
  TR_COMPONENT(MixerAudioManager)

  std::string masterMixerGroupName = "Master";
  std::string musicMixerGroupName = "Music";
  std::string soundFXMixerGroupName = "SoundFX";

  void Visit(engine::FieldVisitor& v) override;

  void ChangeMasterVolume(float value);
  void ChangeMusicVolume(float value);
  void ChangeSFXVolume(float value);
  /// The music group's level remapped to 0..1 (the dB value is logged).
  float GetMusicVolumn();
  float GetSoundFXVolumn();
  /// (dB + 80) / 80.
  static float Remap(float dB);
  /// 20 log10(min(v, 1)) for v > 0, -80 dB for v <= 0.
  static float ToDb(float value);

  /// The mixer: the running engine's audio module (null without an engine).
  static engine::AudioModule* masterMixer();

 private:
  void SetGroup(const std::string& group, float value);
  float ReadGroup(const std::string& group);
};

}  // namespace GameTool
