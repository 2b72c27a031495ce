/*
 * Turns short calls on a transform, a colour or a plain value into tweens owned by the running
 * engine's TweenManager. A call packs a getter and a setter into closures and hands them to To,
 * which registers the tween and returns its handle. Nothing is written during the call: the
 * manager drives the closures from its Update. The closures hold raw pointers, so the object bound
 * as target, and for colour components an extra guard, decides when a tween must stop. Punches and
 * delayed calls are built on a plain 0 to 1 float tween.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

// The object passed as target protects the raw Transform pointer inside get and set: the manager
// checks for a lost target before it ticks a tween, so the closures are not run after the object
// is gone.
template <class T>
TweenHandle On(Transform& tr, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
  return TweenManager::Current().To<T>(tr.object(), std::move(get), std::move(set), to, duration);
}

// Offset of a punch at progress k (0..1): a sine of `swings` half-waves whose size fades to 0.
float PunchWave(float k, float swings, float elasticity) {
  // Progress outside 0..1 also gives 0. Past 1 the decay would turn negative and flip the wave.
  if (k <= 0.f || k >= 1.f) return 0.f;
  const float decay = 1.f - k;
  // With swings 5 and elasticity 0.5, k = 0.1 gives sin(pi/2) = 1 times decay 0.9, so 0.9 of the
  // punch. k = 0.3 gives -1, halved to -0.5, times 0.7, so -0.35.
  float wave = std::sin(k * swings * kPi);
  if (wave < 0) wave *= Clamp01(elasticity);  // swings past the rest value are scaled by elasticity
  return wave * decay;
}

TweenHandle Punch(Transform& tr, Vec2 punch, float duration, int vibrato, float elasticity,
                  std::function<Vec2()> get, std::function<void(Vec2)> set) {
  // The rest value is read when the punch starts (after any delay).
  auto rest = std::make_shared<Vec2>();
  // vibrato counts half-waves per second: 10 over 0.5 s gives 5. The floor of 1 keeps one full
  // push out and back for very short punches or a vibrato of 0.
  const float swings = std::max(1.f, static_cast<float>(vibrato) * std::max(duration, 0.f));
  // The getter has a side effect: it stores the rest value that the setter adds the offset to,
  // which is why both closures share one Vec2 on the heap. Linear replaces the manager's default
  // ease, so k is plain progress and the swings stay evenly spaced in time.
  return TweenManager::Current()
      .To<float>(tr.object(), [rest, get] { *rest = get(); return 0.f; },
                 [set, rest, punch, swings, elasticity](float k) { set(*rest + punch * PunchWave(k, swings, elasticity)); },
                 1.f, duration)
      .SetEase(Ease::Linear);
}

}  // namespace

TweenHandle DOMove(Transform& t, Vec3 to, float d) {
  Transform* p = &t;
  return On<Vec3>(t, [p] { return p->position(); }, [p](Vec3 v) { p->SetPosition(v); }, to, d);
}
TweenHandle DOMove(Transform& t, Vec2 to, float d) {
  Transform* p = &t;
  return On<Vec2>(t, [p] { return p->position().xy(); }, [p](Vec2 v) { p->SetPosition(v); }, to, d);
}
// The setter reads the position again at each step and replaces x alone, so a DOMoveY on the same
// transform can run alongside. The other single-axis tweens work the same way.
TweenHandle DOMoveX(Transform& t, float to, float d) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->position().x; },
                   [p](float v) { Vec3 q = p->position(); q.x = v; p->SetPosition(q); }, to, d);
}
TweenHandle DOMoveY(Transform& t, float to, float d) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->position().y; },
                   [p](float v) { Vec3 q = p->position(); q.y = v; p->SetPosition(q); }, to, d);
}
TweenHandle DOLocalMove(Transform& t, Vec3 to, float d) {
  Transform* p = &t;
  return On<Vec3>(t, [p] { return p->localPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); }, to, d);
}
TweenHandle DOLocalMove(Transform& t, Vec2 to, float d) {
  Transform* p = &t;
  return On<Vec2>(t, [p] { return p->localPosition().xy(); }, [p](Vec2 v) { p->SetLocalPosition(v); }, to, d);
}
TweenHandle DOLocalMoveX(Transform& t, float to, float d) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localPosition().x; },
                   [p](float v) { Vec3 q = p->localPosition(); q.x = v; p->SetLocalPosition(q); }, to, d);
}
TweenHandle DOLocalMoveY(Transform& t, float to, float d) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localPosition().y; },
                   [p](float v) { Vec3 q = p->localPosition(); q.y = v; p->SetLocalPosition(q); }, to, d);
}

TweenHandle DORotate(Transform& t, float deg, float d) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->rotation(); }, [p](float v) { p->SetRotation(v); }, deg, d);
}
TweenHandle DOLocalRotate(Transform& t, float deg, float d) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localRotation(); }, [p](float v) { p->SetLocalRotation(v); }, deg, d);
}

TweenHandle DOScale(Transform& t, float to, float d) { return DOScale(t, Vec2{to, to}, d); }
TweenHandle DOScale(Transform& t, Vec2 to, float d) {
  Transform* p = &t;
  return On<Vec2>(t, [p] { return p->localScale(); }, [p](Vec2 v) { p->SetLocalScale(v); }, to, d);
}
TweenHandle DOScaleX(Transform& t, float to, float d) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localScale().x; },
                   [p](float v) { Vec2 s = p->localScale(); s.x = v; p->SetLocalScale(s); }, to, d);
}
TweenHandle DOScaleY(Transform& t, float to, float d) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localScale().y; },
                   [p](float v) { Vec2 s = p->localScale(); s.y = v; p->SetLocalScale(s); }, to, d);
}

TweenHandle DOPunchScale(Transform& t, Vec2 punch, float d, int vibrato, float elasticity) {
  Transform* p = &t;
  return Punch(t, punch, d, vibrato, elasticity, [p] { return p->localScale(); },
               [p](Vec2 v) { p->SetLocalScale(v); });
}
TweenHandle DOPunchPosition(Transform& t, Vec2 punch, float d, int vibrato, float elasticity) {
  Transform* p = &t;
  return Punch(t, punch, d, vibrato, elasticity, [p] { return p->localPosition().xy(); },
               [p](Vec2 v) { p->SetLocalPosition(v); });
}

// The cast finds out whether c is also a Component. If not, the tween has neither target nor
// guard, and the caller must keep c alive until the tween ends.
TweenHandle DOColor(ITweenColor& c, Color to, float d) {
  ITweenColor* p = &c;
  auto* comp = dynamic_cast<Component*>(p);
  TweenHandle h = TweenManager::Current().To<Color>(comp ? comp->object() : nullptr,
                                                    [p] { return p->GetTweenColor(); },
                                                    [p](Color v) { p->SetTweenColor(v); }, to, d);
  // A component can be destroyed while its object lives on, so the object as target is not enough
  // to protect p. Setting the guard after To is in time, since To only registers the tween.
  if (comp) {
    h.core()->guard.Reset(comp);
    h.core()->hasGuard = true;
  }
  return h;
}
// Fetches the current colour at each step and changes only its alpha, so red, green and blue set
// elsewhere during the fade are kept. DOColor writes the whole colour, so the two compete for
// alpha on the same c.
TweenHandle DOFade(ITweenColor& c, float alpha, float d) {
  ITweenColor* p = &c;
  auto* comp = dynamic_cast<Component*>(p);
  TweenHandle h = TweenManager::Current().To<float>(
      comp ? comp->object() : nullptr, [p] { return p->GetTweenColor().a; },
      [p](float a) { Color k = p->GetTweenColor(); k.a = a; p->SetTweenColor(k); }, alpha, d);
  if (comp) {
    h.core()->guard.Reset(comp);
    h.core()->hasGuard = true;
  }
  return h;
}

TweenHandle TweenColor(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
                       Color to, float d) {
  return TweenManager::Current().To<Color>(target.get(), std::move(getter), std::move(setter), to, d);
}
// getter is copied into both closures because the setter calls it too, at each step, to keep the
// other channels current. It must stay callable for as long as the tween runs.
TweenHandle TweenAlpha(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
                       float alpha, float d) {
  return TweenManager::Current().To<float>(
      target.get(), [getter] { return getter().a; },
      [getter, setter](float a) { Color k = getter(); k.a = a; setter(k); }, alpha, d);
}

// The fixed start value stands in for a getter, and onUpdate is the setter. With no target bound,
// whatever onUpdate captures must outlive the tween unless the caller sets a target or kills it
// through the handle.
TweenHandle TweenFloat(float from, float to, float d, std::function<void(float)> onUpdate) {
  return TweenManager::Current().To<float>(nullptr, [from] { return from; }, std::move(onUpdate), to, d);
}
TweenHandle TweenVec2(Vec2 from, Vec2 to, float d, std::function<void(Vec2)> onUpdate) {
  return TweenManager::Current().To<Vec2>(nullptr, [from] { return from; }, std::move(onUpdate), to, d);
}
TweenHandle TweenVec3(Vec3 from, Vec3 to, float d, std::function<void(Vec3)> onUpdate) {
  return TweenManager::Current().To<Vec3>(nullptr, [from] { return from; }, std::move(onUpdate), to, d);
}

// A tween of zero duration with an empty setter: the delay does the waiting and f runs as its
// completion callback. Even with a delay of 0, f waits for a manager Update and does not run
// inside this call.
TweenHandle DelayedCall(float delay, std::function<void()> f, bool realTime) {
  return TweenManager::Current()
      .To<float>(nullptr, [] { return 0.f; }, [](float) {}, 1.f, 0.f)
      .SetDelay(delay)
      .SetUpdate(realTime)
      .SetEase(Ease::Linear)
      .OnComplete(std::move(f));
}

TweenSequence DOSequence() { return TweenManager::Current().CreateSequence(); }

// A null o kills nothing and returns 0. A sequence that animates o is ended as a whole, including
// its steps on other objects, and counts once.
int KillTweens(Object* o, bool complete) { return TweenManager::Current().KillTarget(o, complete); }

}  // namespace engine
