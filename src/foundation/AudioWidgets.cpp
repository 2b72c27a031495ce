/*
 * Connects buttons, toggles and sliders to the sound settings, in two separate sets. The first set
 * writes to the save data and the audio manager; the second works directly on the engine's
 * listener volume or the background music source and keeps its state in the key-value store. In
 * both, Awake finds the controls and attaches listeners, and OnEnable or Start then shows the
 * stored state. Listeners hold a checked reference to their widget, so an event that comes after
 * the widget is gone does nothing.
 */
#include "foundation/AudioWidgets.h"

#include "platform/core/Engine.h"
#include "foundation/AudioManager.h"
#include "foundation/GameData.h"
#include "foundation/SaveKeys.h"
#include "foundation/ServiceStandIns.h"
#include "foundation/UIPanel.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/KeyValueStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/data/ComponentRegistry.h"

namespace GameTool {

using engine::KeyValueStore;

// Falls back to a search of the engine's objects when no manager has registered itself as the
// instance yet. Without an engine or a manager the call is silently dropped.
void PlaySound(const std::string& name) {
  if (!engine::Engine::HasCurrent()) return;
  AudioManager* a = AudioManager::Exists() ? AudioManager::Instance()
                                           : engine::Engine::Current().FindObjectOfType<AudioManager>();
  if (a) a->Shot(name);
}

// ---------------------------------------------------------------- ButtonSound

void ButtonSound::Visit(engine::FieldVisitor& v) { v.Enum("toggleType", toggleType); }

// A button gets the click sound, and a toggle gets the handlers its kind asks for. Both parts are
// optional and independent, so an object with neither control is left alone.
void ButtonSound::Awake() {
  if (auto* b = GetComponent<engine::Button>()) b->AddListener([] { PlaySound("button"); });
  if (auto* t = GetComponent<engine::Toggle>()) {
    engine::Ref<ButtonSound> self(this);
    // Takes a member function and adds a listener that calls it on this widget, if the widget
    // still exists.
    auto bind = [&](void (ButtonSound::*h)(bool)) {
      t->onValueChanged.push_back([self, h](bool on) {
        if (ButtonSound* s = self.get()) (s->*h)(on);
      });
    };
    switch (toggleType) {
      case SoundToggleKind::Music: bind(&ButtonSound::SetMusicOn); break;
      case SoundToggleKind::Sound: bind(&ButtonSound::SetSFXOn); break;
      // One toggle drives both settings here, so two handlers are attached and both receive the
      // same value.
      case SoundToggleKind::All:
        bind(&ButtonSound::SetMusicOn);
        bind(&ButtonSound::SetSFXOn);
        break;
      case SoundToggleKind::Vibrate: bind(&ButtonSound::VibrateOn); break;
      case SoundToggleKind::None: break;
    }
  }
}

void ButtonSound::OnEnable() {
  auto* t = GetComponent<engine::Toggle>();
  GameData* gd = GameData::I();
  if (!t || !gd) return;
  switch (toggleType) {
    case SoundToggleKind::Music: t->SetIsOn(gd->Music(), false); break;
    case SoundToggleKind::Sound: t->SetIsOn(gd->SoundFX(), false); break;
    // The combined toggle shows on just when both settings are on; with music on and effects off
    // it shows off.
    case SoundToggleKind::All: t->SetIsOn(gd->Music() && gd->SoundFX(), false); break;
    default: break;
  }
}

void ButtonSound::VibrateOn(bool isOn) {
  if (GameData* gd = GameData::I()) gd->SetVibrate(isOn);
}

// The save data is written here as well as inside the manager, so the choice is kept even when no
// manager exists.
void ButtonSound::SetMusicOn(bool isOn) {
  if (GameData* gd = GameData::I()) gd->SetMusic(isOn);
  if (AudioManager::Exists()) AudioManager::Instance()->SetMusic(isOn);
}

void ButtonSound::SetSFXOn(bool isOn) {
  if (GameData* gd = GameData::I()) gd->SetSoundFX(isOn);
  if (AudioManager::Exists()) AudioManager::Instance()->SetSoundFX(isOn);
}

// ---------------------------------------------------------------- SettingPopup

void SettingPopup::Visit(engine::FieldVisitor& v) {
  v.Field("soundToggle", soundToggle);
  v.Field("musicToggle", musicToggle);
  v.Field("vibrateToggle", vibrateToggle);
  v.Field("soundOff", soundOff);
  v.Field("musicOff", musicOff);
  v.Field("vibrateOff", vibrateOff);
  v.Field("versionText", versionText);
  v.Field("closeButtons", closeButtons);
}

// Attaches the three toggle handlers and the close buttons; a control that is not set in the data
// is skipped.
void SettingPopup::Awake() {
  engine::Ref<SettingPopup> self(this);
  auto bind = [&](engine::Toggle* t, void (SettingPopup::*h)(bool)) {
    if (!t) return;
    t->onValueChanged.push_back([self, h](bool on) {
      if (SettingPopup* s = self.get()) (s->*h)(on);
    });
  };
  bind(soundToggle.get(), &SettingPopup::OnSoundChanged);
  bind(musicToggle.get(), &SettingPopup::OnMusicChanged);
  bind(vibrateToggle.get(), &SettingPopup::OnVibrateChanged);
  for (auto& b : closeButtons)
    if (b) b->AddListener([self] {
        if (SettingPopup* s = self.get()) s->Close();
      });
}

// Finds the picture that marks a switched-off setting. If none is set, it takes the first child of
// the toggle that has an image on it or below it, and stores that in the caller's reference, so
// the search runs once. Returns null when there is neither a mark nor a toggle to search.
engine::Object* SettingPopup::OffMark(engine::Ref<engine::Object>& mark, engine::Toggle* t) {
  if (mark) return mark.get();
  if (!t) return nullptr;
  for (auto* ch : t->transform().children())
    if (auto* img = ch->object()->GetComponentInChildren<engine::Image>(true)) {
      mark.Reset(img->object());
      return img->object();
    }
  return nullptr;
}

void SettingPopup::Show(engine::Ref<engine::Object>& mark, engine::Toggle* t, bool on) {
  // The mark means off, so it is active exactly when the setting is not.
  if (engine::Object* m = OffMark(mark, t)) m->SetActive(!on);
}

void SettingPopup::OnEnable() {
  GameData* gd = GameData::I();
  // Without save data every setting is shown as on.
  bool sfx = gd ? gd->SoundFX() : true, mus = gd ? gd->Music() : true, vib = gd ? gd->Vibrate() : true;
  if (auto* t = soundToggle.get()) t->SetIsOn(sfx, false);
  if (auto* t = musicToggle.get()) t->SetIsOn(mus, false);
  if (auto* t = vibrateToggle.get()) t->SetIsOn(vib, false);
  // The marks are set explicitly here as well, so they match the toggles as soon as the popup
  // opens.
  Show(soundOff, soundToggle.get(), sfx);
  Show(musicOff, musicToggle.get(), mus);
  Show(vibrateOff, vibrateToggle.get(), vib);
  if (auto* t = versionText.get()) t->text = std::string("V ") + kApplicationVersion;
}

void SettingPopup::OnSoundChanged(bool isOn) {
  Show(soundOff, soundToggle.get(), isOn);
  GameData* gd = GameData::I();
  if (gd) gd->SetSoundFX(isOn);
  // The value is read back from the save data after the write, so the manager follows what is
  // stored; the toggle's own value is used just when there is no save data.
  if (AudioManager::Exists()) AudioManager::Instance()->SetSoundFX(gd ? gd->SoundFX() : isOn);
  FoundationServices::Analytics().TrackEvent("screen_follow", {{"setting", isOn ? "sfx_on" : "sfx_off"}});
}

void SettingPopup::OnMusicChanged(bool isOn) {
  Show(musicOff, musicToggle.get(), isOn);
  GameData* gd = GameData::I();
  if (gd) gd->SetMusic(isOn);
  // Same order as for effects: store first, then hand the stored value to the manager.
  if (AudioManager::Exists()) AudioManager::Instance()->SetMusic(gd ? gd->Music() : isOn);
  FoundationServices::Analytics().TrackEvent("screen_follow", {{"setting", isOn ? "music_on" : "music_off"}});
}

// Vibration has no part in the audio manager, so saving it is enough.
void SettingPopup::OnVibrateChanged(bool isOn) {
  Show(vibrateOff, vibrateToggle.get(), isOn);
  if (GameData* gd = GameData::I()) gd->SetVibrate(isOn);
  FoundationServices::Analytics().TrackEvent("screen_follow", {{"setting", isOn ? "vibrate_on" : "vibrate_off"}});
}

void SettingPopup::Close() {
  // A popup that is a panel closes through the panel; a plain object is simply deactivated.
  if (auto* p = GetComponent<UIPanel>()) p->SetVisible(false, false);
  else object()->SetActive(false);
}

// ---------------------------------------------------------------- SliderAudio

void SliderAudio::Visit(engine::FieldVisitor& v) {
  v.Field("isMusic", isMusic);
  v.Field("slider", slider);
}

void SliderAudio::Awake() {
  // A slider set in the data wins over the one on the same object.
  if (!slider) slider.Reset(GetComponent<engine::Slider>());
  if (auto* s = slider.get()) {
    engine::Ref<SliderAudio> self(this);
    s->onValueChanged.push_back([self](float v) {
      SliderAudio* me = self.get();
      // The manager is looked up at each change rather than kept, because it may not exist yet
      // when this widget awakes.
      if (!me || !AudioManager::Exists()) return;
      if (me->isMusic) AudioManager::Instance()->SetMusicVolume(v);
      else AudioManager::Instance()->SetSoundFXVolume(v);
    });
  }
}

void SliderAudio::OnEnable() {
  GameData* gd = GameData::I();
  // Shows the saved level each time the widget is enabled, so changes made elsewhere appear.
  if (auto* s = slider.get(); s && gd) s->SetValue(isMusic ? gd->MusicVolume() : gd->SoundFXVolume(), false);
}

// ---------------------------------------------------------------- ChangeSoundByTheme

void ChangeSoundByTheme::Visit(engine::FieldVisitor& v) {
  v.Field("audioSource", audioSource);
  v.Field("clips", clips);
}

void ChangeSoundByTheme::Awake() {
  if (!audioSource) audioSource.Reset(GetComponent<engine::AudioSource>());
}

void ChangeSoundByTheme::InitSound() { InitSound(FoundationServices::Gameplay().CurrentTheme()); }

void ChangeSoundByTheme::InitSound(int typeMap) {
  auto* src = audioSource.get();
  // The theme must be from 0 to 3 and also have a clip: with three clips, theme 3 returns and the
  // source keeps its current clip.
  if (!src || typeMap < 0 || typeMap > 3 || static_cast<size_t>(typeMap) >= clips.size()) return;
  // Just the clip is replaced; starting playback is left to the caller.
  src->clip = clips[static_cast<size_t>(typeMap)];
}

// ---------------------------------------------------------------- second widget set

namespace {
engine::AudioModule* Audio() {
  return engine::Engine::HasCurrent() ? &engine::Engine::Current().Module<engine::AudioModule>() : nullptr;
}
// Writes 1, meaning on, when the key is missing, so a first run starts with sound and an existing
// choice is not overwritten.
void EnsureKey(const char* key) {
  if (!KeyValueStore::HasKey(key)) KeyValueStore::SetInt(key, 1);
}
void SetSprite(engine::Image* img, const std::string& s) {
  if (img) img->sprite = s;
}
// Finds an object by its scene path and returns the wanted component on it, or null if the engine,
// the object or the component is missing.
template <class B>
B* ButtonAt(const char* path) {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Object* o = engine::Engine::Current().Find(path);
  return o ? o->GetComponent<B>() : nullptr;
}
// Works for any component type with a Click method; without a button on the same object nothing is
// attached.
template <class W>
void BindClick(W* w) {
  if (auto* b = w->template GetComponent<engine::Button>()) {
    engine::Ref<W> self(w);
    b->AddListener([self] {
      if (W* s = self.get()) s->Click();
    });
  }
}
// Expects the type to have a slider reference and an OnValue method. It fills an empty reference
// from the same object, which the Start methods then read.
template <class W>
void BindSlider(W* w) {
  if (!w->slider) w->slider.Reset(w->template GetComponent<engine::Slider>());
  if (auto* s = w->slider.get()) {
    engine::Ref<W> self(w);
    s->onValueChanged.push_back([self](float v) {
      if (W* me = self.get()) me->OnValue(v);
    });
  }
}
}  // namespace

// Looks the object up by name on every call, so callers must accept null in scenes without
// background music.
engine::AudioSource* BackgroundMusicSource() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Object* o = engine::Engine::Current().Find("BackgroundMusic");
  return o ? o->GetComponent<engine::AudioSource>() : nullptr;
}

