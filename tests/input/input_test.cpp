/*
 * Drives the Input module of a real Engine through a scripted source, so keys, pad, pointers,
 * resize and quit need no hardware. Tests queue events on the source, run a frame to have them
 * taken in, then read the result, so a read placed before the frame would still see the previous
 * state. Held state carries over between the frames of a test, while down and up edges are gone a
 * frame later. Virtual buttons and axes go straight to Input and are merged there with keys and
 * pad.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  // The order of these three members matters: input is fetched from engine and src from input, and
  // members are initialised in declaration order.
  Engine engine;
  Input& input = engine.Module<Input>();
  ScriptedInputSource& src = input.UseScriptedSource();
  void Frame(float dt = 0.1f) { engine.Frame(dt); }
};

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
  src.PressKey("left", true);
  Frame();
  EXPECT_TRUE(input.GetKey("left"));
  EXPECT_TRUE(input.GetKeyDown("left"));
  EXPECT_FALSE(input.GetKeyUp("left"));
  Frame();
  EXPECT_TRUE(input.GetKey("left"));
  EXPECT_FALSE(input.GetKeyDown("left"));
  src.PressKey("left", false);
  Frame();
  EXPECT_FALSE(input.GetKey("left"));
  EXPECT_TRUE(input.GetKeyUp("left"));
  Frame();
  EXPECT_FALSE(input.GetKeyUp("left"));
  EXPECT_FALSE(input.GetKeyDown("left"));
}

// Both events arrive before one frame, so looking at the final key state alone would miss the tap;
// the edges have to be gathered from the events themselves.
TEST_F(InputTest, TapWithinOneFrameIsBothDownAndUp) {
  src.PressKey("space", true);
  src.PressKey("space", false);
  Frame();
  EXPECT_TRUE(input.GetKeyDown("space"));
  EXPECT_TRUE(input.GetKeyUp("space"));
  EXPECT_FALSE(input.GetKey("space"));
  // The Jump button saw the same tap.
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.GetButtonUp("Jump"));
  Frame();
  EXPECT_FALSE(input.GetButtonDown("Jump"));
}

TEST_F(InputTest, JumpHeldWhileAnyOfItsKeysOrTheVirtualButtonIsHeld) {
  src.PressKey("up", true);
  Frame();
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  input.SetVirtualButton("Jump", true);  // on-screen button joins in: no second down edge
  src.PressKey("w", true);
  Frame();
  EXPECT_FALSE(input.GetButtonDown("Jump"));
  // Both keys go up here, but the virtual button still holds Jump, so the up edge waits until that
  // last holder is released.
  src.PressKey("up", false);
  src.PressKey("w", false);
  Frame();
  EXPECT_TRUE(input.GetButton("Jump"));
  EXPECT_FALSE(input.GetButtonUp("Jump"));
  input.SetVirtualButton("Jump", false);
  Frame();
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_TRUE(input.GetButtonUp("Jump"));
}

TEST_F(InputTest, VirtualButtonPressedInsideAFrameIsDownInThatFrame) {
  struct Presser : Component {
    Input* in = nullptr;
    bool sawDown = false;
    // Update runs inside engine.Frame, after the test's last chance to queue anything, so the down
    // edge must show at once and not from the next frame. The second frame sets the button again,
    // but it is already held and gives no new edge.
    void Update() override {
      in->SetVirtualButton("Fire", true);
      sawDown = in->GetButtonDown("Fire");
    }
  };
  auto* p = engine.scenes().persistentScene().CreateObject("p")->AddComponent<Presser>();
  p->in = &input;
  Frame();
  EXPECT_TRUE(p->sawDown);
  Frame();
  EXPECT_FALSE(p->sawDown);
}

TEST_F(InputTest, AxisSmoothingFollowsSensitivityGravityAndSnaps) {
  src.PressKey("right", true);
  // The axis moves 3 per second, so a 0.1 s frame adds 0.3; the fourth step would reach 1.2 and is
  // held at 1. The raw axis has no ramp and reads 1 from the first frame.
  const float rising[] = {0.3f, 0.6f, 0.9f, 1.f, 1.f};
  for (float want : rising) {
    Frame(0.1f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), want, 1e-4f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.f);
  }
  src.PressKey("right", false);
  Frame(0.1f);
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.7f, 1e-4f);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.f);
  // Reversing drops to 0 first, then moves towards -1.
  src.PressKey("a", true);
  Frame(0.1f);
  // From 0.7, a plain step of 0.3 would give 0.4; dropping to 0 first gives -0.3.
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-4f);
  // Reading twice in one frame does not step twice.
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-4f);
}

TEST_F(InputTest, OppositeKeysCancel) {
  src.PressKey("left", true);
  src.PressKey("right", true);
  src.PressKey("up", true);
  src.PressKey("down", true);
  Frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.f);
}

TEST_F(InputTest, VirtualAxisOverridesAndLargestMagnitudeWins) {
  input.SetVirtualAxis("Horizontal", 0.5f);
  input.SetVirtualAxis("axisName", -0.25f);
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("axisName"), -0.25f);
  src.PressKey("left", true);
  Frame();
  // The key's -1 beats the virtual 0.5 by magnitude, not by order of arrival. The virtual value
  // stays set underneath until it is changed or released.
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.f);
  src.PressKey("left", false);
  input.SetVirtualAxis("Horizontal", 3.f);  // clamped
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.f);
  input.ReleaseVirtualInput();
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("axisName"), 0.f);
}

TEST_F(InputTest, GamepadMapsOntoTheSameNames) {
  src.GamepadAxis("leftx", 0.1f);  // inside the dead zone
  src.GamepadAxis("lefty", 0.8f);
  Frame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.8f);
  src.GamepadAxis("leftx", -0.6f);
  src.GamepadButton("dpright", true);  // the d-pad beats the stick
  src.GamepadButton("a", true);
  src.GamepadButton("start", true);
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.f);
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.GetButtonDown("Submit"));
  EXPECT_TRUE(input.GetKeyDown("escape"));
  src.GamepadButton("dpright", false);
  src.PressKey("escape", true);  // the keyboard takes over escape before the pad lets go
  src.GamepadButton("start", false);
  Frame();
  // The stick sent no new event; its last value of -0.6 still stands and shows again once the
  // d-pad lets go.
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -0.6f);
  EXPECT_TRUE(input.GetKey("escape"));
  // Escape passes from pad to keyboard within one frame, so it never counts as released.
  EXPECT_FALSE(input.GetKeyUp("escape"));
}

TEST_F(InputTest, PointerPhasesAndIndependentFingers) {
  src.PointerDown(0, {100, 200});
  Frame();
  ASSERT_EQ(input.pointers().size(), 1u);
  EXPECT_EQ(input.GetPointer(0)->phase, PointerPhase::Began);
  src.PointerDown(1, {900, 600});
  src.PointerMove(0, {110, 190});
  Frame();
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetPointer(0)->phase, PointerPhase::Moved);
  // The delta is this frame's movement, 110 - 100 and 190 - 200, while pressPosition keeps the
  // point where the finger first went down.
  EXPECT_EQ(input.GetPointer(0)->delta, (Vec2{10, -10}));
  EXPECT_EQ(input.GetPointer(0)->pressPosition, (Vec2{100, 200}));
  EXPECT_EQ(input.GetPointer(1)->phase, PointerPhase::Began);
  src.PointerUp(0, {110, 190});
  Frame();
  EXPECT_EQ(input.GetPointer(0)->phase, PointerPhase::Ended);
  EXPECT_EQ(input.GetPointer(1)->phase, PointerPhase::Stationary);
  // An ended finger can still be looked up for this one frame, but it no longer counts as a touch.
  EXPECT_EQ(input.touchCount(), 1);
  Frame();
  EXPECT_EQ(input.GetPointer(0), nullptr);
  EXPECT_NE(input.GetPointer(1), nullptr);
  // Events of a frame are kept in order for the event system.
  src.PointerMove(1, {1, 1});
  src.PointerUp(1, {2, 2});
  Frame();
  ASSERT_EQ(input.pointerEvents().size(), 2u);
  EXPECT_EQ(input.pointerEvents()[0].type, InputEvent::Type::PointerMove);
  EXPECT_EQ(input.pointerEvents()[1].type, InputEvent::Type::PointerUp);
}

TEST_F(InputTest, MouseHoverMovesWithoutCreatingAPointer) {
  src.PointerMove(kMousePointerId, {300, 40});
  Frame();
  EXPECT_EQ(input.mousePosition(), (Vec2{300, 40}));
  EXPECT_TRUE(input.pointers().empty());
  EXPECT_FALSE(input.mousePressed());
  src.PointerDown(kMousePointerId, {300, 40});
  Frame();
  EXPECT_TRUE(input.mousePressed());
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, QuitAndResizeEvents) {
  // The screen size is static and outlives this test's engine, so it is saved here and put back at
  // the end for the tests that follow.
  int w = Screen::width, h = Screen::height;
  src.Resize(2400, 1080);
  Frame();
  EXPECT_EQ(Screen::width, 2400);
  EXPECT_EQ(Screen::height, 1080);
  EXPECT_FALSE(engine.quitRequested());
  src.Quit();
  Frame();
  EXPECT_TRUE(engine.quitRequested());
  Screen::width = w;
  Screen::height = h;
}

TEST_F(InputTest, SameScriptGivesSameFrames) {
  auto run = [](std::vector<int>& downs) {
    Engine e;
    Input& in = e.Module<Input>();
    auto& s = in.UseScriptedSource();
    for (int f = 0; f < 20; ++f) {
      // Multiples of 3 alternate between even and odd, so the key goes down at frame 0, up at 3,
      // down at 6 and so on.
      if (f % 3 == 0) s.PressKey("d", f % 2 == 0);
      e.Frame(1 / 60.f);
      downs.push_back(in.GetKeyDown("d") ? 1 : 0);
      downs.push_back(static_cast<int>(in.GetAxis("Horizontal") * 1000));
    }
  };
  std::vector<int> a, b;
  run(a);
  run(b);
  EXPECT_EQ(a, b);
}

}  // namespace
