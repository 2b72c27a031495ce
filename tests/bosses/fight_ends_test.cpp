// The two ends of a boss fight in its level: a fight carried over from a saved health, and
// the beaten boss from the killing stomp to its explosion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BossArena.h"
#include "platform/anim/SkeletonAnimation.h"

using namespace engine;

namespace {

using bosstest::BossArenaTest;
using bosstest::kDt;

// A fight whose health was saved (SaveMyHeath) starts, on the next load of its level, at
// that share: no appearance show (the boss is full size from the first frame and moves
// after its short carried-over wait), no half-health coins, and the saved value consumed.
struct CarriedCase {
  const char* scene;
  /// Seconds after the load at which the boss may move.
  float moves;
};

class CarriedOverTest : public BossArenaTest, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(CarriedOverTest, ReloadStartsAtTheSavedShareWithoutTheAppearance) {
  const CarriedCase& c = GetParam();
  Load(c.scene);
  RunTo(1);
  bosses::BossHealthCore* h = Health();
  ASSERT_NE(h, nullptr);
  h->startHeath = 1.5f;
  h->SaveMyHeath();
  ASSERT_EQ(LevelManager::headBossSave(), 1.5f);

  float loaded = t_;
  ASSERT_TRUE(game_.engine().scenes().LoadScene(c.scene));
  RunTo(t_ + kDt);
  for (PlayerController* p : game_.engine().FindObjectsOfType<PlayerController>())
    p->object()->SetActive(false);
  h = Health();
  ASSERT_NE(h, nullptr);
  Object* coinHalf = h->coinHalf.get();
  EXPECT_FLOAT_EQ(h->startHeath, 1.5f);
  EXPECT_FLOAT_EQ(h->BarValue(), 0.375f);
  ASSERT_NE(h->slider.get(), nullptr);
  EXPECT_FLOAT_EQ(h->slider->value(), 0.375f) << "the bar shows the saved share";
  EXPECT_TRUE(h->wasSet) << "below half already: the half-health change is not repeated";
  EXPECT_EQ(LevelManager::headBossSave(), 0.f) << "the saved value is used once";
  Object* boss = Boss();
  ASSERT_NE(boss, nullptr);
  float smallest = 1e9f;
  RunTo(loaded + c.moves - 2 * kDt,
        [&](float) { smallest = std::min(smallest, std::abs(boss->transform().localScale().x)); });
  EXPECT_GT(smallest, 0.5f) << "no appearance: the boss never shrinks to nothing";
  EXPECT_FALSE(Motion()->canMove);
  RunTo(loaded + c.moves + 2 * kDt);
  EXPECT_TRUE(Motion()->canMove) << "moves " << c.moves << " s after the load";
  RunTo(t_ + 1);
  if (coinHalf) {
    EXPECT_FALSE(coinHalf->activeSelf()) << "no half-health coins";
  }
  EXPECT_FLOAT_EQ(Health()->startHeath, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Bosses, CarriedOverTest,
                         ::testing::Values(CarriedCase{"LEVEL_15", 2}, CarriedCase{"Boss2", 2},
                                           CarriedCase{"Boss5", 3}, CarriedCase{"Boss6", 3},
                                           CarriedCase{"Boss7", 3}, CarriedCase{"Boss8", 3},
                                           CarriedCase{"Boss9", 2}, CarriedCase{"Boss11", 2},
                                           CarriedCase{"Boss21", 2}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The beaten boss, from the killing stomp (in its rest, so that its hit reaction runs too)
// to its explosion: it shows its dazed face the whole time, flushes red and trembles, and
// the explosion comes when its death show says.
struct DyingCase {
  const char* scene;
  /// Seconds from the death show's start to the explosion.
  float explodes;
  bool first = false;
};

class DyingTest : public BossArenaTest, public ::testing::WithParamInterface<DyingCase> {};

TEST_P(DyingTest, TheBeatenBossLooksBeatenUntilItExplodes) {
  const DyingCase& c = GetParam();
  Load(c.scene);
  RunTo(1);
  ASSERT_TRUE(RunUntil([&] { return c.first ? Giver()->damageToGiveToEnemy > 0 : Motion()->isResting; }, 150))
      << "no rest in 150 s";
  Object* skin = bosses::Child(Boss(), 0);
  auto* sa = skin ? skin->GetComponent<SkeletonAnimation>() : nullptr;
  ASSERT_NE(sa, nullptr);
  Vec3 rest = skin->transform().localPosition();
  Health()->GiveDamage(static_cast<int>(std::ceil(Health()->startHeath)));
  ASSERT_TRUE(RunUntil([&] { return Health()->isEnd; }, 0.1f));
  float start = t_;
  int frames = 0, stunned = 0, flushed = 0, moved = 0;
  while (skin->activeSelf() && t_ < start + c.explodes + 1) {
    RunTo(t_ + kDt);
    if (!skin->activeSelf()) break;
    ++frames;
    stunned += bosses::CurrentClip(sa) == "stun";
    flushed += sa->color.g < 0.8f;
    Vec3 p = skin->transform().localPosition();
    moved += std::abs(p.x - rest.x) + std::abs(p.y - rest.y) > 0.01f;
  }
  EXPECT_NEAR(t_ - start, c.explodes, 2 * kDt) << "the explosion hides the boss";
  ASSERT_GT(frames, 0);
  EXPECT_EQ(stunned, frames) << "the dazed face from the killing stomp to the explosion";
  EXPECT_GT(flushed, frames / 5) << "it flushes red";
  EXPECT_GT(moved, frames / 2) << "it trembles";
}

INSTANTIATE_TEST_SUITE_P(Bosses, DyingTest,
                         ::testing::Values(DyingCase{"Boss1", 2.f, true}, DyingCase{"Boss2", 4.f},
                                           DyingCase{"Boss5", 2.f}, DyingCase{"Boss6", 2.f},
                                           DyingCase{"Boss7", 2.f}, DyingCase{"Boss8", 2.f},
                                           DyingCase{"Boss9", 2.f}, DyingCase{"Boss11", 1.3f},
                                           DyingCase{"Boss21", 2.f}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
