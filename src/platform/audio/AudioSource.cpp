/*
 * Plays one component's sounds through the AudioModule and keeps the ids it gets back: voice_ for
 * its own clip, extra_ for shots laid over it. A successful start puts the source on the module's
 * tracked list. The module then calls Sync, which forgets ended voices and returns false when none
 * are left, so that the source is untracked.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioModule.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

AudioModule* AudioSource::Module() const {
  // With no object or no current engine, Stop only clears its ids.
  if (!object() || !Engine::HasCurrent()) return nullptr;
  return engine().FindModule<AudioModule>();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source (" + object()->Path() + ")");
    return;
  }
  AudioModule& m = engine().Module<AudioModule>();
  if (voice_) m.StopVoice(voice_);
  voice_ = 0;
  if (clip.empty()) return;
  // Remembers what the voice started with, so Sync sends a level only when it differs.
  sentLevel_ = Level();
  voice_ = m.StartVoice(clip, outputAudioMixerGroup, sentLevel_, pitch, loop);
  if (voice_) m.Track(this);
}

void AudioSource::Stop() {
  AudioModule* m = Module();
  if (m) {
    m->StopVoice(voice_);
    for (int id : extra_) m->StopVoice(id);
    m->Untrack(this);
  }
  voice_ = 0;
  extra_.clear();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source (" + object()->Path() + ")");
    return;
  }
  AudioModule& m = engine().Module<AudioModule>();
  // The level is fixed at the start: Sync adjusts voice_ only, so later volume or mute changes do
  // not reach these shots.
  if (int id = m.StartVoice(clipName, outputAudioMixerGroup, Level() * volumeScale, pitch, false)) {
    extra_.push_back(id);
    m.Track(this);
  }
}

bool AudioSource::isPlaying() const {
  AudioModule* m = Module();
  return m && voice_ && m->IsVoicePlaying(voice_);
}

bool AudioSource::Sync(AudioModule& m) {
  std::erase_if(extra_, [&](int id) { return !m.IsVoicePlaying(id); });
  if (voice_ && !m.IsVoicePlaying(voice_)) voice_ = 0;
  if (voice_ && Level() != sentLevel_) {
    sentLevel_ = Level();
    m.SetVoiceVolume(voice_, sentLevel_);
  }
  return voice_ != 0 || !extra_.empty();
}

void AudioSource::Visit(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("volume", volume);
  v.Field("pitch", pitch);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
  v.Field("mute", mute);
  v.Field("outputAudioMixerGroup", outputAudioMixerGroup);
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Harmless after OnDisable, since the ids are already cleared.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine

TWINROLL_COMPONENT(engine::AudioSource);
