// The game's loop through the home scene: a level given up on the revive screen opens the
// home in failed mode; a level left from the pause menu opens it in home mode.
#include "meta/home/LevelMap.h"
#include "outcome/OutcomeFixture.h"
#include "outcome/OutcomeSession.h"
#include "outcome/PauseGame.h"
#include "outcome/RewinPanel.h"
#include "outcome/VictoryPanel.h"

using namespace engine;

namespace {

class HomeLoopTest : public outcome_test::OutcomeTest {
 protected:
  /// The home scene's victory panel with its three mode groups and the failed buttons.
  VictoryPanel* HomePanel() {
    Scene* s = e->scenes().activeScene();
    Object* o = s->CreateObject("VictoryPanel");
    o->SetActive(false);
    auto* vp = o->AddComponent<VictoryPanel>();
    for (auto [ref, name] : {std::pair{&vp->objectHome, "HomeGroup"}, {&vp->objectFailed, "FailedGroup"},
                             {&vp->objectCompleted, "CompletedGroup"}, {&vp->btnSkipLevel, "SkipLevelButton"},
                             {&vp->btnRestartLevel, "RestartLevelButton"}, {&vp->playHomeBtn, "PlayHomeButton"}}) {
      Object* x = s->CreateObject(name, &o->transform());
      x->AddComponent<Button>();
      ref->Reset(x);
    }
    o->SetActive(true);
    return vp;
  }
};

TEST_F(HomeLoopTest, DyingWithOneHeartThenGivingUpOpensTheHomeInFailedMode) {
  LoadLevel(2, 1);
  Settle();
  Object* page = Page("RewinPanel");
  auto* rewin = page->AddComponent<RewinPanel>();
  Kill(TypePlayer::Blue);
  ASSERT_TRUE(lm->isShowRevive);
  const auto& pages = gameplay::Journal::Current().pages;
  EXPECT_NE(std::find(pages.begin(), pages.end(), "RewinPage"), pages.end());
  page->SetActive(true);
  rewin->SkipButton();  // give up
  Run(2.0);
  ASSERT_EQ(LastLoad(), "name:Home");
  e->scenes().LoadScene("Home");
  VictoryPanel* vp = HomePanel();
  EXPECT_TRUE(vp->objectFailed->activeSelf());
  EXPECT_FALSE(vp->objectHome->activeSelf());
  EXPECT_FALSE(vp->objectCompleted->activeSelf());
  EXPECT_TRUE(vp->btnSkipLevel->activeSelf());
  EXPECT_FALSE(vp->btnRestartLevel->activeSelf());
  Run(3.1);
  EXPECT_TRUE(vp->btnRestartLevel->activeSelf());
  EXPECT_EQ(gd->CurrentLevel(), 2);  // try again replays the level given up
  vp->btnRestartLevel->GetComponent<Button>()->Press();
  EXPECT_EQ(LastLoad(), "name:LEVEL_2");
}

TEST_F(HomeLoopTest, LeavingFromThePauseMenuOpensTheHomeInHomeModeAndTheMapPlaysOn) {
  LoadLevel(3, 3);
  Settle();
  auto* pause = e->scenes().activeScene()->CreateObject("PausePanel")->AddComponent<PauseGame>();
  pause->PauseTheGame();
  pause->GoHome();
  Run(2.0);
  ASSERT_EQ(LastLoad(), "name:Home");
  e->scenes().LoadScene("Home");
  VictoryPanel* vp = HomePanel();
  EXPECT_TRUE(vp->objectHome->activeSelf());
  EXPECT_FALSE(vp->objectFailed->activeSelf());
  EXPECT_FALSE(vp->objectCompleted->activeSelf());
  // The map's button 1 goes through the panel's play action to level 1.
  gd->SetLevelUnlocked(3);
  Object* b = e->scenes().activeScene()->CreateObject("Level1");
  b->AddComponent<Button>();
  auto* item = b->AddComponent<ItemSelectLevelController>();
  item->level = 1;
  item->Click();
  EXPECT_FALSE(VictoryPanel::isHome());
  EXPECT_EQ(gd->CurrentLevel(), 1);
  EXPECT_EQ(LastLoad(), "name:LEVEL_1");
}

}  // namespace
