// Keyboard and gamepad use of a page's buttons. While its page is shown (its object is
// active) and no page focus of a higher `priority` is, the arrows (and the gamepad's d-pad
// and left stick) move the focus to the nearest active, interactable button or toggle of
// the page in that direction, and Enter (the gamepad's A) presses it. A ring drawn over the
// focused control shows where the focus is once the keyboard or gamepad was used.
//
// `SwapKey` (below) swaps the characters from the keyboard's Tab or a gamepad shoulder when
// the player switched "Swap with a key" on in the settings (key-value entry "swap_key").
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class Selectable;
}

class PageFocus : public engine::Component {
 public:
  TR_COMPONENT(PageFocus)
  /// The control focused when the page opens (default: the first control found).
  engine::Ref<engine::Object> firstSelected;
  /// The focus of the page drawn on top wins when several pages are shown.
  int priority = 0;
  /// Sprite of the focus ring (stretched over the control with a margin).
  std::string ringSprite = "pages/focus";

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// The controls the focus may move to, in hierarchy order.
  std::vector<engine::Selectable*> Controls() const;
  /// Moves the focus one step in (dx, dy) (screen directions: +x right, +y up).
  void Move(int dx, int dy);
  engine::Object* focused() const { return focused_.get(); }
  void Focus(engine::Object* o);

 private:
  bool OnTop() const;
  void PlaceRing();
  engine::Ref<engine::Object> focused_;
  engine::Ref<engine::Object> ring_;
  bool ringShown_ = false;
  float stickLatch_ = 0;
  int64_t enabledFrame_ = -1;
};

/// Tab or a gamepad shoulder presses the swap button while the setting is on.
class SwapKey : public engine::Component {
 public:
  TR_COMPONENT(SwapKey)
  /// Key-value entry of the setting (1 on, default 0 off).
  static constexpr const char* kSetting = "swap_key";
  static bool Enabled();
  void Update() override;
};
