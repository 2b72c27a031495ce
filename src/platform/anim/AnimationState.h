// AnimationState: named animations played on numbered tracks.
//
// Each track has a current TrackEntry and a queue of entries added with AddAnimation.
// Tracks are applied in increasing index over the set-up pose; a higher track overrides
// whatever bones and slots its animation keys and leaves the rest to lower tracks.
// An entry can cross-fade from the one it replaced (`mixDuration`).
//
// Notifications (per entry and for the whole state), delivered from Update after the
// tracks have advanced, in time order:
//   Start      the entry began playing
//   Event      a keyed user event was passed (each once per pass, even over big steps)
//   Complete   the animation reached its end; for a looping entry at every loop end
//   Interrupt  another entry replaced it
//   End        the entry will not be applied any more
// Handlers may call SetAnimation/AddAnimation/ClearTrack safely.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/SkeletonData.h"

namespace engine {

class Skeleton;

/// A list of callbacks: `id = sig += fn;` ... `sig.Remove(id)`.
template <class... A>
class Signal {
 public:
  using Fn = std::function<void(A...)>;
  int operator+=(Fn f) {
    fns_.push_back({++next_, std::move(f)});
    return next_;
  }
  void Remove(int id) {
    for (auto it = fns_.begin(); it != fns_.end(); ++it)
      if (it->first == id) { fns_.erase(it); return; }
  }
  void Clear() { fns_.clear(); }
  bool empty() const { return fns_.empty(); }
  void operator()(A... args) const {
    auto copy = fns_;  // handlers may add or remove handlers
    for (auto& [id, f] : copy)
      if (f) f(args...);
  }

 private:
  std::vector<std::pair<int, Fn>> fns_;
  int next_ = 0;
};

/// A fired user event.
struct Event {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  float time = 0;  // animation time of the key
};

class TrackEntry {
 public:
  const Animation* animation = nullptr;
  int trackIndex = 0;
  bool loop = false;
  /// Playback speed of this entry (multiplies the state's and the component's).
  float timeScale = 1;
  /// Seconds (of the previous entry's track time, or of the track for a first entry)
  /// before this entry starts.
  float delay = 0;
  /// Seconds this entry has played, scaled by its timeScale.
  double trackTime = 0;
  /// Cross-fade length from the entry this one replaced.
  float mixDuration = 0;
  float mixTime = 0;
  /// Weight of this entry over the lower tracks (1 = replace).
  float alpha = 1;

  Signal<TrackEntry&> Start, Interrupt, End, Complete;
  Signal<TrackEntry&, const engine::Event&> Event;

  const std::string& animationName() const;
  float duration() const { return animation ? animation->duration : 0.f; }
  /// True once the animation has reached its end at least once (for looping entries:
  /// after the first full loop).
  bool isComplete() const { return completedLoops > 0; }
  int completedLoops = 0;
  /// Time within the animation that is applied now.
  float AnimationTime() const;
  /// Entry queued after this one, if any.
  std::shared_ptr<TrackEntry> next;
  /// The entry being faded out, if any.
  std::shared_ptr<TrackEntry> mixingFrom;
  bool started() const { return started_; }
  bool ended() const { return ended_; }

 private:
  friend class AnimationState;
  bool started_ = false;
  bool ended_ = false;
  bool fresh_ = true;  // events at time 0 still due
  float waited_ = 0;   // delay consumed while first on an empty track
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  /// Plays `name` on `track` now, replacing the current and queued entries. Returns null
  /// (and logs) when the animation does not exist; the track is then unchanged.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  /// Queues `name` after the last entry of `track`. delay > 0: seconds after the start of
  /// the previous entry; delay <= 0: at the previous entry's end plus `delay`. On an empty
  /// track it starts after `delay` seconds (or now).
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
  /// Stops a track (its bones fall back to lower tracks or the set-up pose).
  void ClearTrack(int track);
  void ClearTracks();
  /// Current entry of a track, or null.
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  /// Advances every track by `dt` seconds (times timeScale) and delivers notifications.
  void Update(float dt);
  /// Poses `skeleton`: set-up pose, then each track in order.
  void Apply(Skeleton& skeleton) const;

  const SkeletonData& data() const { return *data_; }
  bool HasAnimation(const std::string& name) const { return data_->FindAnimation(name) != nullptr; }

  /// Speed of every track.
  float timeScale = 1;
  /// Cross-fade used by new entries that replace another one.
  float defaultMix = 0;

  Signal<TrackEntry&> Start, Interrupt, End, Complete;
  Signal<TrackEntry&, const engine::Event&> Event;

 private:
  enum class Note { Start, Interrupt, End, Complete, Event };
  struct Pending {
    std::shared_ptr<TrackEntry> entry;
    Note note;
    engine::Event ev;
  };
  std::shared_ptr<TrackEntry> NewEntry(int track, const Animation* a, bool loop);
  void Advance(const std::shared_ptr<TrackEntry>& e, double to);
  void EndEntry(const std::shared_ptr<TrackEntry>& e, bool interrupted);
  void Replace(int track, std::shared_ptr<TrackEntry> next, bool interrupt);
  void Drain();
  void ApplyEntry(const TrackEntry& e, Skeleton& sk, float alpha) const;

  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::vector<Pending> pending_;
  bool draining_ = false;
};

}  // namespace engine
