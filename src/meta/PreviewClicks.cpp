#include "meta/PreviewClicks.h"

#include "foundation/GameData.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

void PreviewClicks::Visit(engine::FieldVisitor& v) {
  v.Field("buttons", buttons);
  v.Field("times", times);
  v.Field("rescueSkinID", rescueSkinID);
}

void PreviewClicks::Awake() {
  if (rescueSkinID == -1) return;
  if (GameData* gd = GameData::I()) gd->SetRescueSkinID(rescueSkinID);
}

void PreviewClicks::Update() {
  const float now = static_cast<float>(engine().time().unscaledTime);
  while (next_ < buttons.size() && next_ < times.size() && times[next_] <= now) {
    if (engine::Button* b = buttons[next_].get()) b->Press();
    ++next_;
  }
}

TWINROLL_COMPONENT(PreviewClicks);
