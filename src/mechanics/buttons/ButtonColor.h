// The tint of an on-screen control: the selected character's colour, brighter while a
// finger is on it, with a one-time hint that hides for good once used.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

class ButtonColor : public engine::Component, public engine::PointerHandler {
 public:
  TR_COMPONENT(ButtonColor)
  static constexpr engine::Color kBlue = engine::Color::Rgb(0, 174, 248, 230);
  static constexpr engine::Color kRed = engine::Color::Rgb(255, 16, 16, 230);

  engine::Ref<engine::Image> img;
  float minA = 0.5f, maxA = 1.f;
  engine::Ref<engine::Object> tutorials;
  bool setted = false;
  /// Not used by the behaviour.
  std::string keyCode;

  /// The level-progress notes' display: whether it is active, and hiding its child
  /// display (filled by the screen that owns it; unset: no notes).
  static inline std::function<bool()> ProgressNotesActive;
  static inline std::function<void()> HideProgressNotesChild;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const engine::PointerEvent& e) override { SetColorPointDown(); }
  void OnPointerUp(const engine::PointerEvent& e) override { SetColorPointUp(); }

  void SetColorPointDown();
  void SetColorPointUp();
  void TurnOffTut();
  /// Tints the image with the selected character's colour.
  void OnSwapPlayer();

 private:
  void SetAlpha(float a);
};
