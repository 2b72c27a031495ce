/*
 * Builds input events from code and keeps them in a queue until Poll hands them over. Each helper
 * fills in the fields its event type uses, leaves the rest at their defaults and goes through
 * Push, so the order of calls is the order of delivery.
 */
#include "platform/input/InputSource.h"

namespace engine {

void ScriptedInputSource::PressKey(const std::string& name, bool down) {
  InputEvent e;
  e.type = InputEvent::Type::Key;
  e.name = name;
  e.down = down;
  Push(std::move(e));
}

static InputEvent PointerEv(InputEvent::Type t, int id, Vec2 pos) {
  InputEvent e;
  e.type = t;
  e.pointerId = id;
  e.position = pos;
  return e;
}

void ScriptedInputSource::PointerDown(int id, Vec2 pos) { Push(PointerEv(InputEvent::Type::PointerDown, id, pos)); }
void ScriptedInputSource::PointerMove(int id, Vec2 pos) { Push(PointerEv(InputEvent::Type::PointerMove, id, pos)); }
void ScriptedInputSource::PointerUp(int id, Vec2 pos) { Push(PointerEv(InputEvent::Type::PointerUp, id, pos)); }

void ScriptedInputSource::GamepadAxis(const std::string& axis, float value) {
  InputEvent e;
  e.type = InputEvent::Type::GamepadAxis;
  e.name = axis;
  e.value = value;
  Push(std::move(e));
}

void ScriptedInputSource::GamepadButton(const std::string& button, bool down) {
  InputEvent e;
  e.type = InputEvent::Type::GamepadButton;
  e.name = button;
  e.down = down;
  Push(std::move(e));
}

// The size travels in the position field, the same way the SDL source reports it.
void ScriptedInputSource::Resize(int w, int h) {
  InputEvent e;
  e.type = InputEvent::Type::Resize;
  e.position = {static_cast<float>(w), static_cast<float>(h)};
  Push(std::move(e));
}

void ScriptedInputSource::DropFile(const std::string& path) {
  InputEvent e;
  e.type = InputEvent::Type::FileDropped;
  e.name = path;
  Push(std::move(e));
}

void ScriptedInputSource::Quit() {
  InputEvent e;
  e.type = InputEvent::Type::Quit;
  Push(std::move(e));
}

// Appends to out without clearing it. The events are moved out, so the clear drops only emptied
// shells and a second Poll adds nothing.
void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
  for (auto& e : queue_) out.push_back(std::move(e));
  queue_.clear();
}

}  // namespace engine