void SoundButton::Visit(engine::FieldVisitor& v) {
  v.Field("onSprite", onSprite);
  v.Field("offSprite", offSprite);
  v.Field("image", image);
}
void SoundButton::Awake() {
  if (!image) image.Reset(GetComponent<engine::Image>());
  BindClick(this);
}
void SoundButton::Start() {
  EnsureKey(SaveKeys::sound_on);
  // Applies the stored value before the sprite is updated, because the sprite follows the live
  // listener volume and not the key.
  if (auto* a = Audio()) a->SetListenerVolume(static_cast<float>(KeyValueStore::GetInt(SaveKeys::sound_on, 1)));
  UpdateSprite();
}
void SoundButton::Click() {
  auto* a = Audio();
  if (!a) return;
  // Toggles on the live volume: any level above 0, such as 0.4, goes to 0, and 0 goes to 1.
  float v = a->listenerVolume() > 0 ? 0.f : 1.f;
  a->SetListenerVolume(v);
  KeyValueStore::SetInt(SaveKeys::sound_on, static_cast<int>(v));
  UpdateSprite();
}
void SoundButton::UpdateSprite() {
  auto* a = Audio();
  // Without an audio module the off sprite is shown.
  SetSprite(image.get(), a && a->listenerVolume() > 0 ? onSprite : offSprite);
}

