/*
 * Scales a mask up with tweens, then waits, runs a callback and collapses the mask to zero. Both
 * transition types end in the same completion step, which starts the delayed part as a coroutine
 * on this component.
 */
#include "foundation/MaskTransitionMgr.h"

#include "platform/core/Engine.h"
#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/tween/TweenAll.h"
#include "platform/data/ComponentRegistry.h"

void MaskTransitionMgr::Visit(engine::FieldVisitor& v) {
  v.Enum("transitionType", type);  // "type" names the component in scene files
  v.Field("mask", mask);
  v.Field("startScale", startScale);
  v.Field("endScale", endScale);
  v.Field("durationZoomIn", durationZoomIn);
  v.Field("scales", scales);
  v.Field("durations", durations);
  v.Field("delays", delays);
}

void MaskTransitionMgr::Show(std::function<void()> callBack, float timeDelay) {
  engine::Object* m = mask ? mask.get() : object();
  // The tween can outlive this component, so the completion step checks a reference instead of
  // using a bare pointer.
  engine::Ref<MaskTransitionMgr> self(this);
  auto done = [self, callBack, timeDelay] {
    if (MaskTransitionMgr* s = self.get()) s->StartSequence(s->AfterDelay(callBack, timeDelay));
  };
  m->transform().SetLocalScale(startScale);
  if (type == TransitionType::Single) {
    engine::DOScale(m->transform(), endScale, durationZoomIn).OnComplete(done);
    return;
  }
  // With the default lists the steps take 0.3, 0.2 + 0.3 and 0.4 seconds, 1.2 in all.
  auto seq = engine::DOSequence();
  // The shortest list sets the number of steps, so lists of uneven length are never read past
  // their end.
  size_t n = std::min({scales.size(), durations.size(), delays.size(), size_t{3}});
  for (size_t i = 0; i < n; ++i) {
    if (delays[i] > 0) seq.AppendInterval(delays[i]);
    seq.Append(engine::DOScale(m->transform(), scales[i], durations[i]));
  }
  seq.OnComplete(done);
}

// The callback is taken by value because the coroutine must own it across the wait.
engine::Sequence MaskTransitionMgr::AfterDelay(std::function<void()> callBack, float timeDelay) {
  co_await engine::Wait(timeDelay);
  if (callBack) callBack();
  // Looked up again, since the mask may have been destroyed during the wait or by the callback.
  engine::Object* m = mask ? mask.get() : object();
  if (m) m->transform().SetLocalScale(0.f);
}

TWINROLL_COMPONENT(MaskTransitionMgr);
