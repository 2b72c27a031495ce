/*
 * Plays animations on numbered tracks and blends them into a skeleton's pose. Update moves the
 * started entries along their own clocks, works off delays and fades, and hands a track over to
 * the queued entry; Apply only reads the resulting times and weights. No handler is called while
 * tracks are being changed: notes collect in pending_, and Drain delivers them once the tracks are
 * consistent. Handlers can therefore change tracks themselves, and whatever they queue is
 * delivered by the Drain already running.
 */
#include "platform/anim/AnimationState.h"

#include <cmath>

#include "platform/anim/Skeleton.h"
#include "platform/core/Log.h"

namespace engine {

const std::string& TrackEntry::animationName() const {
  static const std::string none;
  return animation ? animation->name : none;
}

// Maps trackTime, which keeps growing, into the animation: with a duration of 1, a trackTime of
// 2.5 gives 0.5 when looping and 1 otherwise. A missing or zero-length animation gives 0.
float TrackEntry::AnimationTime() const {
  float d = duration();
  if (d <= 0) return 0;
  if (loop) {
    double t = std::fmod(trackTime, static_cast<double>(d));
    // At an exact loop end show the last frame rather than the first.
    if (t == 0 && trackTime > 0) return d;
    return static_cast<float>(t);
  }
  return static_cast<float>(std::min(trackTime, static_cast<double>(d)));
}

// The data must not be null, since the lookups below dereference it unchecked.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const Animation* a, bool loop) {
  auto e = std::make_shared<TrackEntry>();
  e->animation = a;
  e->trackIndex = track;
  e->loop = loop;
  return e;
}

// The entry returned may still be waiting for its delay, so non-null does not mean started.
std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)];
}

// ended_ is set when the note is queued, not when it is delivered, and makes a second call a
// no-op, so an entry gets End once. Interrupt goes only to entries that had started.
void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& e, bool interrupted) {
  if (!e || e->ended_) return;
  if (interrupted && e->started_) pending_.push_back({e, Note::Interrupt, {}});
  e->ended_ = true;
  pending_.push_back({e, Note::End, {}});
}

// Puts `next` (or nothing) in the track's slot and settles the old entry. It only queues notes, so
// the caller has to drain them.
void AnimationState::Replace(int track, std::shared_ptr<TrackEntry> next, bool interrupt) {
  if (track < 0) return;
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  auto& slot = tracks_[static_cast<size_t>(track)];
  // This copy is needed because slot is a reference that is overwritten below, while the old entry
  // still has to be faded or ended.
  auto old = slot;
  if (old) {
    // Drop whatever was queued behind the old entry.
    for (auto q = old->next; q; q = q->next) EndEntry(q, false);
    old->next.reset();
    // The old entry's own fade is cut short here, so fades do not pile up when animations are
    // replaced in quick succession.
    if (old->mixingFrom) {
      EndEntry(old->mixingFrom, false);
      old->mixingFrom.reset();
    }
  }
  slot = next;
  if (next) {
    // A fade needs an old entry that has already played. It then gets no End yet: Update queues
    // that when the fade is over. Without a fade the old entry ends at once.
    if (old && old->started_ && next->mixDuration > 0) {
      next->mixingFrom = old;
      next->mixTime = 0;
      if (interrupt) pending_.push_back({old, Note::Interrupt, {}});
    } else if (old) {
      EndEntry(old, interrupt);
    }
    next->started_ = true;
    pending_.push_back({next, Note::Start, {}});
  } else if (old) {
    EndEntry(old, interrupt);
  }
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const Animation* a = data_->FindAnimation(name);
  if (!a) {
    Log::Warning("AnimationState: skeleton \"" + data_->name + "\" has no animation \"" + name + "\"");
    return nullptr;
  }
  if (track < 0) return nullptr;
  auto e = NewEntry(track, a, loop);
  // Must be set before Replace, which decides there and then whether to fade; raising mixDuration
  // on the returned entry later does not start one.
  e->mixDuration = defaultMix;
  Replace(track, e, true);
  // Inside a handler the outer Drain loop reaches the new notes, so a nested one is not started.
  if (!draining_) Drain();
  return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  const Animation* a = data_->FindAnimation(name);
  if (!a) {
    Log::Warning("AnimationState: skeleton \"" + data_->name + "\" has no animation \"" + name + "\"");
    return nullptr;
  }
  if (track < 0) return nullptr;
  auto e = NewEntry(track, a, loop);
  e->mixDuration = defaultMix;
  auto cur = GetCurrent(track);
  if (!cur) {
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    e->delay = std::max(delay, 0.f);
    // There is nothing on the track to fade from.
    e->mixDuration = 0;
    tracks_[static_cast<size_t>(track)] = e;
    if (e->delay <= 0) {
      e->started_ = true;
      pending_.push_back({e, Note::Start, {}});
      if (!draining_) Drain();
    }
    return e;
  }
  TrackEntry* last = cur.get();
  while (last->next) last = last->next.get();
  // Starts the fade early enough to finish as the previous animation ends: with a duration of 2, a
  // mix of 0.2 and a delay of 0, the hand-over is at 1.8. It is computed once, so later changes to
  // mixDuration do not move it. For a looping entry this means its first pass.
  if (delay <= 0) delay = std::max(0.f, last->duration() - e->mixDuration + delay);
  e->delay = delay;
  last->next = e;
  return e;
}

