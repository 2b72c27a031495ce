/*
 * Drains the SDL event queue and translates it into the engine's own events: lower-case key names,
 * pointer positions in screen pixels, small finger numbers and named pad buttons. Poll does the
 * translation and relies on two maps kept between calls, one from SDL finger ids to small numbers
 * and one of open controllers. Events without a counterpart are dropped. The destructor closes the
 * controllers still open, so SDL has to be running until then.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace engine {
namespace {

// SDL's names are capitalised ("Left", "Space"), while the Input module looks keys up in lower
// case. The unsigned char parameter matters because tolower is undefined for most negative values.
std::string KeyName(SDL_Keycode k) {
  std::string s = SDL_GetKeyName(k);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Returns null for buttons the engine has no name for, such as stick clicks; callers skip those.
const char* PadButtonName(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "a";
    case SDL_CONTROLLER_BUTTON_B: return "b";
    case SDL_CONTROLLER_BUTTON_X: return "x";
    case SDL_CONTROLLER_BUTTON_Y: return "y";
    case SDL_CONTROLLER_BUTTON_START: return "start";
    case SDL_CONTROLLER_BUTTON_BACK: return "back";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftshoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightshoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpup";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpdown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpleft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpright";
    default: return nullptr;
  }
}

// Window coordinates -> pixels of the screen the game draws to (differs on high-DPI).
Vec2 ToPixels(Uint32 windowId, int x, int y) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  int ww = 0, wh = 0;
  if (w) SDL_GetWindowSize(w, &ww, &wh);
  // A window 800 wide drawn at 1600 gives sx 2, so x 100 becomes 200. An unknown window or a zero
  // size falls back to scale 1.
  float sx = ww > 0 ? static_cast<float>(Screen::width) / static_cast<float>(ww) : 1.f;
  float sy = wh > 0 ? static_cast<float>(Screen::height) / static_cast<float>(wh) : 1.f;
  return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

}  // namespace

SdlInputSource::SdlInputSource() {
  // Starts the subsystem only when it is not already running. A failure is just logged, and the
  // source goes on without gamepads.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning(std::string("gamepad support unavailable: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() {
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

int SdlInputSource::FingerId(int64_t sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  // Not -1, because that is the mouse. Poll drops the event on a negative id, so a motion or up
  // for a finger with no recorded press goes nowhere.
  if (!create) return -2;
  // Smallest free number, so a lone finger is always 0.
  int id = 0;
  // Tries 0, 1, 2 and so on against the numbers in use, breaking before the increment. With
  // fingers 0 and 1 down and 0 then lifted, the next finger gets 0 again.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [k, v] : fingers_)
      if (v == id) taken = true;
    if (!taken) break;
  }
  fingers_[sdlFinger] = id;
  return id;
}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    InputEvent e;
    switch (ev.type) {
      case SDL_QUIT:
        e.type = InputEvent::Type::Quit;
        out.push_back(e);
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // data1 and data2 are in window coordinates. When the window has a renderer, its output
          // size replaces them with real pixels.
          int pw = ev.window.data1, ph = ev.window.data2;
          if (SDL_Window* w = SDL_GetWindowFromID(ev.window.windowID)) {
            if (SDL_Renderer* r = SDL_GetRenderer(w)) SDL_GetRendererOutputSize(r, &pw, &ph);
          }
          e.type = InputEvent::Type::Resize;
          e.position = {static_cast<float>(pw), static_cast<float>(ph)};
          out.push_back(e);
        } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                   ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          e.type = InputEvent::Type::Application;
          e.name = ev.window.event == SDL_WINDOWEVENT_MINIMIZED   ? "minimized"
                   : ev.window.event == SDL_WINDOWEVENT_RESTORED  ? "restored"
                   : ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? "focus_gained"
                                                                     : "focus_lost";
          out.push_back(e);
        }
        break;
      case SDL_DROPFILE:
        if (ev.drop.file) {
          e.type = InputEvent::Type::FileDropped;
          e.name = ev.drop.file;
          // SDL hands over ownership of this string, so it is freed once e.name has its own copy.
          SDL_free(ev.drop.file);
          out.push_back(e);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeats carry no state change, so only real presses and releases pass.
        if (ev.key.repeat) break;
        e.type = InputEvent::Type::Key;
        e.name = KeyName(ev.key.keysym.sym);
        e.down = ev.type == SDL_KEYDOWN;
        out.push_back(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL can synthesise mouse events from touches. Those are skipped, as the finger events
        // below already report them.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.pointerId = -1;
        e.position = ToPixels(ev.button.windowID, ev.button.x, ev.button.y);
        out.push_back(e);
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        e.type = InputEvent::Type::PointerMove;
        e.pointerId = -1;
        e.position = ToPixels(ev.motion.windowID, ev.motion.x, ev.motion.y);
        out.push_back(e);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The reverse case: a touch that SDL made from the mouse, which is already reported as
        // pointer -1.
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        int id = FingerId(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
        if (id < 0) break;
        e.type = ev.type == SDL_FINGERDOWN   ? InputEvent::Type::PointerDown
                 : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                           : InputEvent::Type::PointerMove;
        e.pointerId = id;
        // SDL gives finger positions as fractions of the window, so 0.5 on a 1280 wide screen is
        // pixel 640.
        e.position = {ev.tfinger.x * static_cast<float>(Screen::width), ev.tfinger.y * static_cast<float>(Screen::height)};
        if (ev.type == SDL_FINGERUP) fingers_.erase(ev.tfinger.fingerId);
        out.push_back(e);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
          // For an added device `which` is a device index, but for a removed one it is an instance
          // id, so the map is keyed by instance id.
          SDL_JoystickID jid = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
          controllers_[jid] = c;
          Log::Info(std::string("gamepad connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = controllers_.find(ev.cdevice.which); it != controllers_.end()) {
          SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
          controllers_.erase(it);
          // Release everything the pad held.
          for (const char* axis : {"leftx", "lefty"}) {
            // value stays 0 here and down stays false in the button loop below, which makes these
            // events releases. Without them a direction held while unplugging would stay held.
            InputEvent a;
            a.type = InputEvent::Type::GamepadAxis;
            a.name = axis;
            out.push_back(a);
          }
          for (Uint8 b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (const char* n = PadButtonName(b)) {
              InputEvent r;
              r.type = InputEvent::Type::GamepadButton;
              r.name = n;
              out.push_back(r);
            }
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          e.type = InputEvent::Type::GamepadAxis;
          e.name = ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? "leftx" : "lefty";
          // SDL's lowest value, -32768, comes out slightly below -1; Input::Apply clamps it.
          float v = static_cast<float>(ev.caxis.value) / 32767.f;
          // SDL's stick y points down; ours points up.
          e.value = ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? -v : v;
          out.push_back(e);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (const char* n = PadButtonName(ev.cbutton.button)) {
          e.type = InputEvent::Type::GamepadButton;
          e.name = n;
          e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
          out.push_back(e);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