void SoundSlider::Visit(engine::FieldVisitor& v) { v.Field("slider", slider); }
void SoundSlider::Awake() { BindSlider(this); }
void SoundSlider::Start() {
  EnsureKey(SaveKeys::sound_on);
  if (auto* s = slider.get()) s->SetValue(static_cast<float>(KeyValueStore::GetInt(SaveKeys::sound_on, 1)), false);
}
void SoundSlider::OnValue(float v) {
  if (auto* a = Audio()) a->SetListenerVolume(v);
  KeyValueStore::SetInt(SaveKeys::sound_on, static_cast<int>(v));
  // The button is optional. It is refreshed after the volume has changed, since it picks its
  // sprite from that volume.
  if (auto* b = ButtonAt<SoundButton>("SoundButton/Button")) b->UpdateSprite();
}

void MusicButton::Visit(engine::FieldVisitor& v) {
  v.Field("onSprite", onSprite);
  v.Field("offSprite", offSprite);
  v.Field("image", image);
}
void MusicButton::Awake() {
  if (!image) image.Reset(GetComponent<engine::Image>());
  BindClick(this);
}
void MusicButton::Start() {
  EnsureKey(SaveKeys::music_on);
  // The stored value goes to the source's own volume, which affects this one source and not the
  // listener.
  if (auto* m = BackgroundMusicSource()) m->volume = static_cast<float>(KeyValueStore::GetInt(SaveKeys::music_on, 1));
  UpdateSprite();
}
void MusicButton::Click() {
  auto* m = BackgroundMusicSource();
  // With no music source in the scene a click changes nothing, not even the stored value.
  if (!m) return;
  m->volume = m->volume > 0 ? 0.f : 1.f;
  KeyValueStore::SetInt(SaveKeys::music_on, static_cast<int>(m->volume));
  UpdateSprite();
}
void MusicButton::UpdateSprite() {
  auto* m = BackgroundMusicSource();
  // The live source decides when there is one; otherwise the stored value does, so the button
  // still shows the right state in a scene without music.
  bool on = m ? m->volume > 0 : KeyValueStore::GetInt(SaveKeys::music_on, 1) > 0;
  SetSprite(image.get(), on ? onSprite : offSprite);
}