void AnimationState::ClearTrack(int track) {
  if (!GetCurrent(track)) return;
  Replace(track, nullptr, true);
  if (!draining_) Drain();
}

void AnimationState::ClearTracks() {
  // Slots are emptied but not removed, so trackCount() stays the same.
  for (int i = 0; i < trackCount(); ++i) Replace(i, nullptr, true);
  if (!draining_) Drain();
}

// Moves `e` from its trackTime to `to`, queueing events and completions on the way.
void AnimationState::Advance(const std::shared_ptr<TrackEntry>& e, double to) {
  double from = e->trackTime;
  // Time never runs backwards, so a negative speed holds the entry still.
  if (to < from) to = from;
  e->trackTime = to;
  const Animation* a = e->animation;
  double dur = a ? a->duration : 0;
  // The lower bound is normally open because a key exactly at `lo` was covered by the step that
  // ended there. `inclusive` closes it for keys at time 0, which no earlier step has covered.
  auto fireRange = [&](double lo, double hi, bool inclusive, double base) {
    for (auto& ev : a->events) {
      double t = ev.time;
      if ((inclusive ? t >= lo : t > lo) && t <= hi) {
        engine::Event x{ev.name, ev.intValue, ev.floatValue, ev.stringValue, ev.time};
        (void)base;
        pending_.push_back({e, Note::Event, x});
      }
    }
  };
  bool fresh = e->fresh_;
  e->fresh_ = false;
  // A zero-length animation completes on its first advance, and a looping one on each advance.
  if (dur <= 0) {
    if (fresh) fireRange(0, 0, true, 0);
    if (e->loop || e->completedLoops == 0) {
      if (fresh || e->loop) {
        ++e->completedLoops;
        pending_.push_back({e, Note::Complete, {}});
      }
    }
    return;
  }
  if (!e->loop) {
    // Already past the end. A fresh entry sitting exactly on the end, for instance after a caller
    // set trackTime, still gets its events and Complete.
    if (from > dur || (from == dur && !fresh)) return;
    fireRange(from, std::min(to, dur), fresh, 0);
    if (to >= dur && (from < dur || fresh)) {
      ++e->completedLoops;
      pending_.push_back({e, Note::Complete, {}});
    }
    return;
  }
  // Visits each pass the step touches. With a duration of 1, going from 0.9 to 2.1 covers (0.9,
  // 1], then [0, 1], then [0, 0.1], and queues two completions. A step landing exactly on a loop
  // end also covers time 0 of the next pass, so the following step leaves it out.
  auto k0 = static_cast<int64_t>(std::floor(from / dur));
  auto k1 = static_cast<int64_t>(std::floor(to / dur));
  for (int64_t k = k0; k <= k1; ++k) {
    double start = static_cast<double>(k) * dur;
    double lo = std::max(from - start, 0.0);
    double hi = std::min(to - start, dur);
    bool inclusive = (start > from) || (fresh && k == 0);
    if (hi >= lo) fireRange(lo, hi, inclusive, start);
    double end = start + dur;
    if (end > from && end <= to) {
      ++e->completedLoops;
      pending_.push_back({e, Note::Complete, {}});
    }
  }
}

void AnimationState::Update(float dt) {
  dt *= timeScale;
  for (size_t ti = 0; ti < tracks_.size(); ++ti) {
    auto e = tracks_[ti];
    if (!e) continue;
    float d = dt;
    if (!e->started_) {
      // First entry of a track waiting for its delay.
      e->waited_ += d;
      if (e->waited_ < e->delay) continue;
      // Only the time beyond the delay is played: a delay of 0.5 with 0.4 waited and a step of 0.2
      // leaves 0.1.
      d = e->waited_ - e->delay;
      e->started_ = true;
      pending_.push_back({e, Note::Start, {}});
    }
    if (e->mixingFrom) {
      auto& from = e->mixingFrom;
      // The outgoing entry keeps playing at its own speed during the fade, whereas mixTime ignores
      // both entries' timeScale.
      if (!from->ended_) Advance(from, from->trackTime + static_cast<double>(d * from->timeScale));
      e->mixTime += d;
      if (e->mixTime >= e->mixDuration) {
        EndEntry(from, false);
        e->mixingFrom.reset();
      }
    }
    double step = static_cast<double>(d) * e->timeScale;
    double target = e->trackTime + step;
    // Hand over to the queued entry when its delay is reached.
    while (e->next && target >= e->next->delay) {
      auto nx = e->next;
      // The old entry goes no further than the hand-over point, so keys beyond it are not queued.
      Advance(e, std::max(e->trackTime, static_cast<double>(nx->delay)));
      // Converts the overshoot back to unscaled seconds, so the new entry can apply its own speed.
      // At timeScale 2, a target of 2.5 and a delay of 2.1 leave 0.2 seconds. A stopped entry
      // would divide by zero, hence the 0.
      double leftover = e->timeScale > 0 ? (target - std::max(e->trackTime, static_cast<double>(nx->delay))) / e->timeScale : 0;
      if (leftover < 0) leftover = 0;
      e->next.reset();
      nx->next.reset();
      tracks_[ti] = nx;
      if (nx->mixDuration > 0) {
        nx->mixingFrom = e;
        pending_.push_back({e, Note::Interrupt, {}});
      } else {
        EndEntry(e, true);
      }
      nx->started_ = true;
      pending_.push_back({nx, Note::Start, {}});
      if (nx->mixingFrom) nx->mixTime += static_cast<float>(leftover);
      e = nx;
      target = e->trackTime + leftover * e->timeScale;
    }
    Advance(e, target);
  }
  Drain();
}

