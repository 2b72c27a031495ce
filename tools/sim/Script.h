// The simulator's input script: a JSON array of timed actions (see docs/simulator.md).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sim {

struct Action {
  enum class Kind { Key, Tap, PointerDown, PointerMove, PointerUp, End, Shot, Advert };
  Kind kind = Kind::Key;
  double t = 0;         // game-frame time in seconds from the start of the run
  std::string key;      // Key
  bool down = false;    // Key
  std::string target;   // Tap: object name or path
  engine::Vec2 pos;     // Pointer*: screen pixels (origin top-left)
  int pointer = 0;      // Pointer*: finger id (-1 = mouse)
  std::string file;     // Shot: PNG path
  bool watch = false;   // Advert: watch to the end (true) or close early
};

/// Parses a script. Returns false with `error` naming the entry and the field.
bool ParseScript(const std::string& text, std::vector<Action>& out, std::string& error);

}  // namespace sim
