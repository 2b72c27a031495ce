// Harmful ground: a jump off ground tagged "DamageGround" hurts by what the ground's
// surface components answer, and only while the tag is there.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "gameplay/character/ISurface.h"

using namespace engine;
namespace gameplay_test {
namespace {

// A ground piece that answers a fixed number of hurts (a boiling lava platform answers 1).
class FixedSurface : public Component, public ISurface {
 public:
  TR_COMPONENT(FixedSurface)
  int hurts = 1;
  int JumpHurts() const override { return hurts; }
};

class SurfaceTest : public GameplayTest {
 protected:
  // Health left after Blue jumps once off the level's ground.
  float HealthAfterJump(const std::string& tag, std::vector<int> surfaces) {
    LoadLevel(3);
    Settle();
    Object* ground = e->scenes().activeScene()->Find("Ground");
    ground->SetTag(tag);
    for (int h : surfaces) ground->AddComponent<FixedSurface>()->hurts = h;
    Key("up", true);
    Run(2.0 / 60);
    Key("up", false);
    EXPECT_GT(Vel(blue).y, 0.f) << "the jump happens whatever the ground does";
    return hm->currentHealth;
  }
};

TEST_F(SurfaceTest, JumpOffDamageGroundHurtsByWhatItsSurfacesAnswer) {
  struct Case {
    const char* tag;
    std::vector<int> surfaces;
    float health;
  };
  const Case cases[] = {
      {"DamageGround", {1}, 2},        // a boiling lava platform
      {"DamageGround", {1, 1}, 1},     // lava and spikes on one piece of ground
      {"DamageGround", {0}, 3},        // cooled lava
      {"DamageGround", {}, 3},         // tagged, but nothing says it is harmful
      {"Ground", {1}, 3},              // the tag is what makes ground harmful
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " with " + std::to_string(c.surfaces.size()) + " surfaces");
    EXPECT_FLOAT_EQ(HealthAfterJump(c.tag, c.surfaces), c.health);  // each case loads the level afresh
  }
}

}  // namespace
}  // namespace gameplay_test
