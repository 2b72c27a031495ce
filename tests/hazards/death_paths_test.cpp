// The three roads a death takes, in the shipped levels run as the game runs them: a
// Red-water pool is dropped around Blue, which it harms (5, a death blow) 0.5 s later.
//   2 hearts: one is spent and Blue comes back at its checkpoint;
//   1 heart: the revive page opens and Blue stays down;
//   1 heart on the first level: Blue comes back for free.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Game.h"
#include "app/ReportSections.h"
#include "foundation/GameData.h"
#include "gameplay/GameplaySession.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/core/Log.h"
#include "platform/data/Prefabs.h"
#include "platform/physics/Rigidbody2D.h"
#include "data/TempDir.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

class DeathPathsTest : public ::testing::Test {
 protected:
  void Play(int level, int hearts) {
    setenv("TWINROLL_DATA_DIR", data_.path().c_str(), 1);
    setenv("TWINROLL_DEVICE_ID", "death-paths", 1);
    Log::Clear();
    app::GameOptions o;
    o.headless = true;
    o.startScene = std::to_string(level + 1);
    ASSERT_TRUE(game_.Init(o));
    GameData* gd = GameData::I();
    ASSERT_NE(gd, nullptr);
    gd->SetCurrentLevel(level);
    gd->SetHeart(hearts);
    Run(1.5);  // the opening iris
    lm_ = LevelManager::Find();
    ASSERT_NE(lm_, nullptr);
    blue_ = lm_->GetPlayerBlue();
    ASSERT_NE(blue_, nullptr);

    // Blue's checkpoint: where Red stands, a little higher.
    Scene* scene = game_.engine().scenes().activeScene();
    Object* mark = scene->CreateObject("TestCheckpoint");
    checkpoint_ = lm_->GetPlayerRed()->transform().position().xy() + Vec2{0, 2.5f};
    mark->transform().SetPosition(checkpoint_);
    SetupLevel::Find()->SetCheckPoint(false, &mark->transform());

    Vec2 at = blue_->transform().position().xy() - Vec2{0, 1};
    ASSERT_NE(Prefabs::Instantiate(game_.engine(), "level/WaterRed", *scene, nullptr, at), nullptr);
    blue_->rigidBody->WakeUp();
  }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) game_.Step(kDt);
  }
  const gameplay::Journal& journal() { return GameplaySession::Of(game_.engine()).journal; }
  bool PageShown(const std::string& page) {
    for (const auto& p : journal().pages)
      if (p == page) return true;
    return false;
  }

  testutil::TempDir data_;  // before the game, so it is removed after the game has shut down
  app::Game game_;
  LevelManager* lm_ = nullptr;
  PlayerController* blue_ = nullptr;
  Vec2 checkpoint_;
};

TEST_F(DeathPathsTest, WithTwoHeartsOneIsSpentAndBlueComesBackAtItsCheckpoint) {
  Play(2, 2);
  Run(0.8);
  ASSERT_EQ(journal().deaths.size(), 1u);
  EXPECT_EQ(journal().deaths[0].player, 1);
  ASSERT_FALSE(journal().hurts.empty());
  EXPECT_EQ(journal().hurts[0].by, "WaterRed");
  EXPECT_FLOAT_EQ(journal().hurts[0].damage, 5);
  Run(1.0);  // 0.5 s of death sequence, then 0.3 s of revive
  EXPECT_EQ(GameData::I()->Heart(), 1);
  EXPECT_FALSE(blue_->isCheckDead);
  EXPECT_LT(Vec2::Distance(blue_->transform().position().xy(), checkpoint_), 1.5f) << "back at the checkpoint";
  EXPECT_FLOAT_EQ(HealthManager::Find()->currentHealth, 3);
  EXPECT_FALSE(PageShown("RewinPage"));

  // The simulator's report lists the harm and the death.
  nlohmann::ordered_json report;
  app::AddReportSections(game_.engine(), report);
  ASSERT_FALSE(report["hurts"].empty());
  EXPECT_EQ(report["hurts"][0]["player"], "Blue");
  EXPECT_EQ(report["hurts"][0]["by"], "WaterRed");
  EXPECT_EQ(report["hurts"][0]["damage"], 5);
  ASSERT_EQ(report["deaths"].size(), 1u);
  EXPECT_EQ(report["deaths"][0]["player"], "Blue");
}

TEST_F(DeathPathsTest, WithOneHeartTheRevivePageOpens) {
  Play(2, 1);
  Run(1.5);
  ASSERT_EQ(journal().deaths.size(), 1u);
  EXPECT_TRUE(PageShown("RewinPage"));
  EXPECT_TRUE(lm_->isShowRevive);
  EXPECT_TRUE(blue_->isCheckDead) << "Blue waits for the revive page";
  EXPECT_EQ(GameData::I()->Heart(), 1);
}

TEST_F(DeathPathsTest, OnTheFirstLevelTheRespawnIsFree) {
  Play(1, 1);
  Run(1.5);
  ASSERT_EQ(journal().deaths.size(), 1u);
  EXPECT_FALSE(PageShown("RewinPage"));
  EXPECT_FALSE(blue_->isCheckDead);
  EXPECT_EQ(GameData::I()->Heart(), 1) << "nothing spent";
  EXPECT_LT(Vec2::Distance(blue_->transform().position().xy(), checkpoint_), 1.5f);
}

}  // namespace
