// Tweens: a value animated from its current state to an end state over time, with easing,
// delay, loops and callbacks. Game code holds a TweenHandle (or TweenSequence) and never
// touches the cores directly; the TweenManager owns and advances them.
//
// Timeline of one tween: delay, then `loops` runs of `duration` seconds. Start values are
// read when the delay is over (From() reads them at once). Callbacks: OnStart once when the
// delay is over, OnUpdate after every change, OnStepComplete after each finished loop,
// OnComplete once at the very end, OnKill when the tween is removed (ended or killed).
// A tween whose target object is destroyed dies silently: none of its callbacks run again.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace engine {

enum class LoopType {
  /// Each loop starts again from the start value.
  Restart,
  /// Odd loops play backwards.
  Yoyo,
  /// Each loop continues from where the previous one ended (start + change * loop).
  Incremental,
};

class SequenceCore;

/// The state of one tween. Internal: use TweenHandle.
class TweenCore {
 public:
  using Callback = std::function<void()>;
  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // ---- settings (read when the tween starts unless noted)
  uint64_t id = 0;
  /// Seconds per loop; units per second while `speedBased` until the tween starts.
  float duration = 0;
  float delay = 0;
  /// Number of runs; -1 endless.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  /// Back overshoot or Elastic amplitude (NaN: the curve's default).
  float overshoot = kEaseDefaultParam;
  float period = 0;
  /// Replaces `ease` when set.
  std::function<float(float)> customEase;
  bool relative = false;
  bool speedBased = false;
  /// Advanced by real (unscaled) time.
  bool realTime = false;
  bool paused = false;
  /// Object whose destruction ends the tween (and which KillTarget matches).
  Ref<Object> target;
  bool hasTarget = false;
  /// Component whose removal ends the tween (colour tweens through ITweenColor).
  Ref<Component> guard;
  bool hasGuard = false;
  Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

  // ---- state
  bool killed() const { return killed_; }
  /// True once the end was reached (stays true after the tween is removed).
  bool completed() const { return completed_; }
  bool startFired() const { return startFired_; }
  bool nested() const { return parent_ != nullptr; }
  /// Seconds played after the delay (all loops).
  double position() const { return position_; }
  double delayElapsed() const { return delayElapsed_; }
  int64_t completedLoops() const { return completedLoops_; }
  /// duration * loops (infinity when endless).
  double FullDuration() const;
  float EaseAt(float t) const;

  /// Advances a top-level tween by `dt` seconds (delay first).
  void Tick(double dt);
  /// Ends the tween: with `complete` it first jumps to its end (end values, OnComplete).
  /// Endless tweens complete the loop they are in. Ignored on ended and nested tweens.
  void Kill(bool complete);
  /// Marks the tween ended (running OnKill when asked).
  virtual void Die(bool fireOnKill);
  /// Drops callbacks and accessors of an ended tween (breaks handle/callback cycles).
  virtual void Release();
  /// True while tween code (a setter or callback) is on the stack.
  static bool Running();
  /// Reads start values now and shows the start (the `From` option).
  void MakeFrom(bool relativeFrom);

  /// True when its target object or guard component is gone.
  virtual bool Lost() const;
  /// True when this tween (or one inside a sequence) animates `o`.
  virtual bool Uses(const Object* o) const;
  virtual bool UsesComponent(const Component* c) const;

  /// Moves the playhead to `pos` seconds after the delay (clamped to the timeline) and
  /// shows that state; `fire` = run callbacks on the way.
  void Goto(double pos, bool fire);

 protected:
  friend class SequenceCore;
  /// Reads the start and end values.
  virtual void Startup() {}
  /// Distance between start and end values (speed-based tweens).
  virtual float Distance() const { return 0; }
  /// Sequences have no distance: their length comes from their content.
  virtual bool CanBeSpeedBased() const { return true; }
  /// Shows loop `loop` at progress `t` (0..1, before easing).
  virtual void Render(int64_t loop, double t, bool fire, uint32_t gen) = 0;
  /// Eased factor for one loop: loop index and yoyo direction applied.
  double LoopFactor(int64_t loop, double t) const;
  /// True when a callback re-entered or killed this tween since `gen` was taken.
  bool Stale(uint32_t gen) const { return killed_ || gen != gen_; }

  SequenceCore* parent_ = nullptr;
  bool isFrom_ = false;
  bool started_ = false;
  bool startFired_ = false;
  bool completeFired_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool speedResolved_ = false;
  bool completing_ = false;
  double position_ = 0;
  double delayElapsed_ = 0;
  int64_t completedLoops_ = 0;
  uint32_t gen_ = 0;
};

