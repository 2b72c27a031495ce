// A level icon of the chapter bar and the level map: its picture and its background.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class Image;
}

class ItemLevel : public engine::Component {
 public:
  TR_COMPONENT(ItemLevel)
  engine::Ref<engine::Image> icon, background;
  void Visit(engine::FieldVisitor& v) override;
  /// The icon's size (canvas units) and picture.
  void SetSizeIcon(float x, float y, const std::string& sprite);
  void SetBackGroundLevel(const std::string& sprite);
};
