// The size of the window (or of the simulator's virtual screen) in pixels. The render
// backend keeps it current; UI scaling and the camera read it.
#pragma once

namespace engine {

struct Screen {
  static int width;
  static int height;
  static float dpi;
  static float aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 16.f / 9.f; }
};

}  // namespace engine