void MusicSlider::Visit(engine::FieldVisitor& v) { v.Field("slider", slider); }
void MusicSlider::Awake() { BindSlider(this); }
void MusicSlider::Start() {
  EnsureKey(SaveKeys::music_on);
  if (auto* s = slider.get()) s->SetValue(static_cast<float>(KeyValueStore::GetInt(SaveKeys::music_on, 1)), false);
}
void MusicSlider::OnValue(float v) {
  // The stored value is written even without a music source, and the button is refreshed last so
  // that it sees the new state.
  if (auto* m = BackgroundMusicSource()) m->volume = v;
  KeyValueStore::SetInt(SaveKeys::music_on, static_cast<int>(v));
  if (auto* b = ButtonAt<MusicButton>("MusicButton/Button")) b->UpdateSprite();
}

}  // namespace GameTool

TWINROLL_COMPONENT(GameTool::ButtonSound);
TWINROLL_COMPONENT(GameTool::SettingPopup);
TWINROLL_COMPONENT(GameTool::SliderAudio);
TWINROLL_COMPONENT(GameTool::ChangeSoundByTheme);
TWINROLL_COMPONENT(GameTool::SoundButton);
TWINROLL_COMPONENT(GameTool::SoundSlider);
TWINROLL_COMPONENT(GameTool::MusicButton);
TWINROLL_COMPONENT(GameTool::MusicSlider);
