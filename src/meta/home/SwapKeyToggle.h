// The settings switch "Swap with a key": while on, Tab and a gamepad shoulder swap the
// characters (SwapKey). Off by default; kept in the key-value entry "swap_key", not in the
// save record.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class Toggle;
}

class SwapKeyToggle : public engine::Component {
 public:
  TR_COMPONENT(SwapKeyToggle)
  /// The switch (default: the Toggle on this object).
  engine::Ref<engine::Toggle> toggle;
  /// Shown while the setting is off (default: none).
  engine::Ref<engine::Object> offMark;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Set(bool on);
};
