#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {
namespace {
// Kills one tween; a throwing callback is logged and the tween still ends.
void SafeKill(TweenCore& t, bool complete) {
  try {
    t.Kill(complete);
  } catch (const std::exception& e) {
    Log::Error(std::string("tween callback failed: ") + e.what());
    t.Die(false);
  } catch (...) {
    Log::Error("tween callback failed");
    t.Die(false);
  }
}
}  // namespace

TweenManager::~TweenManager() {
  // Handles may outlive the engine: their tweens end here, silently.
  for (auto& t : tweens_) {
    t->Die(false);
    t->Release();
  }
}

TweenManager& TweenManager::Current() { return Engine::Current().Module<TweenManager>(); }

std::shared_ptr<TweenCore> TweenManager::Add(std::shared_ptr<TweenCore> t) {
  if (!t) return t;
  t->id = ++nextId_;
  tweens_.push_back(t);
  return t;
}

TweenSequence TweenManager::CreateSequence() {
  auto s = std::make_shared<SequenceCore>();
  Add(s);
  return TweenSequence(std::move(s));
}

void TweenManager::AfterUpdate() {
  const Time& time = engine().time();
  Update(time.deltaTime, time.unscaledDeltaTime);
}

void TweenManager::Update(float gameDt, float realDt) {
  if (updating_) return;  // a callback that runs a whole frame does not advance tweens twice
  updating_ = true;
  ++busy_;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<TweenCore> t = tweens_[i];  // keeps it alive through its callbacks
    if (t->killed() || t->nested()) continue;
    if (t->Lost()) {
      t->Die(false);
      continue;
    }
    try {
      t->Tick(t->realTime ? realDt : gameDt);
    } catch (const std::exception& e) {
      Log::Error(std::string("tween callback failed: ") + e.what());
      t->Die(false);
    } catch (...) {
      Log::Error("tween callback failed");
      t->Die(false);
    }
  }
  updating_ = false;
  --busy_;
  Compact();
}

void TweenManager::Compact() {
  // Not while a loop over the list or any tween code (a callback) is further up the stack.
  if (busy_ > 0 || TweenCore::Running()) return;
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) {
    if (t->nested()) return true;
    if (!t->killed()) return false;
    t->Release();
    return true;
  });
}

void TweenManager::ObjectDestroyed(Object*) {
  // The tween's weak reference turns null once the object is gone; the sweep at the end
  // of the frame (or the next Update) ends such tweens without callbacks.
  if (!tweens_.empty()) sweepPending_ = true;
}

void TweenManager::ComponentDestroyed(Component*) {
  if (!tweens_.empty()) sweepPending_ = true;
}

void TweenManager::EndFrame() {
  if (sweepPending_) Sweep();
}

void TweenManager::Sweep() {
  sweepPending_ = false;
  for (auto& t : tweens_)
    if (!t->killed() && !t->nested() && t->Lost()) t->Die(false);
  Compact();
}

int TweenManager::KillTarget(const Object* o, bool complete) {
  if (!o) return 0;
  int count = 0;
  ++busy_;
  const size_t n = tweens_.size();  // tweens made by kill callbacks survive
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<TweenCore> t = tweens_[i];
    if (t->killed() || t->nested() || !t->Uses(o)) continue;
    SafeKill(*t, complete);
    ++count;
  }
  --busy_;
  Compact();
  return count;
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  ++busy_;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<TweenCore> t = tweens_[i];
    if (t->killed() || t->nested()) continue;
    SafeKill(*t, complete);
    ++count;
  }
  --busy_;
  Compact();
  return count;
}

int TweenManager::PauseTarget(const Object* o) {
  int count = 0;
  for (auto& t : tweens_)
    if (!t->killed() && !t->nested() && t->Uses(o)) { t->paused = true; ++count; }
  return count;
}

int TweenManager::PlayTarget(const Object* o) {
  int count = 0;
  for (auto& t : tweens_)
    if (!t->killed() && !t->nested() && t->Uses(o)) { t->paused = false; ++count; }
  return count;
}

bool TweenManager::IsTweening(const Object* o) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [o](const std::shared_ptr<TweenCore>& t) {
    return !t->killed() && !t->nested() && !t->Lost() && t->Uses(o);
  });
}

int TweenManager::activeCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& t) {
    return !t->killed() && !t->nested() && !t->Lost();
  }));
}

}  // namespace engine
