// The "+N" banner (hearts won by an advert): shown for a while, then faded out.
#pragma once
#include "foundation/SceneSingleton.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"

class AddItem : public AFramework::SceneSingleton<AddItem> {
 public:
  TR_COMPONENT(AddItem)
  /// Seconds of the fade out.
  static constexpr float kFade = 0.5f;
  engine::Ref<engine::Image> childPanel;
  engine::Ref<engine::Object> BG;
  engine::Ref<engine::Text> itemText;

  void Visit(engine::FieldVisitor& v) override;

  /// Shows "+count" for `waitTime` seconds.
  void ShowItem(int count, float waitTime);

 private:
  engine::Sequence FadeLater(float waitTime);
  engine::SequenceHandle fade_{};
};
