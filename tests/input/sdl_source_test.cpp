// The SDL source: events from SDL's own queue reach the Input module, and a press released
// before the next frame is still a press on that frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInputSource.h"

using namespace engine;

namespace {

// Runs Input on SDL's real event queue with just the events subsystem started, so the tests need
// neither a window nor a controller.
class SdlSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Drops whatever SDL queued while starting, so the first frame sees just the events a test
    // pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    input.SetSource(std::make_shared<SdlInputSource>());
  }
  void TearDown() override {
    // The engine is a member and is destroyed after TearDown, so the source is detached first,
    // while SDL is still running.
    input.SetSource(nullptr);
    SDL_Quit();
  }
  // Builds the event SDL would send for a real key, with the scancode looked up from the keycode.
  // SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a negative
  // number on error, so the check accepts 1 alone.
  static void PushKey(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.repeat = repeat ? 1 : 0;
    ev.key.keysym.sym = key;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
  static void PushPadButton(Uint8 button, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    ev.cbutton.button = button;
    ev.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
  Engine engine;
  Input& input = engine.Module<Input>();
};

TEST_F(SdlSourceTest, ATapBetweenTwoFramesIsDownOnTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void()> tap;
    const char* key;  // the key that went down, or null for a pad button
  };
  const Case cases[] = {
      {"space", [] { PushKey(SDLK_SPACE, true), PushKey(SDLK_SPACE, false); }, "space"},
      {"up arrow", [] { PushKey(SDLK_UP, true), PushKey(SDLK_UP, false); }, "up"},
      {"w with a repeat in between", [] { PushKey(SDLK_w, true), PushKey(SDLK_w, true, true), PushKey(SDLK_w, false); }, "w"},
      {"gamepad A", [] { PushPadButton(SDL_CONTROLLER_BUTTON_A, true), PushPadButton(SDL_CONTROLLER_BUTTON_A, false); },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.tap();
    engine.Frame(1.f / 60);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));
    if (c.key) {
      EXPECT_TRUE(input.GetKeyDown(c.key));
      EXPECT_FALSE(input.GetKey(c.key));
    }
    // This extra frame also clears the edges, so the next case cannot pass on the Jump press of
    // the one before.
    engine.Frame(1.f / 60);
    EXPECT_FALSE(input.GetButtonDown("Jump"));
  }
}

TEST_F(SdlSourceTest, AHeldKeyIsDownOnceAndItsRepeatsAreNotPresses) {
  PushKey(SDLK_SPACE, true);
  engine.Frame(1.f / 60);
  EXPECT_TRUE(input.GetKeyDown("space"));
  EXPECT_TRUE(input.GetButton("Jump"));
  // SDL reports auto-repeat as a further key-down with the repeat flag set; it must neither make a
  // new down edge nor end the hold.
  PushKey(SDLK_SPACE, true, true);
  engine.Frame(1.f / 60);
  EXPECT_FALSE(input.GetKeyDown("space"));
  EXPECT_TRUE(input.GetKey("space"));
  PushKey(SDLK_SPACE, false);
  engine.Frame(1.f / 60);
  EXPECT_TRUE(input.GetKeyUp("space"));
  EXPECT_FALSE(input.GetButton("Jump"));
}

}  // namespace
