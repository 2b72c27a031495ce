// Input from the SDL event queue: keyboard, mouse, touch fingers, game controllers,
// window resize and quit. SDL must be initialised (video, and game controller for pads)
// by whoever opens the window; this source only polls.
#pragma once
#include <cstdint>
#include <map>

#include "platform/input/InputSource.h"

namespace engine {

class SdlInputSource : public InputSource {
 public:
  SdlInputSource();
  ~SdlInputSource() override;
  void Poll(std::vector<InputEvent>& out) override;

 private:
  int FingerId(int64_t sdlFinger, bool create);
  std::map<int64_t, int> fingers_;       // SDL finger id -> our pointer id 0, 1, ...
  std::map<int32_t, void*> controllers_;  // joystick instance id -> SDL_GameController*
};

}  // namespace engine
