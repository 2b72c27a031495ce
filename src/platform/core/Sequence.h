// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Blink() {
//     co_await Wait(0.5f);          // game seconds (stops while the game speed is 0)
//     co_await WaitRealtime(3);     // real seconds
//     co_await NextFrame();
//     co_await FixedStep();         // the next physics step
//     co_await Until([&] { return done; });
//     co_await Other();             // runs another sequence to its end
//   }
//   auto h = StartSequence(Blink());  // inside a component
//
// A sequence runs synchronously up to its first wait when started. Every wait but
// FixedStep and a nested sequence lasts at least until the next frame. Sequences end when
// their owner's object is destroyed or deactivated, or by StopSequence(handle).
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Object;
class SequenceScheduler;

/// Identifies one started sequence. 0 is "none".
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

enum class WaitKind { None, GameTime, RealTime, Frame, Fixed, Until, Sequence };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;             // GameTime / RealTime
  int64_t afterFrame = 0;       // resume only on a frame after this one
  int64_t afterFixed = 0;       // Fixed: resume after this fixed step count
  std::function<bool()> pred;   // Until
  uint64_t sequence = 0;        // Sequence: the awaited one
};

class Sequence {
 public:
  struct promise_type {
    WaitState wait;
    SequenceScheduler* scheduler = nullptr;
    uint64_t id = 0;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool valid() const { return static_cast<bool>(h_); }
  /// Hands the coroutine over (to the scheduler).
  Handle Release() { auto h = h_; h_ = {}; return h; }

  /// `co_await seq` inside another sequence runs `seq` as a child and waits for its end.
  struct ChildAwaiter {
    Sequence* child;
    bool await_ready() const noexcept { return !child->valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{this}; }

 private:
  Handle h_{};
};

// --- awaitables -----------------------------------------------------------------------

struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

/// Waits `seconds` of game time.
WaitAwaiter Wait(double seconds);
/// Waits `seconds` of real time (goes on while the game speed is 0).
WaitAwaiter WaitRealtime(double seconds);
/// Waits for the next frame.
WaitAwaiter NextFrame();
/// Waits for the end of the next physics step.
WaitAwaiter FixedStep();
/// Waits until `pred` returns true (checked once a frame).
WaitAwaiter Until(std::function<bool()> pred);
/// Waits until the started sequence `h` has ended.
WaitAwaiter WaitFor(SequenceHandle h);

/// Runs and resumes sequences. One per Engine.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(class Engine& engine) : engine_(engine) {}
  ~SequenceScheduler();

  /// Adopts `seq` for `owner` and runs it to its first wait.
  SequenceHandle Start(Component* owner, Sequence seq, uint64_t parent = 0);
  /// Ends a sequence (and the sequences it awaits). Safe from inside a sequence.
  void Stop(SequenceHandle h);
  /// Ends every sequence of a component / of every component of an object.
  void StopOwnedBy(const Component* owner);
  void StopOwnedBy(const Object* object);
  void StopAll();
  bool IsRunning(SequenceHandle h) const;
  size_t Count() const;

  /// Resumes every sequence whose frame-phase wait is over.
  void TickFrame();
  /// Resumes every sequence waiting for a physics step.
  void TickFixed();

  // Used by awaiters.
  Engine& engine() { return engine_; }
  Component* OwnerOf(uint64_t id) const;

 private:
  struct Entry {
    uint64_t id;
    uint64_t parent;
    Component* owner;
    Sequence::Handle h;
    bool running = false;
    bool dead = false;
  };
  Entry* Find(uint64_t id) const;
  void Resume(Entry& e);
  bool Ready(const Entry& e, bool fixedPhase) const;
  void Kill(Entry& e);
  void Compact();
  void Tick(bool fixedPhase);

  Engine& engine_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
