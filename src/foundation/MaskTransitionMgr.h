// A scale-mask transition: the mask scales up in one tween or in three timed tweens, then
// after a delay the callback runs and the mask collapses to scale 0.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Component.h"

class MaskTransitionMgr : public engine::Component {
 public:
  TR_COMPONENT(MaskTransitionMgr)
  enum class TransitionType { Single = 0, Sequence = 1 };

  TransitionType type = TransitionType::Single;
  /// The mask (default: this object).
  engine::Ref<engine::Object> mask;
  float startScale = 0.f;
  float endScale = 1.f;
  float durationZoomIn = 0.5f;
  /// Sequence type: three scales, durations and delays.
  std::vector<float> scales{0.3f, 0.2f, 1.f};
  std::vector<float> durations{0.3f, 0.3f, 0.4f};
  std::vector<float> delays{0.f, 0.2f, 0.f};

  void Visit(engine::FieldVisitor& v) override;
  void Show(std::function<void()> callBack, float timeDelay);

 private:
  engine::Sequence AfterDelay(std::function<void()> callBack, float timeDelay);
};
TWINROLL_ENUM_NAMES(MaskTransitionMgr::TransitionType, Single, Sequence)
