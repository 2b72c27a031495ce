/*
 * Plays sounds and music by name, mapping each name to a clip and handing it to one of two audio
 * sources. Awake prepares the sources, the mixer and the name tables, which the later calls rely
 * on. Shots pass through a list of recently played names that a looping sequence empties, while
 * music changes run as a sequence that moves the mixer's music volume. The Set methods store a
 * setting and then apply it, and the Change methods just pass a value to the mixer.
 */
#include "foundation/GameSession.h"
#include "foundation/AudioManager.h"

#include <algorithm>

#include "foundation/GameData.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"

namespace GameTool {

using engine::AudioSource;
using engine::NextFrame;
using engine::Sequence;

void AudioManager::Visit(engine::FieldVisitor& v) {
  v.Field("mixerAudioManager", mixerAudioManager);
  v.Field("music", music);
  v.Field("sfx", sfx);
  v.Records("tracks", tracks);
  v.Records("sounds", sounds);
  v.Field("currentTrack", currentTrack);
  v.Field("addGameSounds", addGameSounds);
}

namespace {
// Makes a child object with a source that stays silent until asked to play and feeds the given
// mixer group.
AudioSource* MakePlayer(engine::Object* parent, const char* name, const char* group, bool loop) {
  engine::Object* o = parent->scene()->CreateObject(name, &parent->transform());
  auto* s = o->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->loop = loop;
  s->outputAudioMixerGroup = group;
  return s;
}
}  // namespace

void AudioManager::Awake() {
  // A second manager stops here, before it creates players or takes over the volume hook.
  if (!CheckInstance()) return;
  if (!mixerAudioManager) {
    MixerAudioManager* m = GetComponent<MixerAudioManager>();
    if (!m) m = object()->AddComponent<MixerAudioManager>();
    mixerAudioManager.Reset(m);
  }
  if (!music) music.Reset(MakePlayer(object(), "Music", "Music", true));
  if (!sfx) sfx.Reset(MakePlayer(object(), "SFX", "SoundFX", false));
  if (addGameSounds) {
    // The game's sounds and music tracks are the ones the sound recipes make.
    engine::ClipBank& bank = engine().Module<engine::AudioModule>().clips();
    // Names already present are skipped, so entries from the data keep their own variants.
    for (const std::string& name : bank.SoundNames())
      if (!GetSoundByName(name)) sounds.push_back({name, {name}});
    for (const std::string& name : bank.TrackNames()) {
      if (std::none_of(tracks.begin(), tracks.end(), [&](const MusicTrack& t) { return t.name == name; }))
        tracks.push_back({name, name});
    }
  }
  // The save data applies the saved volumes on its first frame, through us.
  GameData::ApplyVolumes() = [](float master, float musicVol, float soundFX) {
    // The hook captures no pointer and looks up the live manager at each call, so it does nothing
    // when there is none.
    if (!AudioManager::Exists()) return;
    AudioManager* a = AudioManager::Instance();
    a->ChangeMasterVolume(master);
    a->ChangeMusicVolume(musicVol);
    a->ChangeSFXVolume(soundFX);
  };
}

void AudioManager::OnEnable() {
  if (removed()) return;
  StartSequence(MixWindow());
}

void AudioManager::OnDestroy() {
  // Only the live instance owns the volume hook.
  if (Exists() && Instance() == this) GameData::ApplyVolumes() = nullptr;
}

// Empties the name list on a running clock, not a set time after each shot. With frames of 0.02 s
// the sum reaches 0.06 on the third frame, and the list is cleared then. Unscaled time keeps it
// going while the game is paused or slowed.
Sequence AudioManager::MixWindow() {
  float sum = 0;
  for (;;) {
    co_await NextFrame();
    sum += engine().time().unscaledDeltaTime;
    if (sum >= mixBufferClearDelay) {
      mixBuffer().clear();
      sum = 0;
    }
  }
}

std::vector<std::string>& AudioManager::mixBuffer() { return GameSession::Current().mixBuffer; }

// Looks for the mixer on the same object when the reference is empty; the result can still be
// null, so callers check it.
MixerAudioManager* AudioManager::Mixer() {
  if (!mixerAudioManager) {
    if (MixerAudioManager* m = GetComponent<MixerAudioManager>()) mixerAudioManager.Reset(m);
  }
  return mixerAudioManager.get();
}

float AudioManager::SavedMusicVolume() {
  GameData* gd = GameData::I();
  return gd ? gd->MusicVolume() : 1.f;
}

// The pointer leads into the sounds vector, so adding a sound can invalidate it; use it at once
// and do not store it.
Sound* AudioManager::GetSoundByName(const std::string& name) {
  for (auto& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

std::string AudioManager::GetAudioClip(const std::string& name) {
  Sound* s = GetSoundByName(name);
  if (!s || s->clips.empty()) return {};
  return s->clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(s->clips.size())))];
}

void AudioManager::Shot(const std::string& clip) {
  Sound* s = GetSoundByName(clip);
  if (!s) return;
  auto& window = mixBuffer();
  // The check is on the sound's name, not the variant, so two shots of one sound in a window
  // cannot play two different variants.
  if (std::find(window.begin(), window.end(), clip) != window.end()) return;
  if (s->clips.empty()) return;
  // The name is recorded after all the early exits, so an unknown sound or one without variants
  // never enters the list.
  window.push_back(clip);
  std::string variant = s->clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(s->clips.size())))];
  if (AudioSource* p = sfx.get()) p->PlayOneShot(variant);
}

