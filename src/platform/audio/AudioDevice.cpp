/*
 * Keeps the table of live voices and the event log shared by the backends, which supply the Do*
 * hooks. Play enters a voice in the table, and the id it returns is the key for later stop, volume
 * and gain calls; unknown ids are ignored. A voice that ends by itself stays in the table until
 * Update or Stop removes it. Event stamps and voice start times both come from the clock given to
 * SetClock, and are zero without one.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <atomic>

#include <nlohmann/json.hpp>

namespace engine {

const char* AudioEventKindName(AudioEventKind k) {
  switch (k) {
    case AudioEventKind::Play: return "play";
    case AudioEventKind::Stop: return "stop";
    case AudioEventKind::Music: return "music";
    case AudioEventKind::MusicStop: return "musicStop";
    case AudioEventKind::Volume: return "volume";
    case AudioEventKind::GroupLevel: return "groupLevel";
    case AudioEventKind::Listener: return "listener";
  }
  return "?";
}

void AudioDevice::Record(AudioEvent e) {
  AudioClock c = Now();
  e.time = c.time;
  e.realTime = c.realTime;
  events_.push_back(std::move(e));
  if (events_.size() > kMaxEvents) events_.pop_front();
}

int AudioDevice::Play(const AudioClip& clip, const VoiceRequest& req) {
  VoiceInfo v;
  v.name = clip.name;
  v.group = req.group;
  v.volume = req.volume;
  v.gain = req.gain;
  // A tiny, negative or NaN pitch falls back to 1, which keeps the length below finite: 3 s at
  // pitch 1.5 lasts 2 s.
  v.pitch = req.pitch > 0.01f ? req.pitch : 1.f;
  v.loop = req.loop;
  v.music = req.music;
  v.startReal = RealNow();
  v.length = clip.duration() / v.pitch;
  // The backend gets the voice by reference, so what it writes there is kept in the table. On
  // failure no id is used and nothing is logged.
  if (!DoPlay(clip, v)) return 0;
  // Ids are unique across devices, so a stale id from a replaced device never names a new voice.
  static std::atomic<int> nextVoice{1};
  int id = nextVoice.fetch_add(1);
  AudioEvent e;
  e.kind = req.music ? AudioEventKind::Music : AudioEventKind::Play;
  e.name = v.name;
  e.group = v.group;
  e.volume = v.volume;
  e.gain = v.gain;
  e.loop = v.loop;
  e.voice = id;
  Record(std::move(e));
  voices_.emplace(id, std::move(v));
  return id;
}

void AudioDevice::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  VoiceInfo& v = it->second;
  // Asked before DoStop, which may change the answer. A voice that has already ended is still
  // released and erased, but logs no stop.
  const bool playing = DoIsPlaying(v);
  DoStop(v);
  if (playing) {
    AudioEvent e;
    e.kind = v.music ? AudioEventKind::MusicStop : AudioEventKind::Stop;
    e.name = v.name;
    e.group = v.group;
    e.volume = v.volume;
    e.gain = v.gain;
    e.voice = voice;
    Record(std::move(e));
  }
  voices_.erase(it);
}

void AudioDevice::SetVolume(int voice, float volume, float gain) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  VoiceInfo& v = it->second;
  // Compared before the overwrite. If volume stays 0.5 while gain drops from 0.5 to 0.25, the
  // backend is told but nothing is logged.
  const bool changed = v.volume != volume;
  v.volume = volume;
  if (v.gain != gain) {
    v.gain = gain;
    DoGain(v);
  }
  if (changed) {
    AudioEvent e;
    e.kind = AudioEventKind::Volume;
    e.name = v.name;
    e.group = v.group;
    e.volume = volume;
    e.gain = gain;
    e.voice = voice;
    Record(std::move(e));
  }
}

void AudioDevice::SetGain(int voice, float gain) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.gain == gain) return;
  it->second.gain = gain;
  DoGain(it->second);
}

bool AudioDevice::IsPlaying(int voice) {
  auto it = voices_.find(voice);
  // An ended voice answers false even before Update removes it.
  return it != voices_.end() && DoIsPlaying(it->second);
}

void AudioDevice::NoteGroupLevel(const std::string& group, float db, float gain) {
  AudioEvent e;
  e.kind = AudioEventKind::GroupLevel;
  e.name = group;
  e.group = group;
  e.db = db;
  e.gain = gain;
  e.volume = gain;
  Record(std::move(e));
}

void AudioDevice::NoteListener(float volume) {
  AudioEvent e;
  e.kind = AudioEventKind::Listener;
  e.name = "listener";
  e.volume = volume;
  e.gain = volume;
  Record(std::move(e));
}

void AudioDevice::StopAll() {
  // Stop erases from the map, so the ids are copied first to avoid walking it with an invalid
  // iterator.
  std::vector<int> ids;
  for (auto& [id, v] : voices_) ids.push_back(id);
  for (int id : ids) Stop(id);
}

void AudioDevice::Update() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    // A natural end is dropped without an event, so the log holds stops only for voices cut short.
    if (!DoIsPlaying(it->second)) it = voices_.erase(it);
    else ++it;
  }
}

std::vector<int> AudioDevice::Voices() const {
  std::vector<int> ids;
  for (auto& [id, v] : voices_) ids.push_back(id);
  return ids;
}

float AudioDevice::GainOf(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.f : it->second.gain;
}

nlohmann::json AudioEventsJson(const std::deque<AudioEvent>& events, bool soundsOnly) {
  nlohmann::json out = nlohmann::json::array();
  for (const AudioEvent& e : events) {
    const bool start = e.kind == AudioEventKind::Play || e.kind == AudioEventKind::Music;
    if (soundsOnly) {
      if (start) out.push_back({{"name", e.name}, {"time", e.time}, {"realTime", e.realTime}});
      continue;
    }
    nlohmann::json j = {{"kind", AudioEventKindName(e.kind)}, {"name", e.name}, {"time", e.time}, {"realTime", e.realTime}};
    // The group is left out here because the name already carries it.
    if (e.kind == AudioEventKind::GroupLevel) j["db"] = e.db;
    else {
      j["volume"] = e.volume;
      if (!e.group.empty()) j["group"] = e.group;
    }
    if (start) j["loop"] = e.loop;
    out.push_back(std::move(j));
  }
  return out;
}

// Length alone is enough; a clip of zero frames is refused, so Play returns 0.
bool NullAudioDevice::DoPlay(const AudioClip& clip, VoiceInfo& v) { return clip.frames() > 0; }

bool NullAudioDevice::DoIsPlaying(const VoiceInfo& v) {
  // A one-shot started at 10 s with length 2 s plays until just before 12 s; a loop lasts until it
  // is stopped.
  return v.loop || RealNow() < v.startReal + v.length;
}

}  // namespace engine
