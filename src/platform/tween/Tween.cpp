/*
 * Moves tweens along their timelines and plays sequences as tweens whose content is other tweens.
 * Tick uses up the delay and hands the rest to Goto, which turns seconds into a loop index and
 * progress, stores them, calls Render and then runs the update, step and completion callbacks. A
 * sequence's Render passes through Move, which calls Goto on its children, so nested sequences
 * recurse along the same path. A callback may kill or move its own tween; gen_ and Stale let the
 * outer call notice this and stop.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace engine {
namespace {
// Depth of tween code (and so of user callbacks) on the stack.
thread_local int g_running = 0;
// Counts up and down by scope, so the depth stays right through early returns and nested tween
// calls.
struct RunningScope {
  RunningScope() { ++g_running; }
  ~RunningScope() { --g_running; }
};
}  // namespace

bool TweenCore::Running() { return g_running > 0; }

// ---------------------------------------------------------------- TweenCore

void TweenCore::Release() {
  onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
  customEase = nullptr;
}

double TweenCore::FullDuration() const {
  // The delay is not part of this length. Three loops of 2 seconds give 6; a loop count of 0
  // counts as 1.
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(std::max(duration, 0.f)) * std::max(loops, 1);
}

float TweenCore::EaseAt(float t) const {
  // A custom function is not asked at the ends, so the tween lands exactly on its start and end
  // values whatever the function returns there.
  if (customEase) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return customEase(t);
  }
  return EaseValue(ease, t, overshoot, period);
}

double TweenCore::LoopFactor(int64_t loop, double t) const {
  // Yoyo loop 1 at t = 0.25 is eased at 0.75; Incremental loop 2 with an eased value of 0.5 gives
  // 2.5.
  const bool back = loopType == LoopType::Yoyo && (loop & 1);
  const double e = EaseAt(static_cast<float>(back ? 1.0 - t : t));
  return loopType == LoopType::Incremental ? static_cast<double>(loop) + e : e;
}

// The has flags tell a tween that was never bound from one whose object is gone; only the second
// is lost.
bool TweenCore::Lost() const { return (hasTarget && !target) || (hasGuard && !guard); }

bool TweenCore::Uses(const Object* o) const { return o && hasTarget && target.get() == o; }

bool TweenCore::UsesComponent(const Component* c) const { return c && hasGuard && guard.get() == c; }

void TweenCore::Die(bool fireOnKill) {
  if (killed_) return;
  // Set before onKill runs, so a Kill made inside that callback returns at once.
  killed_ = true;
  RunningScope guard;
  if (fireOnKill && onKill) onKill();
}

void TweenCore::MakeFrom(bool relativeFrom) {
  if (startFired_ || started_) {
    Log::Warning("tween: From() after the tween started is ignored");
    return;
  }
  RunningScope guard;
  isFrom_ = true;
  relative = relative || relativeFrom;
  // Keeps Goto from calling Startup again, which would read the start just shown as the current
  // value. startFired_ stays false, so OnStart still waits for the delay.
  started_ = true;
  Startup();
  Render(0, 0.0, false, gen_);
}

void TweenCore::Tick(double dt) {
  if (killed_ || paused || parent_) return;
  if (dt < 0) dt = 0;
  if (delayElapsed_ < delay) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay) return;
    // Time beyond the delay is played, not lost: with a delay of 1, 0.75 elapsed and a step of
    // 0.5, the tween advances by 0.25.
    dt = delayElapsed_ - delay;
    delayElapsed_ = delay;
  }
  Goto(position_ + dt, true);
}

void TweenCore::Kill(bool complete) {
  if (killed_) return;
  if (parent_) {
    Log::Warning("tween: a tween inside a sequence is killed with its sequence");
    return;
  }
  if (complete && !Lost()) {
    // Callbacks of the jump (OnUpdate calling Complete again) must not start another jump.
    if (completing_) return;
    completing_ = true;
    // Makes the current loop the last one, giving the jump an end to reach: with 2 loops
    // completed, loops becomes 3.
    if (loops < 0) loops = static_cast<int>(std::min<int64_t>(completedLoops_ + 1, INT_MAX));
    delayElapsed_ = delay;
    Goto(std::numeric_limits<double>::infinity(), true);  // fires OnComplete, then ends
    completing_ = false;
  }
  // Does nothing when the jump has already ended the tween; a lost tween ends without OnKill.
  Die(!Lost());
}

void TweenCore::Goto(double pos, bool fire) {
  if (killed_) return;
  RunningScope guard;
  // Each call takes a new number. If a callback calls Goto again, gen no longer matches and this
  // outer call returns without overwriting the newer state.
  const uint32_t gen = ++gen_;
  if (!started_) {
    started_ = true;
    Startup();
  }
  // Must follow Startup, since Distance uses the values read there. A distance of 10 at speed 5
  // becomes a duration of 2; a speed of 0 makes the tween instant.
  if (speedBased && !speedResolved_ && CanBeSpeedBased()) {
    speedResolved_ = true;
    const float speed = duration;
    duration = speed > 0 ? Distance() / speed : 0.f;
  }
  if (fire && !startFired_) {
    startFired_ = true;
    if (onStart) {
      onStart();
      if (Stale(gen)) return;
    }
  }
  // A silent move also counts as started, so OnStart does not run on a later call.
  startFired_ = true;

  const bool endless = loops < 0;
  const int64_t n = endless ? 0 : std::max(loops, 1);
  // Written as a negated test so that NaN becomes 0 too.
  if (!(pos > 0)) pos = 0;
  int64_t loop = 0, done = 0;
  double t = 0;
  bool atEnd = false;
  if (duration <= 0) {
    // Instant: straight to the end of the last loop.
    pos = 0;
    // An endless instant tween stays in loop 0 and does not end by itself.
    loop = endless ? 0 : n - 1;
    t = 1;
    done = endless ? 0 : n;
    atEnd = !endless;
  } else if (!endless && pos >= FullDuration()) {
    pos = FullDuration();
    loop = n - 1;
    t = 1;
    done = n;
    atEnd = true;
  } else {
    // With a duration of 2 and pos 5, k is 2 and t is 0.5: halfway through the third loop. The cap
    // at 9.0e15 keeps the cast to int64_t in range.
    const double k = std::floor(pos / duration);
    loop = static_cast<int64_t>(std::min(k, 9.0e15));
    t = std::clamp((pos - k * duration) / duration, 0.0, 1.0);
    done = loop;
    if (!endless && loop >= n) {  // rounding at the very end
      loop = n - 1;
      t = 1;
      done = n;
      atEnd = true;
    }
  }
  const int64_t before = completedLoops_;
  // Stored before Render and the callbacks, so they already see the new position.
  position_ = pos;
  completedLoops_ = done;

  Render(loop, t, fire, gen);
  if (Stale(gen)) return;
  if (fire && onUpdate) {
    onUpdate();
    if (Stale(gen)) return;
  }
  if (fire && onStepComplete) {
    // One call per finished loop (a very long frame over many short loops gets at most 64).
    for (int64_t i = before; i < done && i < before + 64; ++i) {
      onStepComplete();
      if (Stale(gen)) return;
    }
  }
  if (!atEnd) {
    // Leaving the end arms OnComplete again, so a child replayed by a looping sequence can fire it
    // once more.
    completeFired_ = false;
    return;
  }
  if (completeFired_) return;
  completeFired_ = true;
  completed_ = true;
  if (fire && onComplete) {
    onComplete();
    if (Stale(gen)) return;
  }
  // A nested tween stays alive at its end because its sequence may rewind or replay it.
  if (!parent_) Die(true);
}

// ---------------------------------------------------------------- SequenceCore

SequenceCore::~SequenceCore() {
  // Tweens kept alive by a handle outlive their sequence: they can never play again.
  for (auto& e : entries_)
    if (e.tween) {
      e.tween->parent_ = nullptr;
      e.tween->killed_ = true;
    }
}

bool SequenceCore::Editable(const char* what) const {
  if (killed_) return false;
  if (startFired_ || parent_) {
    Log::Warning(std::string("tween: ") + what + " on a sequence that is playing or nested is ignored");
    return false;
  }
  return true;
}

bool SequenceCore::Add(const std::shared_ptr<TweenCore>& t, double at) {
  if (!Editable("Append/Join/Insert")) return false;
  if (!t || t.get() == this || t->parent_ || t->killed_ || t->startFired_) {
    Log::Warning("tween: only a fresh tween can go into a sequence (null, this sequence, nested, ended or playing)");
    return false;
  }
  if (t->loops < 0) {
    Log::Warning("tween: endless loops inside a sequence play once");
    t->loops = 1;
  }
  if (t->speedBased) {
    Log::Warning("tween: speed-based tweens inside a sequence use the speed as duration");
    t->speedBased = false;
  }
  if (at < 0) at = 0;
  t->parent_ = this;
  Entry e;
  // The child's delay becomes part of its start, since Goto ignores delays. At 1 with delay 0.5
  // and duration 2, it starts at 1.5 and ends at 3.5. Its length is fixed here, so later changes
  // to its duration or loops do not move the timeline.
  e.start = at + t->delay;
  e.length = t->FullDuration();
  e.tween = t;
  entries_.push_back(std::move(e));
  // Leaves out the delay, so a joined item lines up with where this one was placed.
  lastStart_ = at;
  end_ = std::max(end_, entries_.back().start + entries_.back().length);
  duration = static_cast<float>(end_);
  return true;
}

bool SequenceCore::AddCallback(Callback f, double at) {
  if (!Editable("a callback")) return false;
  if (at < 0) at = 0;
  Entry e;
  e.start = at;
  e.callback = std::move(f);
  entries_.push_back(std::move(e));
  lastStart_ = at;
  end_ = std::max(end_, at);
  duration = static_cast<float>(end_);
  return true;
}

bool SequenceCore::AddInterval(double seconds) {
  if (!Editable("AppendInterval")) return false;
  // lastStart_ is left alone, so Join after an interval still refers to the last real item.
  if (seconds > 0) end_ += seconds;
  duration = static_cast<float>(end_);
  return true;
}

void SequenceCore::Release() {
  TweenCore::Release();
  for (auto& e : entries_) {
    e.callback = nullptr;
    if (e.tween) e.tween->Release();
  }
}

void SequenceCore::Die(bool fireOnKill) {
  if (killed_) return;
  for (auto& e : entries_)
    if (e.tween) e.tween->Die(false);
  // The children have ended by now without their own OnKill; only the sequence's may run.
  TweenCore::Die(fireOnKill);
}

// One lost child makes the whole sequence count as lost.
bool SequenceCore::Lost() const {
  if (TweenCore::Lost()) return true;
  for (auto& e : entries_)
    if (e.tween && e.tween->Lost()) return true;
  return false;
}

bool SequenceCore::Uses(const Object* o) const {
  if (TweenCore::Uses(o)) return true;
  for (auto& e : entries_)
    if (e.tween && e.tween->Uses(o)) return true;
  return false;
}

bool SequenceCore::UsesComponent(const Component* c) const {
  if (TweenCore::UsesComponent(c)) return true;
  for (auto& e : entries_)
    if (e.tween && e.tween->UsesComponent(c)) return true;
  return false;
}

void SequenceCore::Rewind() {
  // Goes from last to first, so when several tweens animate the same value, the earliest one
  // writes last and its start value stays.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->tween) {
      if (it->tween->startFired_) it->tween->Goto(0, false);
    } else {
      it->passed = false;
    }
  }
}

void SequenceCore::FastForward() {
  // Goes from first to last for the same reason in reverse: the latest tween's end value must
  // stay.
  for (auto& e : entries_) {
    if (e.tween) e.tween->Goto(e.length, false);
    else e.passed = true;
  }
}

bool SequenceCore::Move(double a, double b, bool fire, uint32_t gen) {
  const bool forward = b >= a;
  auto visit = [&](Entry& e) {
    const bool reached = b >= e.start;
    if (e.tween) {
      TweenCore& c = *e.tween;
      if (c.killed_) return true;
      double cp = std::clamp(b - e.start, 0.0, e.length);
      if (!reached) {
        // Not reached yet: untouched (start values are read when reached), or back to its start.
        if (!c.startFired_ || c.position_ <= 0) return true;
        cp = 0;
      } else if (c.startFired_ && cp == c.position_ && c.completeFired_ == (cp >= e.length)) {
        return true;
      }
      c.Goto(cp, fire);
    } else if (reached && !e.passed) {
      e.passed = true;
      // Callbacks fire only when the playhead moves forward; going back merely arms them again.
      if (fire && forward && e.callback) e.callback();
    } else if (!reached && e.passed) {
      e.passed = false;
    }
    return !Stale(gen);
  };
  if (forward) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (!visit(entries_[i])) return false;
  } else {
    // Undoes entries in reverse order, leaving the earliest one's value in place.
    for (size_t i = entries_.size(); i-- > 0;)
      if (!visit(entries_[i])) return false;
  }
  return true;
}

void SequenceCore::Render(int64_t loop, double t, bool fire, uint32_t gen) {
  const double len = end_;
  const bool yoyo = loopType == LoopType::Yoyo;
  auto backwards = [&](int64_t l) { return yoyo && (l & 1); };
  const double local = len * EaseAt(static_cast<float>(backwards(loop) ? 1.0 - t : t));

  // A frame that spans many loops only plays the last ones (keeping the yoyo direction).
  if (loop - lastLoop_ > 3) lastLoop_ += ((loop - lastLoop_ - 2) / 2) * 2;
  // Crosses loop borders one at a time, so entries between the old position and the border still
  // play. Linear yoyo of length 2, from 1.5 in loop 0 to t = 0.25 in loop 1: it moves 1.5 to 2
  // here, then 2 back to 1.5 below.
  while (lastLoop_ < loop) {
    const double edge = backwards(lastLoop_) ? 0.0 : len;
    if (!Move(lastLocal_, edge, fire, gen)) return;
    ++lastLoop_;
    lastLocal_ = edge;
    if (!yoyo) {
      // Silently returns all entries to the start, so the next loop plays them and their callbacks
      // anew.
      Rewind();
      lastLocal_ = 0;
    } else if (!backwards(lastLoop_)) {
      // A forward run begins: callbacks at the very start fire again.
      for (auto& e : entries_)
        if (!e.tween) e.passed = false;
    }
    if (Stale(gen)) return;
  }
  // The mirror case, when the playhead goes back over loops: it leaves through the loop's
  // beginning and enters the previous one at its end.
  while (lastLoop_ > loop) {
    const double edge = backwards(lastLoop_) ? len : 0.0;
    if (!Move(lastLocal_, edge, fire, gen)) return;
    --lastLoop_;
    lastLocal_ = edge;
    if (!yoyo) {
      FastForward();
      lastLocal_ = len;
    }
    if (Stale(gen)) return;
  }
  // The remaining move lies within a single loop; if a callback made it stale, lastLocal_ is not
  // overwritten.
  if (!Move(lastLocal_, local, fire, gen)) return;
  lastLocal_ = local;
}

}  // namespace engine
