// The tween manager: owns every running tween and advances them once per frame, after
// Update and the frame's sequences. Game-time tweens follow the game speed; real-time
// ones (SetUpdate(true)) run on while the game is paused. Get it with
// engine.Module<TweenManager>() or TweenManager::Current().
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace engine {

class TweenManager : public EngineModule {
 public:
  explicit TweenManager(Engine& e) : EngineModule(e) {}
  ~TweenManager() override;

  /// The manager of the running engine (created on first use).
  static TweenManager& Current();

  void AfterUpdate() override;
  void EndFrame() override;
  void ObjectDestroyed(Object* o) override;
  void ComponentDestroyed(Component* c) override;

  /// Advances game-time tweens by `gameDt` and real-time ones by `realDt` (the engine
  /// calls this from AfterUpdate). Tweens created meanwhile start on the next call.
  void Update(float gameDt, float realDt);

  /// Starts a tween of `getter`/`setter` towards `to` over `duration` seconds, bound to
  /// `target` (null: no target) and eased with the default ease.
  template <class T>
  TweenHandle To(Object* target, std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    auto t = std::make_shared<ValueTween<T>>();
    t->getter = std::move(getter);
    t->setter = std::move(setter);
    t->to = to;
    t->duration = duration;
    t->ease = defaultEase_;
    if (target) { t->target.Reset(target); t->hasTarget = true; }
    return TweenHandle(Add(std::move(t)));
  }
  /// Starts an empty sequence (fill it this frame).
  TweenSequence CreateSequence();
  /// Registers a tween made elsewhere; returns it.
  std::shared_ptr<TweenCore> Add(std::shared_ptr<TweenCore> t);

  /// Kills every tween of `o` (and sequences that animate it); returns how many.
  int KillTarget(const Object* o, bool complete = false);
  int KillAll(bool complete = false);
  /// Pauses / resumes every tween of `o`; returns how many.
  int PauseTarget(const Object* o);
  int PlayTarget(const Object* o);
  bool IsTweening(const Object* o) const;
  /// Tweens alive at top level (a sequence counts once).
  int activeCount() const;

  /// Ease given to new tweens (sequences are Linear).
  void SetDefaultEase(Ease e) { defaultEase_ = e; }
  Ease defaultEase() const { return defaultEase_; }

 private:
  void Compact();
  /// Ends tweens whose target is gone, without callbacks.
  void Sweep();

  std::vector<std::shared_ptr<TweenCore>> tweens_;
  uint64_t nextId_ = 0;
  Ease defaultEase_ = Ease::OutQuad;
  bool updating_ = false;
  bool sweepPending_ = false;
  int busy_ = 0;  // loops over tweens_ in progress (the list is compacted when none is)
};

}  // namespace engine
