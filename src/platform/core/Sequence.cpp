/*
 * Runs coroutines cooperatively on one scheduler. Start registers a sequence and runs it until its
 * first wait; a co_await stores what it waits for in the promise, and TickFrame or TickFixed
 * resumes entries whose wait is over. When a sequence ends, Resume destroys it through Kill and
 * carries on with the parent that awaited it. Ended entries stay in entries_, marked dead, while
 * depth_ is above zero, because callers up the stack still hold references to them; Compact
 * removes them afterwards.
 */
#include "platform/core/Sequence.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

// The exception stops here, so a failed sequence counts as finished and the one awaiting it
// carries on.
void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("sequence failed: ") + e.what());
  } catch (...) {
    Log::Error("sequence failed");
  }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (h_) h_.destroy();
}

namespace {
Engine& EngineOf(Sequence::Handle h) {
  auto* s = h.promise().scheduler;
  return s ? s->engine() : Engine::Current();
}
}  // namespace

// The child inherits the parent's owner and records the parent's id, so stopping either the owner
// or the parent stops it too.
bool Sequence::ChildAwaiter::await_suspend(Handle parent) {
  auto& p = parent.promise();
  SequenceScheduler* sch = p.scheduler;
  if (!sch) sch = &Engine::Current().sequences();
  SequenceHandle ch = sch->Start(sch->OwnerOf(p.id), std::move(*child), p.id);
  if (!sch->IsRunning(ch)) return false;  // finished at once: carry on without suspending
  p.wait = WaitState{};
  p.wait.kind = WaitKind::Sequence;
  p.wait.sequence = ch.id;
  return true;
}

// Turns a delay into a deadline when the wait begins: Wait(2) at game time 10.5 stores 12.5. The
// stamped counts keep a timed, frame or fixed wait from ending within the frame or step it began
// in.
void WaitAwaiter::await_suspend(Sequence::Handle h) {
  Engine& e = EngineOf(h);
  WaitState s = std::move(state);
  s.afterFrame = e.time().frameCount;
  s.afterFixed = e.time().fixedStepCount;
  if (s.kind == WaitKind::GameTime) s.until += e.time().time;
  if (s.kind == WaitKind::RealTime) s.until += e.time().unscaledTime;
  h.promise().wait = std::move(s);
}

WaitAwaiter Wait(double seconds) {
  WaitState s;
  s.kind = WaitKind::GameTime;
  s.until = seconds;
  return {std::move(s)};
}
WaitAwaiter WaitRealtime(double seconds) {
  WaitState s;
  s.kind = WaitKind::RealTime;
  s.until = seconds;
  return {std::move(s)};
}
WaitAwaiter NextFrame() {
  WaitState s;
  s.kind = WaitKind::Frame;
  return {std::move(s)};
}
WaitAwaiter FixedStep() {
  WaitState s;
  s.kind = WaitKind::Fixed;
  return {std::move(s)};
}
WaitAwaiter Until(std::function<bool()> pred) {
  WaitState s;
  s.kind = WaitKind::Until;
  s.pred = std::move(pred);
  return {std::move(s)};
}
WaitAwaiter WaitFor(SequenceHandle h) {
  WaitState s;
  s.kind = WaitKind::Sequence;
  s.sequence = h.id;
  return {std::move(s)};
}

// ---------------------------------------------------------------- scheduler

SequenceScheduler::~SequenceScheduler() { StopAll(); }

SequenceScheduler::Entry* SequenceScheduler::Find(uint64_t id) const {
  for (auto& e : entries_)
    if (e->id == id) return e.get();
  return nullptr;
}

Component* SequenceScheduler::OwnerOf(uint64_t id) const {
  Entry* e = Find(id);
  return e ? e->owner : nullptr;
}

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence seq, uint64_t parent) {
  auto h = seq.Release();
  if (!h) return {};
  uint64_t id = nextId_++;
  h.promise().scheduler = this;
  h.promise().id = id;
  // Registered before its first step, so code inside it can already find or stop it. Entries sit
  // behind pointers, which keeps the reference below valid when nested starts grow the vector.
  entries_.push_back(std::make_unique<Entry>(Entry{id, parent, owner, h}));
  Entry& e = *entries_.back();
  ++depth_;
  Resume(e);
  --depth_;
  if (depth_ == 0) Compact();
  return {id};
}

