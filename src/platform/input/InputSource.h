// Where raw input comes from: the SDL event queue in the game, a script in the simulator
// and in tests. A source only reports events; the Input module turns them into state.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct InputEvent {
  enum class Type {
    Key,            // name, down
    PointerDown,    // pointerId, position
    PointerMove,    // pointerId, position (mouse moves without a button too)
    PointerUp,      // pointerId, position
    GamepadAxis,    // name ("leftx", "lefty" with y up), value -1..1
    GamepadButton,  // name ("a", "b", "x", "y", "start", "back", "dpup", "dpdown", "dpleft", "dpright"), down
    Resize,         // position = new size in pixels
    Application,    // name: "minimized", "restored", "focus_gained", "focus_lost"
    FileDropped,    // name = path of a file dropped on the window (the desktop's photo picker)
    Quit,
  };
  Type type = Type::Key;
  std::string name;
  bool down = false;
  int pointerId = 0;
  Vec2 position;
  float value = 0;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Appends every event that arrived since the last call, oldest first.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

/// A source filled by code: the simulator's input script and the tests. Events queued
/// between two frames are all delivered at the start of the next frame, in order.
class ScriptedInputSource : public InputSource {
 public:
  void PressKey(const std::string& name, bool down);
  void PointerDown(int id, Vec2 pos);
  void PointerMove(int id, Vec2 pos);
  void PointerUp(int id, Vec2 pos);
  void GamepadAxis(const std::string& axis, float value);
  void GamepadButton(const std::string& button, bool down);
  void Resize(int w, int h);
  void Quit();
  void DropFile(const std::string& path);
  void Push(InputEvent e) { queue_.push_back(std::move(e)); }
  bool empty() const { return queue_.empty(); }
  void Poll(std::vector<InputEvent>& out) override;

 private:
  std::vector<InputEvent> queue_;
};

}  // namespace engine
