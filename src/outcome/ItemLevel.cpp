/*
 * Gives a level icon its picture, size and background from the caller's values; an unset image is
 * skipped, and a picture without a RectTransform changes sprite but keeps its size.
 */
#include "outcome/ItemLevel.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

using namespace engine;

void ItemLevel::Visit(FieldVisitor& v) {
  v.Field("icon", icon);
  v.Field("background", background);
}

void ItemLevel::SetSizeIcon(float x, float y, const std::string& sprite) {
  if (Image* i = icon.get()) {
    i->sprite = sprite;
    if (auto* rt = i->GetComponent<RectTransform>()) rt->SetSize({x, y});
  }
}

void ItemLevel::SetBackGroundLevel(const std::string& sprite) {
  if (Image* b = background.get()) b->sprite = sprite;
}

TWINROLL_COMPONENT(ItemLevel);
