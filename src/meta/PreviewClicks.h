// Presses buttons at set times of real time: the preview scenes of the reward pages use it
// to show a page's later states (a spin's prize, an opened box, a turned card) in pictures.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Selectable.h"

class PreviewClicks : public engine::Component {
 public:
  TR_COMPONENT(PreviewClicks)
  std::vector<engine::Ref<engine::Button>> buttons;
  /// Seconds of real time of each press (same order as buttons).
  std::vector<float> times;
  /// When not -1: the save's rescueSkinID on wake (the picture of the rescued-skin offer).
  int rescueSkinID = -1;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

 private:
  size_t next_ = 0;
};
