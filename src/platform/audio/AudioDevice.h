// Where sound goes: an audio device plays clips on voices with a final linear gain. The
// mixing arithmetic (groups, listener) happens above it, in AudioModule.
//
// Every device keeps a record of what was asked of it: plays, stops, volume changes and
// mixer levels, stamped with the engine's game and real time. Tests and the simulator's
// report read it from the null device.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/AudioClip.h"

namespace engine {

enum class AudioEventKind {
  Play,       // a voice started (one-shot or an audio source's clip)
  Stop,       // a voice was stopped before its end
  Music,      // the music player started a track
  MusicStop,  // the music player stopped
  Volume,     // a playing voice's own volume changed
  GroupLevel, // a mixer group's level changed (group, dB)
  Listener,   // the global listener volume changed
};
const char* AudioEventKindName(AudioEventKind k);

struct AudioEvent {
  double time = 0;      // game seconds
  double realTime = 0;  // real seconds
  AudioEventKind kind = AudioEventKind::Play;
  std::string name;     // clip name (or group name for GroupLevel)
  std::string group;    // mixer group of the voice
  float volume = 1;     // requested linear volume (Listener: the listener volume)
  float gain = 1;       // final linear gain sent to the device
  float db = 0;         // GroupLevel: the new level
  bool loop = false;
  int voice = 0;
};

/// What the module asks for when it starts a voice.
/// The record as JSON: [{"kind","name","time","realTime",...}]. With `soundsOnly`, just the
/// plays and music starts as {"name","time","realTime"} (the simulator's "sounds").
nlohmann::json AudioEventsJson(const std::deque<AudioEvent>& events, bool soundsOnly = false);

struct VoiceRequest {
  std::string group = "SoundFX";
  float volume = 1;  // the voice's own volume, 0..1
  float gain = 1;    // volume × group × master × listener
  float pitch = 1;
  bool loop = false;
  bool music = false;  // recorded as Music/MusicStop instead of Play/Stop
};

struct AudioClock {
  double time = 0;
  double realTime = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* backendName() const = 0;
  virtual bool isNull() const { return false; }
  /// Whether the device plays samples; one that does not needs only each clip's length.
  virtual bool needsSamples() const { return true; }

  /// Gets a clip ready to start without delay (conversion to the output format).
  virtual void Prepare(const AudioClip& clip) {}
  /// Starts `clip` on a new voice. Returns its id (> 0), or 0 when it could not play.
  int Play(const AudioClip& clip, const VoiceRequest& req);
  /// Stops a voice (nothing when it has already ended).
  void Stop(int voice);
  /// Changes a voice's own volume and its final gain (recorded).
  void SetVolume(int voice, float volume, float gain);
  /// Changes only the final gain, after a mixer change (not recorded per voice).
  void SetGain(int voice, float gain);
  bool IsPlaying(int voice);
  /// Records a mixer group's new level.
  void NoteGroupLevel(const std::string& group, float db, float gain);
  /// Records the listener volume.
  void NoteListener(float volume);
  /// Stops every voice.
  void StopAll();
  /// Forgets voices that have ended. Called once a frame.
  void Update();
  /// Ids of the voices still known to be playing.
  std::vector<int> Voices() const;
  /// The final gain of a voice (0 when it is unknown).
  float GainOf(int voice) const;

  void SetClock(std::function<AudioClock()> clock) { clock_ = std::move(clock); }
  AudioClock Now() const { return clock_ ? clock_() : AudioClock{}; }
  const std::deque<AudioEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  /// Oldest events are dropped beyond this many.
  static constexpr size_t kMaxEvents = 100000;

 protected:
  struct VoiceInfo {
    std::string name, group;
    float volume = 1, gain = 1, pitch = 1;
    bool loop = false, music = false;
    double startReal = 0;
    double length = 0;  // seconds at this pitch
    int64_t handle = -1;  // the backend's own id
  };
  /// Backend: starts the voice; returns false when it cannot.
  virtual bool DoPlay(const AudioClip& clip, VoiceInfo& v) = 0;
  virtual void DoStop(VoiceInfo& v) = 0;
  virtual void DoGain(VoiceInfo& v) = 0;
  virtual bool DoIsPlaying(const VoiceInfo& v) = 0;

  void Record(AudioEvent e);
  double RealNow() const { return Now().realTime; }

 private:
  std::map<int, VoiceInfo> voices_;
  std::deque<AudioEvent> events_;
  std::function<AudioClock()> clock_;
};

/// Plays nothing; voices "play" for their clip's length in real time. Keeps the record.
class NullAudioDevice : public AudioDevice {
 public:
  const char* backendName() const override { return "null"; }
  bool isNull() const override { return true; }
  bool needsSamples() const override { return false; }

 protected:
  bool DoPlay(const AudioClip& clip, VoiceInfo& v) override;
  void DoStop(VoiceInfo& v) override {}
  void DoGain(VoiceInfo& v) override {}
  bool DoIsPlaying(const VoiceInfo& v) override;
};

}  // namespace engine
