// Short calls for the common tweens. Each starts a tween on the running engine's
// TweenManager and returns a handle for chaining:
//
//   DOMove(transform(), Vec2{3, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f)
//       .SetLoops(2, LoopType::Yoyo).OnComplete([this] { Open(); });
//
// Transform tweens are bound to the transform's object: they die with it.
#pragma once
#include <functional>

#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace engine {

/// Something with a colour to animate (sprites, texts, images).
class ITweenColor {
 public:
  virtual ~ITweenColor() = default;
  virtual Color GetTweenColor() const = 0;
  virtual void SetTweenColor(Color c) = 0;
};

// ---- position (world and local; the Vec2 forms keep z)
TweenHandle DOMove(Transform& t, Vec3 to, float duration);
TweenHandle DOMove(Transform& t, Vec2 to, float duration);
TweenHandle DOMoveX(Transform& t, float to, float duration);
TweenHandle DOMoveY(Transform& t, float to, float duration);
TweenHandle DOLocalMove(Transform& t, Vec3 to, float duration);
TweenHandle DOLocalMove(Transform& t, Vec2 to, float duration);
TweenHandle DOLocalMoveX(Transform& t, float to, float duration);
TweenHandle DOLocalMoveY(Transform& t, float to, float duration);

// ---- rotation about z in degrees (no wrapping: 0 -> 360 is one full turn)
TweenHandle DORotate(Transform& t, float degrees, float duration);
TweenHandle DOLocalRotate(Transform& t, float degrees, float duration);

// ---- local scale
TweenHandle DOScale(Transform& t, float to, float duration);
TweenHandle DOScale(Transform& t, Vec2 to, float duration);
TweenHandle DOScaleX(Transform& t, float to, float duration);
TweenHandle DOScaleY(Transform& t, float to, float duration);

/// Shakes the local scale by `punch` and springs back to where it was: `vibrato`
/// swings per second, `elasticity` 0..1 how far each swing goes past the rest scale.
TweenHandle DOPunchScale(Transform& t, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1.f);
/// The same for the local position.
TweenHandle DOPunchPosition(Transform& t, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1.f);

// ---- colour (the tween dies with the component when `c` is a Component)
TweenHandle DOColor(ITweenColor& c, Color to, float duration);
TweenHandle DOFade(ITweenColor& c, float alpha, float duration);
/// Colour through accessors; `target` bounds the tween's life (may be null).
TweenHandle TweenColor(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
                       Color to, float duration);
/// Only the alpha of a colour through accessors.
TweenHandle TweenAlpha(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
                       float alpha, float duration);

// ---- plain values (no target unless SetTarget)
/// Calls `onUpdate` with the value going from `from` to `to`.
TweenHandle TweenFloat(float from, float to, float duration, std::function<void(float)> onUpdate);
TweenHandle TweenVec2(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> onUpdate);
TweenHandle TweenVec3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate);
inline TweenHandle DOFloat(float from, float to, float duration, std::function<void(float)> onUpdate) {
  return TweenFloat(from, to, duration, std::move(onUpdate));
}
/// Any value through accessors, bound to `target` (may be null).
template <class T>
TweenHandle DOTo(Object* target, std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
  return TweenManager::Current().To<T>(target, std::move(getter), std::move(setter), to, duration);
}

/// Calls `f` after `delay` seconds (real time with `realTime`).
TweenHandle DelayedCall(float delay, std::function<void()> f, bool realTime = false);

/// A new, empty sequence on the running engine.
TweenSequence DOSequence();

/// Kills every tween of an object; returns how many.
int KillTweens(Object* o, bool complete = false);

}  // namespace engine