void SequenceScheduler::Resume(Entry& e) {
  e.running = true;
  e.h.promise().wait.kind = WaitKind::None;
  e.h.resume();
  e.running = false;
  if (e.dead || e.h.done()) {
    // Read before Kill destroys the frame. A sequence stopped midway is not finished: its parent
    // resumes at a later tick instead, when Ready finds the child dead or gone.
    bool finished = e.h.done();
    e.dead = false;  // let Kill do the work now that it is not running
    Kill(e);
    // A sequence that awaited this one to its natural end carries on at once.
    if (finished) {
      for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& p = *entries_[i];
        if (p.id == e.parent && !p.dead && !p.running && p.h && p.h.promise().wait.kind == WaitKind::Sequence &&
            p.h.promise().wait.sequence == e.id) {
          Resume(p);
          break;
        }
      }
    }
  }
}

void SequenceScheduler::Kill(Entry& e) {
  if (!e.h) { e.dead = true; return; }
  // A frame must not be destroyed while it executes; the mark lets Resume finish the job when
  // control returns.
  if (e.running) { e.dead = true; return; }
  auto h = e.h;
  // Cleared before children and locals are torn down, so a nested Kill finds no handle and cannot
  // destroy the frame twice.
  e.h = {};
  e.dead = true;
  uint64_t id = e.id;
  // Children of this sequence go with it.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& c = *entries_[i];
    if (c.parent == id && !c.dead) Kill(c);
  }
  h.destroy();
}

void SequenceScheduler::Stop(SequenceHandle h) {
  if (!h) return;
  if (Entry* e = Find(h.id); e && !e->dead) Kill(*e);
  if (depth_ == 0) Compact();
}

void SequenceScheduler::StopOwnedBy(const Component* owner) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.owner == owner && !e.dead) Kill(e);
  }
  if (depth_ == 0) Compact();
}

void SequenceScheduler::StopOwnedBy(const Object* object) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.owner && e.owner->object() == object && !e.dead) Kill(e);
  }
  if (depth_ == 0) Compact();
}

void SequenceScheduler::StopAll() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (!e.dead) {
      e.running = false;
      Kill(e);
    }
  }
  if (depth_ == 0) Compact();
}

bool SequenceScheduler::IsRunning(SequenceHandle h) const {
  Entry* e = Find(h.id);
  return e && !e->dead && e->h;
}

size_t SequenceScheduler::Count() const {
  size_t n = 0;
  for (auto& e : entries_)
    if (!e->dead) ++n;
  return n;
}

bool SequenceScheduler::Ready(const Entry& e, bool fixed) const {
  const WaitState& w = e.h.promise().wait;
  const Time& t = engine_.time();
  switch (w.kind) {
    case WaitKind::None: return !fixed;
    // The small tolerance absorbs rounding in the clock: 1.9999999999 passes for 2. Even Wait(0)
    // needs a later frame.
    case WaitKind::GameTime: return !fixed && t.frameCount > w.afterFrame && t.time + 1e-9 >= w.until;
    case WaitKind::RealTime: return !fixed && t.frameCount > w.afterFrame && t.unscaledTime + 1e-9 >= w.until;
    case WaitKind::Frame: return !fixed && t.frameCount > w.afterFrame;
    case WaitKind::Fixed: return fixed && t.fixedStepCount > w.afterFixed;
    case WaitKind::Until: {
      if (fixed || t.frameCount <= w.afterFrame) return false;
      // A missing predicate counts as true and a throwing one as met, so the sequence does not get
      // stuck.
      try {
        return !w.pred || w.pred();
      } catch (...) {
        Log::Error("sequence condition failed");
        return true;
      }
    }
    case WaitKind::Sequence: {
      // Checked in both frame and fixed ticks; an unknown id counts as ended.
      Entry* c = Find(w.sequence);
      return !c || c->dead;
    }
  }
  return false;
}

void SequenceScheduler::Tick(bool fixed) {
  ++depth_;
  // Sequences started during this tick have already run their first step, so they are first
  // checked on the next one.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.dead || e.running || !e.h) continue;
    if (Ready(e, fixed)) Resume(e);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void SequenceScheduler::TickFrame() { Tick(false); }
void SequenceScheduler::TickFixed() { Tick(true); }

void SequenceScheduler::Compact() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead && !e->running; });
}

}  // namespace engine
