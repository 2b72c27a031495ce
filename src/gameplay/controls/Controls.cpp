/*
 * Turns touches into game input. The button and pads write a virtual button or axis to the Input
 * module on pointer down and clear it in Release, which pointer up, disabling and
 * Controlinking::ResetAll share. The joystick works only after Start has found its images; a press
 * then starts a short wait, drags send a direction of length 1 at most to the GetInputDirection
 * callback, and release cancels the wait and sends zero. The remaining components pass a click,
 * key or axis movement on to the level manager, a Button, the event system or a list of callbacks.
 */
#include "gameplay/controls/Controls.h"

#include "foundation/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "services/API.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

// ---- OnScreenButton

void OnScreenButton::Visit(FieldVisitor& v) { v.Field("buttonName", buttonName); }

void OnScreenButton::OnPointerDown(const PointerEvent&) {
  held_ = true;
  engine().Module<Input>().SetVirtualButton(buttonName, true);
}

void OnScreenButton::OnPointerUp(const PointerEvent&) { Release(); }

void OnScreenButton::Release() {
  if (!held_) return;
  held_ = false;
  // held_ is already cleared at this point, so the state is right even when OnDisable runs with no
  // engine current.
  if (Engine::HasCurrent()) engine().Module<Input>().SetVirtualButton(buttonName, false);
}

// ---- OnScreenPad

void OnScreenPad::Visit(FieldVisitor& v) {
  v.Field("axisName", axisName);
  v.Field("value", value);
}

void OnScreenPad::OnPointerDown(const PointerEvent&) {
  held_ = true;
  engine().Module<Input>().SetVirtualAxis(axisName, value);
}

void OnScreenPad::OnPointerUp(const PointerEvent&) { Release(); }

void OnScreenPad::Release() {
  // Without this check, disabling an untouched pad would zero an axis that another pad is holding.
  if (!held_) return;
  held_ = false;
  if (Engine::HasCurrent()) engine().Module<Input>().SetVirtualAxis(axisName, 0);
}

// ---- Controlinking

void Controlinking::Visit(FieldVisitor& v) {
  v.Field("button", button);
  v.Field("padLeft", padLeft);
  v.Field("padRight", padRight);
}

void Controlinking::ResetAll() {
  if (button) button->Release();
  if (padLeft) padLeft->Release();
  if (padRight) padRight->Release();
}

// ---- SwapButton

void SwapButton::Awake() {
  if (auto* b = GetComponent<Button>())
    b->AddListener([] {
      // Looked up on each press instead of captured, so the listener keeps no pointer to a level
      // manager that may be gone.
      if (LevelManager* lm = LevelManager::Find()) lm->SwitchPlayer();
    });
}

// ---- SingleJoystick

void SingleJoystick::Visit(FieldVisitor& v) {
  v.Field("joystickStaysInFixedPosition", joystickStaysInFixedPosition);
  v.Field("joystickHandleDistance", joystickHandleDistance);
  v.Field("followCamera", followCamera);
  v.Field("buttonZoom", buttonZoom);
  v.Field("startScale", startScale);
  v.Field("endScale", endScale);
}

// Sets ready_ only when both images and a RectTransform are found; until then the pointer handlers
// return at once. The knob must be the first child.
void SingleJoystick::Start() {
  bgImage.Reset(GetComponent<Image>());
  Transform* child = transform().GetChild(0);
  joystickKnobImage.Reset(child ? child->object()->GetComponent<Image>() : nullptr);
  if (!bgImage) Log::Error("There is no joystick image attached to this script.");
  if (!joystickKnobImage) Log::Error("There is no joystick handle image attached to this script.");
  if (!bgImage || !joystickKnobImage) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  transform().SetAsLastSibling();
  Vec2 corners[4];
  rt->GetWorldCorners(corners);
  for (int i = 0; i < 4; ++i) fourCornersArray[i] = Vec3(corners[i], 0);
  bgImageStartPosition = corners[3];
  // OnDrag depends on this bottom-right pivot, both for its -1..1 mapping and for its clamping.
  rt->SetPivotKeepRect({1, 0});
  rt->SetScreenPosition(bgImageStartPosition);
  if (auto* knob = joystickKnobImage->GetComponent<RectTransform>()) {
    knob->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    knob->SetAnchoredPosition({0, 0});
  }
  if (!followCamera && Engine::HasCurrent()) followCamera.Reset(engine().FindObjectOfType<FollowCamera>());
  ready_ = true;
}

void SingleJoystick::SendZoomEvent(const char* what) {
  GameData* gd = GameData::I();
  std::string name = "Lv" + std::to_string(gd ? gd->CurrentLevel() : 0) + "_Check";
  TrackingManager::Instance()->TrackEvent(name, {{"Zoom_Button", std::string(what)}});
}

Sequence SingleJoystick::DragLater() {
  co_await Wait(0.5);
  SetDrag();
}