void AudioManager::StopShot() {
  if (AudioSource* p = sfx.get()) p->Stop();
}

void AudioManager::PlayMusic(const std::string& trackName) {
  if (trackName == currentTrack) return;
  if (!trackName.empty()) currentTrack = trackName;
  std::string clip;
  // Searching from the back lets the last of several entries with the same name win. If no entry
  // matches, the clip stays empty and the cross-fade ends by stopping the music.
  for (auto it = tracks.rbegin(); it != tracks.rend(); ++it)
    if (it->name == trackName) {
      clip = it->track;
      break;
    }
  CrossFade(clip);
}

void AudioManager::CrossFade(const std::string& to) {
  // Two running cross-fades would both write the music volume and the clip, so the older one is
  // stopped first.
  if (crossFade_) StopSequence(crossFade_);
  crossFade_ = StartSequence(CrossFadeRoutine(to));
}

bool AudioManager::isCrossFading() const {
  return crossFade_ && engine::Engine::HasCurrent() && engine().sequences().IsRunning(crossFade_);
}

// Takes the name by value because the sequence runs on after the caller's string may be gone.
Sequence AudioManager::CrossFadeRoutine(std::string to) {
  AudioSource* player = music.get();
  if (!player) co_return;
  float t = 0.3f;
  // The fade-out is skipped when nothing is playing or the player already has this clip.
  if (player->isPlaying() && player->clip != to) {
    while (t > 0) {
      ChangeMusicVolume(t * SavedMusicVolume());
      t -= engine().time().unscaledDeltaTime;
      co_await NextFrame();
      // The source can be destroyed during the wait, so it is fetched again before the next use.
      player = music.get();
      if (!player) co_return;
    }
  }
  player->clip = to;
  if (to.empty()) {
    player->Stop();
    co_return;
  }
  t = 0;
  player->loop = true;
  player->Play();
  while (t < 0.3f) {
    ChangeMusicVolume(t * SavedMusicVolume());
    t += engine().time().unscaledDeltaTime;
    co_await NextFrame();
  }
  // The ramp is over, so the mixer is set to the saved level itself.
  ChangeMusicVolume(SavedMusicVolume());
}

void AudioManager::FadeVolumnMusic(bool isEnable) {
  // This fade changes the source's own volume, while the cross-fade works on the mixer, so each
  // has its own handle and stopping one leaves the other alone.
  if (fade_) StopSequence(fade_);
  fade_ = StartSequence(FadeRoutine(isEnable ? 1.f : 0.f, 1.f));
}

Sequence AudioManager::FadeRoutine(float target, float duration) {
  AudioSource* player = music.get();
  if (!player) co_return;
  float dt = engine().time().unscaledDeltaTime;
  if (dt <= 0) dt = 1.f / 60.f;
  // The number of steps is fixed from the current frame time: at 0.02 s a fade of 1 s from volume
  // 1 to 0 takes 50 steps of -0.02. Later frames of another length make the fade longer or
  // shorter. The fallback above avoids a division by zero.
  int steps = std::max(1, static_cast<int>(duration / dt));
  float step = (target - player->volume) / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    co_await NextFrame();
    player = music.get();
    if (!player) co_return;
    player->volume += step;
  }
  // Sets the exact target, since adding the steps up leaves a rounding error.
  player->volume = target;
}

void AudioManager::SetMusic(bool value) {
  if (GameData* gd = GameData::I()) gd->SetMusic(value);
  // The switch also goes through the volume setter, so turning music on asks for full volume, not
  // for an earlier slider level.
  SetMusicVolume(value ? 1.f : 0.f);
}

void AudioManager::SetMusicVolume(float value) {
  if (GameData* gd = GameData::I()) gd->SetMusicVolume(value);
  ChangeMusicVolume(value);
}

void AudioManager::SetSoundFX(bool value) {
  if (GameData* gd = GameData::I()) gd->SetSoundFX(value);
  SetSoundFXVolume(value ? 1.f : 0.f);
}

void AudioManager::SetSoundFXVolume(float value) {
  if (GameData* gd = GameData::I()) gd->SetSoundFXVolume(value);
  ChangeSFXVolume(value);
}

void AudioManager::Mute(bool value) {
  if (GameData* gd = GameData::I()) gd->SetMuteAll(value);
  // Muting works on the master volume, so the separate music and effect levels stay as they are.
  SetMasterWithVolume(value ? 0.f : 1.f);
}

void AudioManager::SetMasterWithVolume(float value) {
  if (GameData* gd = GameData::I()) gd->SetMasterVolume(value);
  ChangeMasterVolume(value);
}

void AudioManager::ChangeMasterVolume(float value) {
  if (auto* m = Mixer()) m->ChangeMasterVolume(value);
}
void AudioManager::ChangeMusicVolume(float value) {
  if (auto* m = Mixer()) m->ChangeMusicVolume(value);
}
void AudioManager::ChangeSFXVolume(float value) {
  if (auto* m = Mixer()) m->ChangeSFXVolume(value);
}

}  // namespace GameTool

TWINROLL_COMPONENT(GameTool::AudioManager);
