/*
 * Passes linear volumes to the audio module's mixer groups as decibels and reads the levels back
 * on a 0 to 1 scale. Setters and getters share one helper each, which finds the module anew on
 * every call; the group names are fields that scene data can change.
 */
#include "foundation/MixerAudioManager.h"

#include "platform/core/Engine.h"
#include <string>

#include "platform/audio/AudioModule.h"
#include "platform/audio/Decibel.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"

namespace GameTool {

void MixerAudioManager::Visit(engine::FieldVisitor& v) {
  v.Field("masterMixerGroupName", masterMixerGroupName);
  v.Field("musicMixerGroupName", musicMixerGroupName);
  v.Field("soundFXMixerGroupName", soundFXMixerGroupName);
}

engine::AudioModule* MixerAudioManager::masterMixer() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  return &engine::Engine::Current().Module<engine::AudioModule>();
}

float MixerAudioManager::ToDb(float value) { return engine::LinearToDb(value); }
// Linear in decibels, so it does not undo ToDb: volume 0.1 is -20 dB and reads back as (-20 + 80)
// / 80 = 0.75. Only the ends agree, -80 dB giving 0 and 0 dB giving 1.
float MixerAudioManager::Remap(float dB) { return (dB + 80.f) / 80.f; }

void MixerAudioManager::SetGroup(const std::string& group, float value) {
  // Without an engine the change is dropped.
  if (auto* m = masterMixer()) m->SetGroupDb(group, ToDb(value));
}

float MixerAudioManager::ReadGroup(const std::string& group) {
  engine::AudioModule* m = masterMixer();
  // Without an engine the level counts as 0 dB, which reads back as full volume, 1.
  float dB = m ? m->GetGroupDb(group) : 0.f;
  engine::Log::Info(group + " volume: " + std::to_string(dB) + " dB");
  return Remap(dB);
}

void MixerAudioManager::ChangeMasterVolume(float value) { SetGroup(masterMixerGroupName, value); }
void MixerAudioManager::ChangeMusicVolume(float value) { SetGroup(musicMixerGroupName, value); }
void MixerAudioManager::ChangeSFXVolume(float value) { SetGroup(soundFXMixerGroupName, value); }
float MixerAudioManager::GetMusicVolumn() { return ReadGroup(musicMixerGroupName); }
float MixerAudioManager::GetSoundFXVolumn() { return ReadGroup(soundFXMixerGroupName); }

}  // namespace GameTool

TWINROLL_COMPONENT(GameTool::MixerAudioManager);
