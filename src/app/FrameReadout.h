// The frame-time readout a player or tester switches on with F3: frames per second, frame
// time (mean and worst of the last half second), draw calls and physics bodies (awake of
// all), drawn over the game in the top-left corner. Its text changes twice a second, so it
// rasterises two strings a second at most.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace app {

class FrameReadout {
 public:
  explicit FrameReadout(engine::Engine& e) : engine_(e) {}
  void Toggle();
  bool shown() const { return shown_; }
  /// Takes one frame's wall time (seconds); call once a frame before the engine frame.
  void Frame(double seconds);
  /// The lines shown now (empty while hidden).
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void Publish();
  engine::Engine& engine_;
  bool shown_ = false;
  int frames_ = 0;
  double sum_ = 0, worst_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace app
