/*
 * Runs the "+N" banner as one restartable cycle: ShowItem makes it opaque and starts FadeLater,
 * which waits, fades text and panel together, then deactivates panel and background. The handle in
 * fade_ covers only the waiting part; after that, the running tweens carry the cycle.
 */
#include "gameplay/hud/AddItem.h"

#include "foundation/EventDispatcher.h"
#include "platform/tween/Tweens.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
template <class G>
TweenHandle FadeGraphic(G* g, float alpha, float duration) {
  Ref<G> ref(g);
  return TweenAlpha(
      Ref<Object>(g->object()), [ref] { return ref ? ref->color : Color::Clear(); },
      [ref](Color c) {
        if (ref) ref->color = c;
      },
      alpha, duration);
}
}  // namespace

void AddItem::Visit(FieldVisitor& v) {
  v.Field("childPanel", childPanel);
  v.Field("BG", BG);
  v.Field("itemText", itemText);
}

void AddItem::ShowItem(int count, float waitTime) {
  if (Image* panel = childPanel.get()) {
    // A fade left over from an earlier call would keep lowering the alpha that is restored here.
    KillTweens(panel->object());
    panel->color.a = 1;
    panel->object()->SetActive(true);
  }
  if (Text* t = itemText.get()) {
    KillTweens(t->object());
    t->color.a = 1;
    t->text = "+" + std::to_string(count);
  }
  if (Object* bg = BG.get()) bg->SetActive(true);
  if (fade_) StopSequence(fade_);
  fade_ = StartSequence(FadeLater(waitTime));
}

Sequence AddItem::FadeLater(float waitTime) {
  co_await Wait(waitTime);
  // The wait is over, so the handle is dropped and a later ShowItem has no sequence to stop.
  fade_ = {};
  Ref<AddItem> self(this);
  if (Text* t = itemText.get()) FadeGraphic(t, 0.f, kFade);
  TweenHandle h;
  if (Image* panel = childPanel.get()) h = FadeGraphic(panel, 0.f, kFade);
  GameTool::EventDispatcher::PostEvent(GameTool::EventID::UpdateData, this);
  auto hide = [self] {
    if (!self) return;
    if (Image* panel = self->childPanel.get()) panel->object()->SetActive(false);
    if (Object* bg = self->BG.get()) bg->SetActive(false);
  };
  // Hiding follows the panel's tween. Without a panel there is no tween to wait for, so a timer of
  // the same length hides the background.
  if (h.isActive())
    h.OnComplete(hide);
  else
    DelayedCall(kFade, hide).SetTarget(object());
}

TWINROLL_COMPONENT(AddItem);
