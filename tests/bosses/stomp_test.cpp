// Landing on a boss in its arena, through the real contacts: on a boss that rolls (or jumps,
// or hovers) the character is the one hurt and knocked back; on a boss that rests after its
// attack the stomp costs the boss health and bounces Red up. Every boss, one row each.
#include <gtest/gtest.h>

#include "BossArena.h"

using namespace engine;
using bosstest::BossArenaTest;

namespace {

struct StompCase {
  const char* scene;
  /// The first boss has no resting flag: it is attackable while its damage giver deals damage.
  bool first = false;
};

class StompTest : public BossArenaTest, public ::testing::WithParamInterface<StompCase> {
 protected:
  bool Resting() {
    if (GetParam().first) return Giver()->damageToGiveToEnemy > 0;
    return Motion()->isResting;
  }
  /// Between attacks and able to hurt: rolling, jumping or hovering.
  bool Moving() { return !Resting() && Hurter()->canHurtPlayer; }
};

TEST_P(StompTest, OnAMovingBossTheCharacterIsHurtOnARestingBossTheBossIs) {
  Load(GetParam().scene);
  ASSERT_TRUE(Health() && Motion() && Hurter() && Giver() && Red());

  ASSERT_TRUE(RunUntil([&] { return Motion()->canMove; }, 30)) << "the boss never moved";
  RunTo(t_ + 0.5f);
  ASSERT_TRUE(Moving());
  float health = Health()->startHeath, pool = Pool();
  Stomp();
  ASSERT_TRUE(touched_) << "Red never touched the moving boss";
  EXPECT_FLOAT_EQ(Health()->startHeath, health) << "a moving boss takes no damage";
  // (A hovering boss that rises under the knocked-back character may touch it twice.)
  EXPECT_LE(Pool(), pool - Hurter()->damageToGive) << "the moving boss hurts the character";
  EXPECT_GT(Red()->knockbackCounter, 0.f) << "and knocks it back";
  Park();

  ASSERT_TRUE(RunUntil([&] { return Resting(); }, 120)) << "the boss never rested";
  RunTo(t_ + 0.5f);
  ASSERT_TRUE(Resting());
  health = Health()->startHeath;
  pool = Pool();
  float up = Stomp();
  ASSERT_TRUE(touched_) << "Red never touched the resting boss";
  EXPECT_FLOAT_EQ(Health()->startHeath, health - Giver()->damageStart) << "the resting boss loses health";
  EXPECT_FLOAT_EQ(Pool(), pool) << "a resting boss does not hurt";
  EXPECT_GT(up, 0.6f * Giver()->bounceOnEnemy) << "Red bounces up off the boss";
}

INSTANTIATE_TEST_SUITE_P(Bosses, StompTest,
                         ::testing::Values(StompCase{"Boss1", true}, StompCase{"Boss2"}, StompCase{"Boss5"},
                                           StompCase{"Boss6"}, StompCase{"Boss7"}, StompCase{"Boss8"},
                                           StompCase{"Boss9"}, StompCase{"Boss11"}, StompCase{"Boss21"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
