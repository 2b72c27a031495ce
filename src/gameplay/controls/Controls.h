// In-level touch controls: the on-screen pad's button and direction pads (they drive the
// input names "Jump" and "Horizontal" the characters read), the link that releases them,
// the swap button and the zoom joystick; and the small menu components.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gameplay/GameplaySession.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

/// Holds a virtual button (default "Jump") while a finger is on it.
class OnScreenButton : public engine::Component, public engine::PointerHandler {
 public:
  TR_COMPONENT(OnScreenButton)
  std::string buttonName = "Jump";
  void Visit(engine::FieldVisitor& v) override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnDisable() override { Release(); }
  /// Lets go of the button.
  void Release();
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

/// Sets a virtual axis (default "Horizontal") to `value` while a finger is on it: a left
/// pad carries -1, a right pad +1.
class OnScreenPad : public engine::Component, public engine::PointerHandler {
 public:
  TR_COMPONENT(OnScreenPad)
  std::string axisName = "Horizontal";
  float value = 1;
  void Visit(engine::FieldVisitor& v) override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnDisable() override { Release(); }
  void Release();
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

/// The on-screen button and the two direction pads, released together.
class Controlinking : public engine::Component {
 public:
  TR_COMPONENT(Controlinking)
  engine::Ref<OnScreenButton> button;
  engine::Ref<OnScreenPad> padLeft, padRight;
  void Visit(engine::FieldVisitor& v) override;
  /// Releases each control that is present, so no input stays held.
  void ResetAll();
};

/// Binds the Button on its object to LevelManager::SwitchPlayer.
class SwapButton : public engine::Component {
 public:
  TR_COMPONENT(SwapButton)
  void Awake() override;
};

/// The zoom joystick: pressing zooms the camera out, dragging pans, releasing zooms back.
class SingleJoystick : public engine::Component, public engine::PointerHandler {
 public:
  TR_COMPONENT(SingleJoystick)
  bool joystickStaysInFixedPosition = false;
  int joystickHandleDistance = 4;
  engine::Ref<engine::FollowCamera> followCamera;
  engine::Ref<engine::Image> bgImage, joystickKnobImage;
  engine::Vec3 inputVector{}, unNormalizedInput{};
  engine::Vec3 fourCornersArray[4]{};
  engine::Vec2 bgImageStartPosition{};
  bool canDrag = false;
  bool checkedCam = false;
  engine::Ref<engine::Object> buttonZoom;
  engine::Vec2 startScale{1, 1}, endScale{1.2f, 1.2f};
  /// Told the input on every drag and zero on release.
  static std::function<void(engine::Vec3)>& GetInputDirection() { return GameplaySession::Current().GetInputDirection; }

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

  engine::Vec3 GetInput() const { return inputVector; }
  void SetDrag() { canDrag = true; }
  /// The joystick found both images on its first frame.
  bool ready() const { return ready_; }

 private:
  engine::Sequence DragLater();
  void SendZoomEvent(const char* what);
  bool ready_ = false;
  engine::SequenceHandle dragSeq_{};
};

/// Every frame, when the raw "Vertical" axis moves and nothing was selected yet, selects
/// `selectedButton`; forgets it when disabled.
class InputSelectVertical : public engine::Component {
 public:
  TR_COMPONENT(InputSelectVertical)
  engine::Ref<engine::Object> selectedButton;
  bool buttonSelected = false;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
  void OnDisable() override { buttonSelected = false; }
};

/// Clicks the Button on its object when the back (escape) key goes down.
class AndroidBackButton : public engine::Component {
 public:
  TR_COMPONENT(AndroidBackButton)
  engine::Ref<engine::Button> button;
  void Awake() override;
  void Update() override;
};

/// Raises OnPress when a pointer goes down on it.
class PressHandler : public engine::Component, public engine::PointerHandler {
 public:
  TR_COMPONENT(PressHandler)
  std::vector<std::function<void()>> OnPress;
  unsigned HandledPointerEvents() const override { return engine::PointerBit(engine::PointerEventType::Down); }
  void OnPointerDown(const engine::PointerEvent& e) override;
};
