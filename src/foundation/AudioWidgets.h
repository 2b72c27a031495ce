// Small components that bind buttons, toggles and sliders to the sound, music and
// vibration settings, the settings pop-up, and the theme sound of a level object.
#pragma once
#include <string>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace GameTool {

/// Plays a sound through the audio player when there is one (nothing otherwise).
void PlaySound(const std::string& name);

/// What a toggle carrying ButtonSound stands for.
enum class SoundToggleKind { None = 0, Music = 1, Sound = 2, All = 3, Vibrate = 4 };
TWINROLL_ENUM_NAMES(SoundToggleKind, None, Music, Sound, All, Vibrate)

/// On a button: plays "button" on every click. On a toggle: shows the setting of its kind
/// when enabled and saves changes through the handlers below.
class ButtonSound : public engine::Component {
 public:
  TR_COMPONENT(ButtonSound)
  SoundToggleKind toggleType = SoundToggleKind::None;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

  void VibrateOn(bool isOn);
  void SetMusicOn(bool isOn);
  void SetSFXOn(bool isOn);
};

/// The settings pop-up (page "SettingPage"): sound, music and vibration switches and the
/// version text.
class SettingPopup : public engine::Component {
 public:
  TR_COMPONENT(SettingPopup)
  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> musicToggle;
  engine::Ref<engine::Toggle> vibrateToggle;
  /// The "off" marks; when left out, the first image inside each toggle.
  engine::Ref<engine::Object> soundOff;
  engine::Ref<engine::Object> musicOff;
  engine::Ref<engine::Object> vibrateOff;
  engine::Ref<engine::Text> versionText;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

  void OnSoundChanged(bool isOn);
  void OnMusicChanged(bool isOn);
  void OnVibrateChanged(bool isOn);
  void Close();

 private:
  static engine::Object* OffMark(engine::Ref<engine::Object>& mark, engine::Toggle* t);
  void Show(engine::Ref<engine::Object>& mark, engine::Toggle* t, bool on);
};

/// A volume slider showing the saved music (isMusic) or sound-effect volume.
class SliderAudio : public engine::Component {
 public:
  TR_COMPONENT(SliderAudio)
  bool isMusic = true;
  engine::Ref<engine::Slider> slider;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
};

/// Gives its audio source the clip of the level theme: Jungle, Factory, Magma, Ice = the
/// first to fourth clip of `clips`.
class ChangeSoundByTheme : public engine::Component {
 public:
  TR_COMPONENT(ChangeSoundByTheme)
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<std::string> clips;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  /// Uses the theme of the loaded level.
  void InitSound();
  void InitSound(int typeMap);
};

// ---- the second widget set: key-value switches "sound_on" / "music_on" --------------

/// Button that switches the global listener volume between 1 and 0 (key "sound_on").
class SoundButton : public engine::Component {
 public:
  TR_COMPONENT(SoundButton)
  std::string onSprite = "sound_on";
  std::string offSprite = "sound_off";
  engine::Ref<engine::Image> image;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Click();
  /// Shows the sprite of the current listener volume.
  void UpdateSprite();
};

/// Slider for the global listener volume; stores the value as a whole number.
class SoundSlider : public engine::Component {
 public:
  TR_COMPONENT(SoundSlider)
  engine::Ref<engine::Slider> slider;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnValue(float v);
};

/// Button that switches the volume of the persistent "BackgroundMusic" object (key "music_on").
class MusicButton : public engine::Component {
 public:
  TR_COMPONENT(MusicButton)
  std::string onSprite = "music_on";
  std::string offSprite = "music_off";
  engine::Ref<engine::Image> image;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Click();
  void UpdateSprite();
};

class MusicSlider : public engine::Component {
 public:
  TR_COMPONENT(MusicSlider)
  engine::Ref<engine::Slider> slider;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnValue(float v);
};

/// The audio source of the object named "BackgroundMusic" (null when there is none).
engine::AudioSource* BackgroundMusicSource();

}  // namespace GameTool
