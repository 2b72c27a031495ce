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
  for (auto& t : tweens_) t->Die(false);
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
  if (busy_ > 0) return;  // a loop over the list is running further up the stack
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return t->killed() || t->nested(); });
}

void TweenManager::DropLost(const std::function<bool(const TweenCore&)>& uses) {
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenCore& t = *tweens_[i];
    if (!t.killed() && !t.nested() && uses(t)) t.Die(false);
  }
  Compact();
}

void TweenManager::ObjectDestroyed(Object* o) {
  if (tweens_.empty()) return;
  DropLost([o](const TweenCore& t) { return t.Uses(o); });
}

void TweenManager::ComponentDestroyed(Component* c) {
  if (tweens_.empty()) return;
  DropLost([c](const TweenCore& t) { return t.UsesComponent(c); });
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