namespace tween_math {
inline float Add(float a, float b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Sub(float a, float b) { return a - b; }
inline Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float Scale(float a, float k) { return a * k; }
inline Vec2 Scale(Vec2 a, float k) { return a * k; }
inline Vec3 Scale(Vec3 a, float k) { return a * k; }
inline Color Scale(Color a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
inline float Length(float a) { return a < 0 ? -a : a; }
inline float Length(Vec2 a) { return a.Length(); }
inline float Length(Vec3 a) { return a.Length(); }
inline float Length(Color a) { return std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b + a.a * a.a); }
}  // namespace tween_math

/// A tween of one value of type T (float, Vec2, Vec3, Color) through a getter and a setter.
template <class T>
class ValueTween : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  /// End value (or the start value with From, or the change with relative).
  T to{};
  T startValue{}, endValue{}, change{};

 protected:
  void Startup() override {
    T cur = getter ? getter() : T{};
    T dest = relative ? tween_math::Add(cur, to) : to;
    if (isFrom_) { startValue = dest; endValue = cur; }
    else { startValue = cur; endValue = dest; }
    change = tween_math::Sub(endValue, startValue);
  }
  float Distance() const override { return tween_math::Length(change); }
  void Release() override {
    TweenCore::Release();
    getter = nullptr;
    setter = nullptr;
  }
  void Render(int64_t loop, double t, bool, uint32_t) override {
    if ((hasTarget && !target) || (hasGuard && !guard) || !setter) return;
    double k = LoopFactor(loop, t);
    if (k == 1.0 && loopType != LoopType::Incremental) setter(endValue);
    else if (k == 0.0) setter(startValue);
    else setter(tween_math::Add(startValue, tween_math::Scale(change, static_cast<float>(k))));
  }
};

/// A timeline of tweens and callbacks placed at fixed times. Internal: use TweenSequence.
class SequenceCore : public TweenCore {
 public:
  struct Entry {
    double start = 0;
    double length = 0;
    std::shared_ptr<TweenCore> tween;  // or
    Callback callback;
    bool passed = false;  // callback: the playhead is at or past it
  };
  SequenceCore() { ease = Ease::Linear; }
  ~SequenceCore() override;

  /// Places `t` at `at` seconds (its own delay is added). False (with a warning) when the
  /// sequence has started or is nested, or `t` is null, this sequence, nested or playing.
  bool Add(const std::shared_ptr<TweenCore>& t, double at);
  bool AddCallback(Callback f, double at);
  bool AddInterval(double seconds);
  /// End of the timeline so far (Append places here).
  double end() const { return end_; }
  /// Where the last added item starts (Join places here).
  double lastStart() const { return lastStart_; }
  const std::vector<Entry>& entries() const { return entries_; }

  void Die(bool fireOnKill) override;
  void Release() override;
  bool CanBeSpeedBased() const override { return false; }
  bool Lost() const override;
  bool Uses(const Object* o) const override;
  bool UsesComponent(const Component* c) const override;

 protected:
  void Render(int64_t loop, double t, bool fire, uint32_t gen) override;

 private:
  bool Editable(const char* what) const;
  /// Moves every entry from local time `a` to `b`; false when a callback made this stale.
  bool Move(double a, double b, bool fire, uint32_t gen);
  void Rewind();
  void FastForward();

  std::vector<Entry> entries_;
  double end_ = 0;
  double lastStart_ = 0;
  int64_t lastLoop_ = 0;
  double lastLocal_ = 0;
};

