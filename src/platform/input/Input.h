// The Input module: keyboard, pointers (mouse and fingers), virtual axes and buttons and
// the gamepad, all read through names.
//
// Raw events come from an InputSource (SDL in the game, a script in the simulator and the
// tests) and are applied at the very start of each frame, so a key pressed between two
// frames is "down" for exactly the next frame. On-screen controls set virtual axes and
// buttons; when several sources drive one axis the one of largest magnitude wins.
//
// Names: keys are lower-case SDL key names ("left", "right", "up", "down", "escape", "r",
// "f12", "space", "a", "d", "w", "s", "return", "f11"). Axes: "Horizontal" (left/right
// arrows, A/D, gamepad left stick x and d-pad), "Vertical" (up/down arrows, W/S, stick y
// and d-pad) and any name set with SetVirtualAxis. Buttons: "Jump" (up, space, w, gamepad
// A), "Submit" (return, gamepad A), "Cancel" (escape, gamepad B), "Swap" (tab, the gamepad's
// shoulder buttons) and any name set with
// SetVirtualButton. The gamepad's Start button holds the key "escape".
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputSource.h"
#include "platform/input/PointerEvent.h"

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended };

/// A pointer that is down (or went up this frame).
struct Pointer {
  int id = kMousePointerId;
  /// Screen pixels, origin top-left, y down.
  Vec2 position;
  /// Movement during this frame.
  Vec2 delta;
  Vec2 pressPosition;
  PointerPhase phase = PointerPhase::Began;
};

class Input : public EngineModule {
 public:
  explicit Input(Engine& e) : EngineModule(e) {}
  /// Before every other module.
  int order() const override { return -1000; }
  void BeginFrame() override;

  /// Sets where events come from (null: none).
  void SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
  InputSource* source() const { return source_.get(); }
  /// Installs a fresh scripted source and returns it.
  ScriptedInputSource& UseScriptedSource();

  // Keyboard (and keys held by the gamepad).
  bool GetKey(const std::string& name) const;
  /// True during the one frame in which the key went down.
  bool GetKeyDown(const std::string& name) const;
  /// True during the one frame in which the key went up.
  bool GetKeyUp(const std::string& name) const;

  // Pointers.
  /// Pointers down this frame or released this frame, in the order they went down.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  const Pointer* GetPointer(int id) const;
  /// Fingers down (not the mouse).
  int touchCount() const;
  /// Last known mouse position (pixels) and whether its left button is held.
  Vec2 mousePosition() const { return mousePos_; }
  bool mousePressed() const { return GetPointer(kMousePointerId) && GetPointer(kMousePointerId)->phase != PointerPhase::Ended; }
  /// This frame's pointer events in arrival order (the event system replays them).
  const std::vector<InputEvent>& pointerEvents() const { return pointerEvents_; }
  /// Window life-cycle events of this frame ("minimized", "restored", "focus_gained", "focus_lost").
  const std::vector<std::string>& applicationEvents() const { return applicationEvents_; }
  /// Paths of the files dropped on the window this frame.
  const std::vector<std::string>& droppedFiles() const { return droppedFiles_; }

  // Axes.
  /// Smoothed value: moves towards the raw value at `sensitivity` units per real second and
  /// falls back to 0 at `gravity`; snaps to 0 when the direction reverses. Stepped once per
  /// frame on its first read.
  float GetAxis(const std::string& name);
  /// The unsmoothed value, -1..1.
  float GetAxisRaw(const std::string& name) const;
  /// Drives an axis from code (on-screen pads); stays until set again, 0 releases it.
  void SetVirtualAxis(const std::string& name, float value);

  // Buttons.
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;
  /// Presses or releases a button from code (on-screen buttons).
  void SetVirtualButton(const std::string& name, bool down);
  /// Releases every virtual axis and button (e.g. when the on-screen pad is hidden).
  void ReleaseVirtualInput();

  /// Applies one event now (normally called for the source's events in BeginFrame).
  void Apply(const InputEvent& e);

  float sensitivity = 3.f;
  float gravity = 3.f;
  /// Gamepad stick values below this count as 0.
  float deadZone = 0.2f;

 private:
  enum Holder : unsigned { kKeyboard = 1, kGamepad = 2, kVirtual = 4 };
  struct Held {
    unsigned holders = 0;
    int64_t downFrame = -1, upFrame = -1;
  };
  struct Smoothed {
    float value = 0;
    int64_t frame = -1;
  };
  int64_t EdgeFrame() const;
  int64_t Frame() const;
  void SetHolder(std::map<std::string, Held>& table, const std::string& name, unsigned bit, bool on);
  void KeyChanged(const std::string& key, unsigned bit, bool down);
  void RefreshKeyButtons();
  float KeyboardAxis(const std::string& name) const;
  float GamepadAxisValue(const std::string& name) const;
  bool KeyHeldBy(const std::string& key, unsigned bit) const;
  Pointer* FindPointer(int id);

  std::shared_ptr<InputSource> source_;
  std::vector<InputEvent> scratch_;
  std::vector<InputEvent> pointerEvents_;
  std::vector<std::string> applicationEvents_;
  std::vector<std::string> droppedFiles_;
  std::map<std::string, Held> keys_;
  std::map<std::string, Held> buttons_;
  std::map<std::string, float> virtualAxes_;
  std::map<std::string, float> padAxes_;
  std::map<std::string, bool> padButtons_;
  std::map<std::string, Smoothed> smoothed_;
  std::vector<Pointer> pointers_;
  Vec2 mousePos_;
};

}  // namespace engine
