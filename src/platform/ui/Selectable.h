// Controls: Selectable (shared press state and visual transition), Button, Toggle, Slider.
//
// Pressed visual: while a pointer holds the control, ColorTint tints the target graphic
// with pressedColor (darker), Scale shrinks the object to pressedScale of its size; a
// control that is not interactable (its own flag or a CanvasGroup above) shows
// disabledColor and ignores presses.
#pragma once
#include <functional>
#include <set>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class SelectableTransition { None = 0, ColorTint = 1, Scale = 2 };
TWINROLL_ENUM_NAMES(SelectableTransition, None, ColorTint, Scale)

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  /// Graphic tinted by ColorTint (default: the Graphic on this object).
  Ref<Graphic> targetGraphic;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  unsigned HandledPointerEvents() const override;
  bool IsSelectableHandler() const override { return true; }

  /// Interactable and not locked by a CanvasGroup.
  bool IsInteractable() const;
  /// A pointer holds the control.
  bool isPressed() const { return !pressed_.empty(); }

 protected:
  void ApplyVisual();

 private:
  std::set<int> pressed_;
  bool scaled_ = false;
  Vec2 baseScale_{1, 1};
};

class Button : public Selectable {
 public:
  TR_COMPONENT(Button)
  /// Called in order on every click.
  std::vector<std::function<void()>> onClick;
  void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }

  /// Clicks the button from code (does nothing when not interactable or inactive).
  void Press();
  void OnPointerClick(const PointerEvent& e) override;
  /// "Submit" clicks the selected button.
  void Update() override;
};

class Toggle : public Selectable {
 public:
  TR_COMPONENT(Toggle)
  bool isOn = false;
  /// Shown while on.
  Ref<Graphic> graphic;
  std::vector<std::function<void(bool)>> onValueChanged;

  void Visit(FieldVisitor& v) override;
  void Start() override;
  void OnPointerClick(const PointerEvent& e) override;
  void SetIsOn(bool on, bool notify = true);

 private:
  void ShowGraphic();
};

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
TWINROLL_ENUM_NAMES(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable {
 public:
  TR_COMPONENT(Slider)
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Stretched from the start to the value (its anchors are driven).
  Ref<RectTransform> fillRect;
  /// Placed at the value (its anchors are driven); dragging it keeps the grab offset.
  Ref<RectTransform> handleRect;
  /// A Filled image whose fillAmount follows the value.
  Ref<Image> fillImage;
  std::vector<std::function<void(float)>> onValueChanged;

  void Visit(FieldVisitor& v) override;
  void Start() override;
  unsigned HandledPointerEvents() const override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;
  void SetNormalizedValue(float t, bool notify = true);

 private:
  bool Horizontal() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft; }
  bool Reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }
  void UpdateVisuals();
  void DragTo(Vec2 screen);
  float value_ = 0.f;
  float grabOffset_ = 0.f;
};

}  // namespace engine