/// Chainable settings shared by TweenHandle and TweenSequence. Every call on an empty or
/// ended handle does nothing.
template <class Self>
class TweenControls {
 public:
  /// Easing curve; `overshootOrAmplitude` for Back / Elastic (NaN: the curve's default),
  /// `period` for Elastic (0: default).
  Self& SetEase(Ease e, float overshootOrAmplitude = kEaseDefaultParam, float period = 0) {
    if (core_) { core_->ease = e; core_->overshoot = overshootOrAmplitude; core_->period = period; core_->customEase = nullptr; }
    return self();
  }
  /// Own easing function (0..1 -> eased progress).
  Self& SetEase(std::function<float(float)> f) {
    if (core_) core_->customEase = std::move(f);
    return self();
  }
  /// Seconds before the tween starts (only before it starts).
  Self& SetDelay(float seconds) {
    if (core_ && !core_->startFired()) core_->delay = seconds > 0 ? seconds : 0;
    return self();
  }
  /// Number of runs (-1 endless, 0 counts as 1) and how each run begins.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (core_) { core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops); core_->loopType = type; }
    return self();
  }
  /// The end value is an offset from the start value.
  Self& SetRelative(bool on = true) {
    if (core_) core_->relative = on;
    return self();
  }
  /// The duration given is a speed (units per second); duration = distance / speed at start.
  Self& SetSpeedBased(bool on = true) {
    if (core_ && !core_->startFired()) core_->speedBased = on;
    return self();
  }
  /// true: real time (runs while the game speed is 0); false: game time.
  Self& SetUpdate(bool realTime) {
    if (core_) core_->realTime = realTime;
    return self();
  }
  /// Binds the tween's life to an object (KillTarget matches it).
  Self& SetTarget(Object* o) {
    if (core_) { core_->target.Reset(o); core_->hasTarget = o != nullptr; }
    return self();
  }
  Self& OnStart(std::function<void()> f) { if (core_) core_->onStart = std::move(f); return self(); }
  Self& OnUpdate(std::function<void()> f) { if (core_) core_->onUpdate = std::move(f); return self(); }
  Self& OnStepComplete(std::function<void()> f) { if (core_) core_->onStepComplete = std::move(f); return self(); }
  Self& OnComplete(std::function<void()> f) { if (core_) core_->onComplete = std::move(f); return self(); }
  Self& OnKill(std::function<void()> f) { if (core_) core_->onKill = std::move(f); return self(); }

  /// Removes the tween; with `complete` it first jumps to the end and fires OnComplete.
  void Kill(bool complete = false) { if (core_) core_->Kill(complete); }
  /// Same as Kill(true).
  void Complete() { Kill(true); }
  void Pause() { if (core_) core_->paused = true; }
  void Play() { if (core_) core_->paused = false; }
  void TogglePause() { if (core_) core_->paused = !core_->paused; }

  /// Still alive (not ended, killed or lost with its target).
  bool isActive() const { return core_ && !core_->killed() && !core_->Lost(); }
  /// Alive and not paused.
  bool isPlaying() const { return isActive() && !core_->paused; }
  /// Reached its end (stays true after it is removed).
  bool isComplete() const { return core_ && core_->completed(); }
  /// Seconds played after the delay, over all loops.
  float elapsed() const { return core_ ? static_cast<float>(core_->position()) : 0.f; }
  /// Seconds of one loop (the speed for speed-based tweens that have not started).
  float duration() const { return core_ ? core_->duration : 0.f; }
  int completedLoops() const { return core_ ? static_cast<int>(core_->completedLoops()) : 0; }
  uint64_t id() const { return core_ ? core_->id : 0; }
  bool valid() const { return core_ != nullptr; }
  explicit operator bool() const { return isActive(); }

  const std::shared_ptr<TweenCore>& core() const { return core_; }

 protected:
  TweenControls() = default;
  explicit TweenControls(std::shared_ptr<TweenCore> c) : core_(std::move(c)) {}
  Self& self() { return static_cast<Self&>(*this); }
  std::shared_ptr<TweenCore> core_;
};

/// A handle on one tween; safe to keep and use after the tween has ended.
class TweenHandle : public TweenControls<TweenHandle> {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenCore> c) : TweenControls(std::move(c)) {}
  /// Plays from the given end value to the current one (reads the current value now,
  /// and shows the start at once). Call it after SetRelative.
  TweenHandle& From(bool relativeFrom = false) {
    if (core_) core_->MakeFrom(relativeFrom);
    return *this;
  }
  bool operator==(const TweenHandle& o) const { return core_ == o.core_; }
};

/// A timeline of tweens: Append places after everything so far, Join at the start of the
/// previous item, Insert at a time. Build it in the frame it is created, before it plays.
/// Tweens inside are played by the sequence (their own Kill/Pause/SetUpdate do nothing).
class TweenSequence : public TweenControls<TweenSequence> {
 public:
  TweenSequence() = default;
  explicit TweenSequence(std::shared_ptr<SequenceCore> c) : TweenControls(std::move(c)) {}

  TweenSequence& Append(const TweenHandle& t) { if (auto* s = seq()) s->Add(t.core(), s->end()); return *this; }
  TweenSequence& Append(const TweenSequence& t) { if (auto* s = seq()) s->Add(t.core(), s->end()); return *this; }
  TweenSequence& Join(const TweenHandle& t) { if (auto* s = seq()) s->Add(t.core(), s->lastStart()); return *this; }
  TweenSequence& Join(const TweenSequence& t) { if (auto* s = seq()) s->Add(t.core(), s->lastStart()); return *this; }
  TweenSequence& Insert(float at, const TweenHandle& t) { if (auto* s = seq()) s->Add(t.core(), at); return *this; }
  TweenSequence& Insert(float at, const TweenSequence& t) { if (auto* s = seq()) s->Add(t.core(), at); return *this; }
  TweenSequence& AppendInterval(float seconds) { if (auto* s = seq()) s->AddInterval(seconds); return *this; }
  TweenSequence& AppendCallback(std::function<void()> f) { if (auto* s = seq()) s->AddCallback(std::move(f), s->end()); return *this; }
  TweenSequence& JoinCallback(std::function<void()> f) { if (auto* s = seq()) s->AddCallback(std::move(f), s->lastStart()); return *this; }
  TweenSequence& InsertCallback(float at, std::function<void()> f) { if (auto* s = seq()) s->AddCallback(std::move(f), at); return *this; }

  /// Length of one loop of the timeline so far.
  float timelineLength() const { auto* s = seq(); return s ? static_cast<float>(s->end()) : 0.f; }
  /// As a plain handle (for storing next to other tweens).
  TweenHandle handle() const { return TweenHandle(core_); }
  operator TweenHandle() const { return handle(); }
  bool operator==(const TweenSequence& o) const { return core_ == o.core_; }

 private:
  SequenceCore* seq() const { return static_cast<SequenceCore*>(core_.get()); }
};

}  // namespace engine
