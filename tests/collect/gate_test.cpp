/*
 * Checks a gate whose rope runs between a lower mark at height 0 and an upper mark at 2, driven
 * either by the tilt of a lever or by an automatic mode. The tests set the lever angle or the
 * flags and let time pass, then read the rope height, the wheel angle and the sounds. A run covers
 * 2 units at speed 2, so it lasts one second or 50 steps of 0.04 units.
 */
#include <algorithm>

#include "CollectFixture.h"
#include "mechanics/doors/gatCan.h"

namespace collect_test {
namespace {

class GateTest : public CollectTest {
 protected:
  void SetUp() override {
    CollectTest::SetUp();
    lever = Make("Lever", {30, 0});
    rope = Make("Rope", {30, 0});
    wheel = Make("Wheel", {30, 3});
    Object* low = Make("Pos1", {30, 0});
    Object* high = Make("Pos2", {30, 2});
    // The speed is copied from time as the gate wakes, so time and the marks must be set inside
    // this bracket.
    e->BeginConstruction();
    gate = lever->AddComponent<gatCan>();
    gate->Rope.Reset(rope);
    gate->pos1.Reset(low);
    gate->pos2.Reset(high);
    gate->target.Reset(wheel);
    gate->time = 2;
    gate->audioName = "Rope";
    gate->isVisible = true;
    e->EndConstruction();
  }
  float RopeY() const { return rope->transform().position().y; }
  Object* lever = nullptr;
  Object* rope = nullptr;
  Object* wheel = nullptr;
  gatCan* gate = nullptr;
};

TEST_F(GateTest, LeverTiltMovesTheRopeBetweenItsMarks) {
  EXPECT_EQ(gate->speed, 2);  // from `time` on creation
  lever->transform().SetRotation(20);  // counter-clockwise
  Run(0.5);
  EXPECT_NEAR(RopeY(), 1.0f, 0.05f);
  EXPECT_TRUE(gate->moveUp);
  Run(1.0);
  // The rope stops on the first step that reaches the mark, so it may overshoot by one step of
  // 0.04 but must not fall short.
  EXPECT_NEAR(RopeY(), 2.0f, 0.041f);
  EXPECT_GE(RopeY(), 2.0f);
  EXPECT_TRUE(gate->moved);
  EXPECT_EQ(gate->speed, 0);
  EXPECT_NEAR(wheel->transform().localRotation(), -100, 2.1);  // -2 degrees per step for about 50 steps
  EXPECT_EQ(Sounds("Lever"), 1);
  EXPECT_EQ(Sounds("Rope"), 1);  // no repeat without doubleTime

  lever->transform().SetRotation(-20);  // clockwise
  Run(1.5);
  EXPECT_LE(RopeY(), 0.0f);
  EXPECT_GT(RopeY(), -0.041f);
  EXPECT_FALSE(gate->moved);
  EXPECT_FALSE(gate->moveUp);
  EXPECT_EQ(Sounds("Lever"), 2);
  EXPECT_EQ(Sounds("Rope"), 2);
}

// At the stop the tilt asks for no movement, so neither the lever click nor the run sound may
// play.
TEST_F(GateTest, RopeAtTheUpperStopWithTheLeverUpStaysSilent) {
  rope->transform().SetPosition(Vec2{30, 2});
  lever->transform().SetRotation(15);
  Run(1);
  EXPECT_FLOAT_EQ(RopeY(), 2);
  EXPECT_FLOAT_EQ(wheel->transform().localRotation(), 0);
  EXPECT_TRUE(gameplay::Journal::Current().sounds.empty());
}

TEST_F(GateTest, RunSoundRepeatsTwiceWithDoubleTimeAndNeverWhenHidden) {
  gate->doubleTime = true;
  lever->transform().SetRotation(20);
  Run(1.0);
  EXPECT_EQ(Sounds("Rope"), 1);
  Run(0.2);
  EXPECT_EQ(Sounds("Rope"), 2);  // 1.1 s
  Run(1.1);
  EXPECT_EQ(Sounds("Rope"), 3);  // 2.2 s
  Run(2);
  EXPECT_EQ(Sounds("Rope"), 3);

  // Off screen only the lever click plays.
  gate->isVisible = false;
  lever->transform().SetRotation(-20);
  Run(1.5);
  EXPECT_EQ(Sounds("Rope"), 3);
  EXPECT_EQ(Sounds("Lever"), 2);
}

class GateAutoTest : public GateTest, public ::testing::WithParamInterface<bool> {};

// Either way round the gate runs between its two marks and never past them.
TEST_P(GateAutoTest, AutoModeRunsUpAndDownWithoutTheLeverClick) {
  gate->swichAutoMove = true;
  gate->isFirstMoveUp = GetParam();
  // Both start outside the range of 0 to 2, so the first step replaces them.
  float lo = 10, hi = -10;
  int turns = 0;
  bool wasUp = false;
  for (int i = 0; i < 300; ++i) {  // 6 s: three one-second runs and more
    Step(1);
    lo = std::min(lo, RopeY());
    hi = std::max(hi, RopeY());
    if (gate->moved != wasUp) ++turns;
    wasUp = gate->moved;
  }
  EXPECT_GE(hi, 2.0f);
  EXPECT_LT(hi, 2.05f);
  EXPECT_LE(lo, 0.0f);
  EXPECT_GT(lo, -0.05f);
  // Six seconds leave room for about six one-second runs; asking for four allows for the start and
  // for pauses.
  EXPECT_GE(turns, 4);
  EXPECT_EQ(Sounds("Lever"), 0);
  EXPECT_GE(Sounds("Rope"), 4);
}
INSTANTIATE_TEST_SUITE_P(FirstRun, GateAutoTest, ::testing::Values(true, false));

}  // namespace
}  // namespace collect_test