void AnimationState::Drain() {
  if (draining_) return;
  draining_ = true;
  // Indexed, with the size read again each time, because handlers can append and reallocate the
  // vector. The shared pointer in the copy keeps the entry alive while its handlers run. An
  // entry's own handlers run before the state's.
  for (size_t i = 0; i < pending_.size(); ++i) {
    Pending p = pending_[i];  // copy: handlers may append
    TrackEntry& e = *p.entry;
    switch (p.note) {
      case Note::Start: e.Start(e); Start(e); break;
      case Note::Interrupt: e.Interrupt(e); Interrupt(e); break;
      case Note::End: e.End(e); End(e); break;
      case Note::Complete: e.Complete(e); Complete(e); break;
      case Note::Event:
        // Events of an entry replaced earlier in this batch are dropped.
        if (!e.ended_) { e.Event(e, p.ev); Event(e, p.ev); }
        break;
    }
  }
  pending_.clear();
  draining_ = false;
}

// Blends from the pose left by lower tracks towards this entry's. Translation and rotation keys
// are offsets from the set-up pose, scale keys multiply it, and colour keys are absolute. With a
// set-up rotation of 10, a key of 30 and a current 20, an alpha of 0.5 gives 30.
void AnimationState::ApplyEntry(const TrackEntry& e, Skeleton& sk, float alpha) const {
  const Animation* a = e.animation;
  if (!a || alpha <= 0) return;
  float t = e.AnimationTime();
  const SkeletonData& d = sk.data();
  for (const BoneTimeline& bt : a->bones) {
    Bone& b = sk.bones()[static_cast<size_t>(bt.bone)];
    const BoneData& bd = d.bones[static_cast<size_t>(bt.bone)];
    if (!bt.translate.empty()) {
      float v[2] = {0, 0};
      SampleKeys<2>(bt.translate, t, v);
      b.position = Vec2::Lerp(b.position, bd.position + Vec2{v[0], v[1]}, alpha);
    }
    if (!bt.rotate.empty()) {
      float v[1] = {0};
      SampleKeys<1>(bt.rotate, t, v);
      b.rotation = Lerp(b.rotation, bd.rotation + v[0], alpha);
    }
    if (!bt.scale.empty()) {
      float v[2] = {1, 1};
      SampleKeys<2>(bt.scale, t, v);
      b.scale = Vec2::Lerp(b.scale, Vec2{bd.scale.x * v[0], bd.scale.y * v[1]}, alpha);
    }
  }
  for (const SlotTimeline& st : a->slots) {
    Slot& s = sk.slots()[static_cast<size_t>(st.slot)];
    if (!st.color.empty()) {
      float v[4] = {1, 1, 1, 1};
      SampleKeys<4>(st.color, t, v);
      s.color = Color::Lerp(s.color, Color{v[0], v[1], v[2], v[3]}, alpha);
    }
    // Attachments cannot be blended, so they switch at half weight. The last stored key not after
    // t wins, which relies on keys being in time order; before the first key the slot is left
    // alone.
    if (!st.attachment.empty() && alpha >= 0.5f) {
      const SlotTimeline::AttachmentKey* key = nullptr;
      for (auto& k : st.attachment)
        if (k.time <= t) key = &k;
      if (key) s.attachment = key->name.value_or("");
    }
  }
}

void AnimationState::Apply(Skeleton& sk) const {
  // Needed each time, because ApplyEntry blends from the current pose and would otherwise build on
  // the previous call's result.
  sk.SetToSetupPose();
  for (auto& e : tracks_) {
    if (!e || !e->started_) continue;
    if (e->mixingFrom && e->mixDuration > 0) {
      ApplyEntry(*e->mixingFrom, sk, e->alpha);
      // The new entry is laid over the old one with growing weight: 0.1 into a 0.4 mix it counts
      // for a quarter of its alpha. The clamp matters because a hand-over can push mixTime past
      // mixDuration.
      ApplyEntry(*e, sk, e->alpha * Clamp01(e->mixTime / e->mixDuration));
    } else {
      ApplyEntry(*e, sk, e->alpha);
    }
  }
}

}  // namespace engine