void SingleJoystick::OnPointerDown(const PointerEvent& e) {
  if (!ready_) return;
  SendZoomEvent("Start_Drag");
  if (Object* b = buttonZoom.get()) DOScale(b->transform(), endScale, 0.1f).SetEase(Ease::Linear);
  // A new press restarts the wait, so an earlier DragLater cannot set canDrag too soon.
  if (dragSeq_) StopSequence(dragSeq_);
  dragSeq_ = StartSequence(DragLater());
  if (CameraHooks::ButtonZoomSetCameraSize()) CameraHooks::ButtonZoomSetCameraSize()(true);
  if (canDrag) OnDrag(e);
}

void SingleJoystick::OnDrag(const PointerEvent& e) {
  if (!ready_) return;
  if (!checkedCam) {
    checkedCam = true;
    if (FollowCamera* cam = followCamera.get()) cam->SetSmoothness(0);
  }
  auto* rt = GetComponent<RectTransform>();
  Vec2 local;
  if (!rt || !rt->ScreenPointToLocal(e.position, local)) return;
  Vec2 size = rt->size();
  if (size.x <= 0 || size.y <= 0) return;
  float px = local.x / size.x, py = local.y / size.y;
  // Measured from the pivot, x runs from -w to 0 and y from 0 to h across the pad; both are mapped
  // to -1..1. On a 200 by 200 pad, local (-100, 100) gives (0, 0) and (-50, 200) gives (0.5, 1).
  inputVector = unNormalizedInput = Vec3(2 * px + 1, 2 * py - 1, 0);
  float len = inputVector.Length();
  // Keeps the direction inside the unit circle: (1.5, 2) has length 2.5 and becomes (0.6, 0.8).
  if (len > 1) inputVector = inputVector * (1.f / len);
  if (auto* knob = joystickKnobImage ? joystickKnobImage->GetComponent<RectTransform>() : nullptr) {
    // The knob moves at most size / d from the centre, 200 / 4 = 50 for example. A distance of 0
    // counts as 1 to avoid dividing by zero.
    float d = joystickHandleDistance != 0 ? static_cast<float>(joystickHandleDistance) : 1.f;
    knob->SetAnchoredPosition({inputVector.x * size.x / d, inputVector.y * size.y / d});
  }
  // The lengths differ only when the finger is outside the unit circle, so the pad stays put for
  // drags within it.
  if (!joystickStaysInFixedPosition && unNormalizedInput.Length() > inputVector.Length()) {
    Rect r = rt->ScreenRect();
    Vec2 p = rt->ScreenPosition() + e.delta;
    // The pivot is the bottom-right corner; screen pixels have y down.
    p.x = Clamp(p.x, r.w, static_cast<float>(Screen::width));
    p.y = Clamp(p.y, r.h, static_cast<float>(Screen::height));
    rt->SetScreenPosition(p);
  }
  if (auto& tell = GetInputDirection()) tell(Vec3(inputVector.x, inputVector.y, 0));
}

void SingleJoystick::OnPointerUp(const PointerEvent&) {
  if (!ready_) return;
  // canDrag is still false if the finger lifts before DragLater finishes, so such a short press
  // sends Start_Drag but no End_Drag.
  if (canDrag) SendZoomEvent("End_Drag");
  canDrag = false;
  checkedCam = false;
  if (dragSeq_) StopSequence(dragSeq_);
  dragSeq_ = {};
  if (CameraHooks::ButtonZoomSetCameraSize()) CameraHooks::ButtonZoomSetCameraSize()(false);
  inputVector = Vec3{};
  if (auto& tell = GetInputDirection()) tell(Vec3{});
  if (auto* knob = joystickKnobImage ? joystickKnobImage->GetComponent<RectTransform>() : nullptr)
    knob->SetAnchoredPosition({0, 0});
  if (Object* b = buttonZoom.get()) DOScale(b->transform(), startScale, 0.1f).SetEase(Ease::Linear);
}

// ---- menu components

void InputSelectVertical::Visit(FieldVisitor& v) { v.Field("selectedButton", selectedButton); }

void InputSelectVertical::Update() {
  if (buttonSelected) return;
  if (engine().Module<Input>().GetAxisRaw("Vertical") == 0) return;
  engine().Module<EventSystem>().SetSelected(selectedButton.get());
  // Latched so that further axis movement does not pull the selection back to this button.
  buttonSelected = true;
}

void AndroidBackButton::Awake() { button.Reset(GetComponent<Button>()); }

void AndroidBackButton::Update() {
  if (button && engine().Module<Input>().GetKeyDown("escape")) button->Press();
}

void PressHandler::OnPointerDown(const PointerEvent&) {
  // Loops over a copy because a handler may change OnPress while it runs, which would invalidate
  // the iterators. Empty functions are skipped, since calling one throws.
  auto handlers = OnPress;
  for (auto& f : handlers)
    if (f) f();
}

TWINROLL_COMPONENT(OnScreenButton);
TWINROLL_COMPONENT(OnScreenPad);
TWINROLL_COMPONENT(Controlinking);
TWINROLL_COMPONENT(SwapButton);
TWINROLL_COMPONENT(SingleJoystick);
TWINROLL_COMPONENT(InputSelectVertical);
TWINROLL_COMPONENT(AndroidBackButton);
TWINROLL_COMPONENT(PressHandler);
