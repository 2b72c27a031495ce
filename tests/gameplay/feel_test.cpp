// The feel of the characters with the recommended values: top rolling speed, how fast
// they get there, how far they brake, how high and how long they jump. These figures are
// what a level designer builds gaps and ledges for; a change that moves them far is a
// change of the game.
#include <gtest/gtest.h>

#include "GameplayFixture.h"

using namespace engine;
namespace gameplay_test {
namespace {

struct Feel {
  float topSpeed = 0, secondsTo90 = 0, brakeDistance = 0, jumpHeight = 0, airTime = 0;
};

class FeelTest : public GameplayTest {
 protected:
  Feel Measure() {
    Feel f;
    LoadLevel(3);
    Run(1.0);
    Key("right", true);
    std::vector<float> v;
    for (int i = 0; i < 180; ++i) {
      Run(1.0 / 60);
      v.push_back(Vel(blue).x);
    }
    f.topSpeed = v.back();
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] > 0.9f * f.topSpeed) {
        f.secondsTo90 = (i + 1) / 60.f;
        break;
      }
    Key("right", false);
    float x0 = Pos(blue).x;
    for (int i = 0; i < 300 && std::fabs(Vel(blue).x) > 0.05f; ++i) Run(1.0 / 60);
    f.brakeDistance = Pos(blue).x - x0;
    Run(0.5);
    float y0 = Pos(blue).y, apex = y0;
    Key("up", true);
    Run(2.0 / 60);
    Key("up", false);
    for (int i = 0; i < 180; ++i) {
      Run(1.0 / 60);
      apex = std::max(apex, Pos(blue).y);
      if (i > 5 && Pos(blue).y <= y0 + 0.02f) {
        f.airTime = (i + 3) / 60.f;
        break;
      }
    }
    f.jumpHeight = apex - y0;
    return f;
  }
};

TEST_F(FeelTest, RecommendedValuesRollBrakeAndJumpAsDesigned) {
  Feel f = Measure();
  std::printf("feel: top %.2f m/s, 90%% in %.2f s, brake %.2f m, jump %.2f m, air %.2f s\n", f.topSpeed,
              f.secondsTo90, f.brakeDistance, f.jumpHeight, f.airTime);
  EXPECT_GT(f.topSpeed, 7.0f);
  EXPECT_LT(f.topSpeed, 10.0f);
  EXPECT_LT(f.secondsTo90, 1.5f);
  // Braking (drag 7) stops a full-speed roll within one ball length or so.
  EXPECT_GT(f.brakeDistance, 0.5f);
  EXPECT_LT(f.brakeDistance, 2.5f);
  // A jump clears one and a half ball heights, quickly.
  EXPECT_GT(f.jumpHeight, 2.6f);
  EXPECT_LT(f.jumpHeight, 3.4f);
  EXPECT_LT(f.airTime, 0.9f);
}

TEST_F(FeelTest, SlowGroundHalvesTheJump) {
  LoadLevel(3);
  Run(1.0);
  Object* ground = e->scenes().activeScene()->Find("Ground");
  ground->SetTag("RestrickGround");
  blue->effect = "slow";
  blue->SetState(0);
  EXPECT_FLOAT_EQ(blue->jumpScale, 0.5f);
  EXPECT_FLOAT_EQ(blue->moveScale, 0.8f);
  EXPECT_FLOAT_EQ(blue->rigidBody->drag(), 1.f);
  Key("up", true);
  Run(2.0 / 60);
  Key("up", false);
  float vy = Vel(blue).y;
  EXPECT_GT(vy, 0.f);
  EXPECT_LE(vy, blue->JumpHeight * 0.5f + 1e-3f);
  EXPECT_EQ(blue->effect, "slow");
}

TEST_F(FeelTest, InertiaTableOnlyWithTheRemoteFlag) {
  struct Row {
    int index;
    bool slow;
    float drag, angular, moveScale, jumpScale;
  };
  const Row rows[] = {{0, false, 2.5f, 0.6f, 1, 1}, {0, true, 1, 0.1f, 0.8f, 0.5f},
                      {1, false, 7, 2, 1, 1},       {1, true, 2.5f, 0.5f, 0.8f, 0.5f}};
  LoadLevel(3);
  for (const Row& r : rows) {
    blue->effect = r.slow ? "slow" : "";
    blue->SetState(r.index);
    EXPECT_FLOAT_EQ(blue->rigidBody->drag(), r.drag) << r.index << r.slow;
    EXPECT_FLOAT_EQ(blue->rigidBody->angularDrag(), r.angular) << r.index << r.slow;
    EXPECT_FLOAT_EQ(blue->moveScale, r.moveScale);
    EXPECT_FLOAT_EQ(blue->jumpScale, r.jumpScale);
  }
  blue->SetState(2);  // other states change nothing but the number
  EXPECT_EQ(blue->state, 2);
  EXPECT_FLOAT_EQ(blue->rigidBody->drag(), 2.5f);
  FirebaseRemote::Instance()->gameRemote.alwayDisabledInertia = false;
  blue->SetState(1);
  EXPECT_EQ(blue->state, 2);
  EXPECT_FLOAT_EQ(blue->rigidBody->drag(), 2.5f);
}

TEST_F(FeelTest, ReversingPushesTwiceAsHard) {
  LoadLevel(3);
  Run(1.0);
  Key("left", true);
  Run(0.6);
  Key("left", false);
  float v0 = Vel(blue).x;
  ASSERT_LT(v0, -3.f);
  // One frame of "right" while rolling left takes off more speed than rolling on would add.
  Key("right", true);
  Run(0.1);
  float reversing = Vel(blue).x - v0;
  Key("right", false);
  Run(2.0);
  float v1 = Vel(blue).x;
  Key("right", true);
  Run(0.1);
  float forward = Vel(blue).x - v1;
  Key("right", false);
  EXPECT_GT(reversing, 1.5f * forward);
}

}  // namespace
}  // namespace gameplay_test
