// The simulator's input scripts: parsing, then every action fed to the scripted input.
#include <cstdint>
#include <vector>

#include "../sim/Script.h"
#include "platform/input/InputSource.h"

// Parses the input as a script and plays its actions, in script order, into a fresh scripted
// input; text that does not parse ends the run before any action is fed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<sim::Action> actions;
  std::string error;
  if (!sim::ParseScript(std::string(reinterpret_cast<const char*>(data), size), actions, error)) return 0;
  engine::ScriptedInputSource in;
  for (const sim::Action& a : actions) {
    switch (a.kind) {
      case sim::Action::Kind::Key: in.PressKey(a.key, a.down); break;
      case sim::Action::Kind::PointerDown: in.PointerDown(a.pointer, a.pos); break;
      case sim::Action::Kind::PointerMove: in.PointerMove(a.pointer, a.pos); break;
      case sim::Action::Kind::PointerUp: in.PointerUp(a.pointer, a.pos); break;
      // Kinds of action without a matching call above are passed over.
      default: break;
    }
  }
  return 0;
}
