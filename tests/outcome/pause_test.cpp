// The pause menu: a real freeze, Escape only during play, restart, skip and home.
#include "outcome/OutcomeFixture.h"
#include "outcome/PauseGame.h"
#include "foundation/GameConfiguration.h"

using namespace engine;

namespace {

// Drives the pause menu's methods directly in a loaded level and checks what they leave behind:
// the time scale, the current level, the journal of pages and scene loads, and the advert
// requests. Most tests call Open first, which loads the level, lets it settle and then creates a
// new panel.
class PauseTest : public outcome_test::OutcomeTest {
 protected:
  void SetUp() override {
    OutcomeTest::SetUp();
    Object* cfg = e->scenes().activeScene()->CreateObject("Config");
    cfg->AddComponent<GameConfiguration>();
    // The tests load further scenes, and the configuration has to outlive them.
    DontDestroyOnLoad(cfg);
  }
  void Open(int level) {
    LoadLevel(level, 3);
    Settle();
    pause = e->scenes().activeScene()->CreateObject("PausePanel")->AddComponent<PauseGame>();
  }
  PauseGame* pause = nullptr;
};

TEST_F(PauseTest, PausedLevelIgnoresAHeldKeyAndRunsNoPhysics) {
  Open(3);
  // The key goes down before the pause and is never released, so movement after resuming shows
  // that only the freeze was holding the hero.
  Key("right", true);
  pause->PauseTheGame();
  Vec2 before = Pos(blue);
  Run(1.0);
  EXPECT_EQ(e->time().timeScale, 0.f);
  EXPECT_NEAR(Pos(blue).x, before.x, 1e-4);
  EXPECT_EQ(gameplay::Journal::Current().pages.back(), "PausePage");
  pause->ResumeTheGame();
  Run(0.5);
  EXPECT_GT(Pos(blue).x, before.x + 0.1f);
  EXPECT_EQ(gameplay::Journal::Current().pages.back(), "GamePage");
}

TEST_F(PauseTest, SkipOnTheLastButOneLoadsTheLastAndIsRefusedOnTheLast) {
  // The build list of the fixture holds six levels; the list is the shipped one of 75.
  GameConfiguration::TotalLevel() = 6;
  Open(5);
  pause->NextLevel(true);
  EXPECT_EQ(gd->CurrentLevel(), 6);
  EXPECT_EQ(LastLoad(), "name:LEVEL_6");
  EXPECT_EQ(TrackingManager::Count("Lv_Com5"), 1u);
  // The skip changed the level, so the fixture's pointers are fetched again and a new panel is
  // made for the second attempt.
  Bind();
  pause = e->scenes().activeScene()->CreateObject("PausePanel")->AddComponent<PauseGame>();
  // The count is taken before the call: a refused skip must not even ask for an advert.
  size_t ads = API::Instance()->rewardRequests.size();
  pause->NextLevel(true);
  EXPECT_TRUE(Toasted("COMMING SOON"));
  EXPECT_EQ(API::Instance()->rewardRequests.size(), ads);
  EXPECT_EQ(gd->CurrentLevel(), 6);
}

TEST_F(PauseTest, SkipToALevelThatIsNotBuiltSaysComingSoonAndStays) {
  Open(6);  // level 7 is in the list (75) but not in the build list
  size_t ads = API::Instance()->rewardRequests.size();
  pause->NextLevel(true);
  EXPECT_TRUE(Toasted("Coming Soon!"));
  EXPECT_EQ(API::Instance()->rewardRequests.size(), ads);
  EXPECT_EQ(gd->CurrentLevel(), 6);
}

TEST_F(PauseTest, AnUnwatchedSkipOnlyUnfreezes) {
  Open(3);
  pause->PauseTheGame();
  API::Instance()->rewardAnswer = false;
  // The time scale goes back to 1 although the skip itself is not granted.
  pause->NextLevel(true);
  EXPECT_EQ(e->time().timeScale, 1.f);
  EXPECT_EQ(gd->CurrentLevel(), 3);
}

TEST_F(PauseTest, HomeIsHomeModeAndRestartKeepsTheLevelAndClearsTheCarriedCoins) {
  Open(3);
  // Raised beforehand so that GoHome has a leftover defeat to clear.
  VictoryPanelValues::isLose() = true;
  pause->GoHome();
  EXPECT_TRUE(VictoryPanelValues::isHome());
  EXPECT_FALSE(VictoryPanelValues::isLose());
  EXPECT_EQ(LastLoad(), "name:Home");

  Open(4);
  // Both values are static and would carry over into the reloaded level if the restart did not
  // zero them.
  LevelManager::coinReward() = 300;
  LevelManager::headBossSave() = 5;
  pause->PauseTheGame();
  pause->ReStartLevel(false);
  EXPECT_EQ(gd->CurrentLevel(), 4);
  EXPECT_EQ(LevelManager::coinReward(), 0);
  EXPECT_EQ(LevelManager::headBossSave(), 0);
  EXPECT_EQ(e->time().timeScale, 1.f);
  // Restart loads by build index, which is one above the level number: level 4 is index 5.
  EXPECT_EQ(LastLoad(), "index:5");
}

TEST_F(PauseTest, HeartByAdvert) {
  Open(3);
  pause->OnPressAdsLive();
  EXPECT_EQ(gd->Heart(), 4);
  API::Instance()->rewardAnswer = false;
  // A refused advert adds nothing, so the count stays at the 4 reached by the watched one.
  pause->OnPressAdsLive();
  EXPECT_EQ(gd->Heart(), 4);
}

TEST_F(PauseTest, EscapeOpensOnlyDuringPlay) {
  Open(3);
  EXPECT_FALSE(PauseKey::CanPause());  // no page switcher: no page to pause from
  lm->isShowRevive = true;
  EXPECT_FALSE(PauseKey::CanPause());
}

}  // namespace
