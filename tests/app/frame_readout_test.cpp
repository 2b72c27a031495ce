// The F3 frame-time readout: its lines, how often they change, and that it goes away.
#include <gtest/gtest.h>

#include "app/FrameReadout.h"
#include "platform/render/RenderModule.h"

namespace app {
namespace {

using namespace engine;

std::vector<std::string> Texts(RenderModule& rm) {
  std::vector<std::string> out;
  for (const DrawCmd& c : rm.overlay)
    if (c.kind == DrawCmd::Kind::Text) out.push_back(c.text);
  return out;
}

TEST(FrameReadoutTest, ShowsFpsFrameTimeDrawCallsAndBodiesTwiceASecondUntilSwitchedOff) {
  Engine e;
  auto& rm = e.Module<RenderModule>();
  FrameReadout r(e);
  r.Frame(0.01);
  EXPECT_TRUE(rm.overlay.empty());  // off until toggled

  r.Toggle();
  ASSERT_TRUE(r.shown());
  auto first = Texts(rm);
  ASSERT_EQ(first.size(), 4u);
  for (int i = 0; i < 49; ++i) r.Frame(0.01);  // 0.49 s: not yet
  EXPECT_EQ(Texts(rm), first);
  r.Frame(0.02);  // half a second of frames, one of them 20 ms
  auto lines = Texts(rm);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "fps 98");
  EXPECT_EQ(lines[1], "frame 10.20 ms (worst 20.00)");
  EXPECT_EQ(lines[2], "draw calls -");  // the null backend counts none
  EXPECT_EQ(lines[3], "bodies 0 (0 awake)");
  // Above every layer of the game, in screen space.
  for (const DrawCmd& c : rm.overlay) {
    EXPECT_EQ(c.space, Space::Screen);
    EXPECT_GE(c.sortingLayer, 1000);
  }

  r.Toggle();
  EXPECT_FALSE(r.shown());
  EXPECT_TRUE(rm.overlay.empty());
}

}  // namespace
}  // namespace app
