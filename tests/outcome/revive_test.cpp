// The revive screen: coin and advert revives, giving up, the frozen level and the
// give-up delay, and level objects put back on a revive.
#include "outcome/ItemRevive.h"
#include "outcome/RewinPanel.h"
#include "outcome/OutcomeFixture.h"

using namespace engine;

namespace {

// Kills one or both characters in a loaded level, shows the revive panel, then checks what each
// way out does to coins, hearts, time scale and the dead flags. OpenReviveScreen is the shared
// start: it wires the panel's buttons before the deaths and activates the page last. The tests
// mostly call the panel's handlers directly, read coins or hearts at once, and run the engine for
// half a second before reading the dead flags.
class ReviveTest : public outcome_test::OutcomeTest {
 protected:
  /// Level 3 with one heart; `deaths` characters die, which opens the revive screen.
  void OpenReviveScreen(bool bothDead) {
    // This total is static and outlives a level load, so zeroing it keeps the 150 carried by one
    // loop case out of the next.
    LevelManager::coinReward() = 0;
    LoadLevel(3, 1);
    Settle();
    page = Page("RewinPanel");
    panel = page->AddComponent<RewinPanel>();
    close = MakeButton("Close", page);
    panel->closeBtn.Reset(close->object());
    panel->reviveCoinButton.Reset(MakeButton("ReviveCoin", page));
    panel->reviveAdsButton.Reset(MakeButton("ReviveAds", page));
    lm->AddPoints(3);
    Kill(TypePlayer::Blue);
    // One death must be enough to raise the flag. A failed ASSERT leaves only this helper, so the
    // calling test would carry on with the page not activated.
    ASSERT_TRUE(lm->isShowRevive);
    if (bothDead) Kill(TypePlayer::Red);
    page->SetActive(true);  // the page switcher shows "RewinPage"
  }
  Object* page = nullptr;
  RewinPanel* panel = nullptr;
  Button* close = nullptr;
};

struct CoinCase {
  int coins;
  bool revived;
  int coinsAfter;
};

TEST_F(ReviveTest, CoinReviveNeedsTheFullCost) {
  // The cost is 100: an exact balance ends at 0, 99 is refused and stays whole, and 250 leaves
  // 150.
  for (CoinCase c : {CoinCase{100, true, 0}, CoinCase{99, false, 99}, CoinCase{250, true, 150}}) {
    SCOPED_TRACE(c.coins);
    OpenReviveScreen(false);
    gd->SetCoin(c.coins);
    gd->SetHeart(0);
    panel->OnPressRewin();
    EXPECT_EQ(gd->Coin(), c.coinsAfter);
    EXPECT_EQ(Toasted("Out Of Coin"), !c.revived);
    EXPECT_EQ(panel->isCountDown, !c.revived);
    EXPECT_EQ(gd->Heart(), c.revived ? 1 : 0);
    Run(0.5);
    EXPECT_EQ(blue->isCheckDead, !c.revived);
    if (c.revived) {
      EXPECT_EQ(LevelManager::coinReward(), 150);  // the coins so far are carried
    }
    // Toasts pile up across the loop; without this, the refusal at 99 coins would still be found
    // in the 250 case.
    gameplay::Journal::Current().toasts.clear();
  }
}

TEST_F(ReviveTest, EitherReviveLeavesOneHeartAndBringsBothBackBlueFirst) {
  for (bool byAdvert : {false, true}) {
    SCOPED_TRACE(byAdvert);
    OpenReviveScreen(true);
    ASSERT_TRUE(red->isCheckDead && blue->isCheckDead);
    gd->SetCoin(500);
    gd->SetHeart(0);
    int revives = 0;
    GameTool::EventCallback counter(&revives, "count", [&revives](Component*, const GameTool::EventParam&) { ++revives; });
    GameTool::EventDispatcher::RegisterListener(GameTool::EventID::RevivePlayer, counter);
    if (byAdvert)
      panel->OnPressWatchAds();
    else
      panel->OnPressRewin();
    // Both characters are announced during the press itself, before any frame runs, yet the two
    // revives leave one heart rather than two.
    EXPECT_EQ(revives, 2);
    EXPECT_TRUE(lm->isReviveBlue && lm->isReviveRed);
    EXPECT_EQ(gd->Heart(), 1);
    EXPECT_EQ(e->time().timeScale, 1.f);
    Run(0.5);
    EXPECT_FALSE(red->isCheckDead);
    EXPECT_FALSE(blue->isCheckDead);
    EXPECT_FALSE(lm->isShowRevive);
    EXPECT_EQ(gd->Coin(), byAdvert ? 500 : 400);
    if (byAdvert) {
      EXPECT_EQ(API::Instance()->rewardRequests.back(), RewardPlaceID::Revive);
    }
    // The callback holds a reference to this pass's local counter, so it must be unregistered
    // before the counter goes out of scope.
    GameTool::EventDispatcher::RemoveListener(GameTool::EventID::RevivePlayer, counter);
  }
}

TEST_F(ReviveTest, AnAdvertNotWatchedChangesNothing) {
  OpenReviveScreen(false);
  gd->SetHeart(0);
  API::Instance()->rewardAnswer = false;
  panel->OnPressWatchAds();
  Run(0.5);
  EXPECT_TRUE(blue->isCheckDead);
  EXPECT_TRUE(lm->isShowRevive);
  EXPECT_EQ(gd->Heart(), 0);
  EXPECT_EQ(e->time().timeScale, 0.f);
}

TEST_F(ReviveTest, TheScreenFreezesTheLevelAndHidesGiveUpForThreeRealSeconds) {
  OpenReviveScreen(false);
  EXPECT_EQ(e->time().timeScale, 0.f);
  EXPECT_FALSE(close->object()->activeSelf());
  // Time scale is 0 here, so a delay counted in scaled time would never end; 2.9 and 3.1 seconds
  // straddle the limit.
  Run(2.9);
  EXPECT_FALSE(close->object()->activeSelf());
  Run(0.2);
  EXPECT_TRUE(close->object()->activeSelf());
  close->Press();
  // The level's controller went with its scene; the failed mode is what it carried over.
  EXPECT_TRUE(VictoryPanelValues::isLose());
  EXPECT_EQ(VictoryPanelValues::coinCollectOfLevel(), 0);
  EXPECT_EQ(LastLoad(), "name:Home");
  EXPECT_EQ(gd->CurrentLevel(), 3);
}

TEST_F(ReviveTest, HidingTheScreenClearsTheReviveMark) {
  OpenReviveScreen(false);
  page->SetActive(false);
  EXPECT_FALSE(lm->isShowRevive);
}

TEST_F(ReviveTest, ItemReviveReturnsToItsFirstPositionOnEveryRevive) {
  LoadLevel(3, 3);
  Object* crate = e->scenes().activeScene()->CreateObject("Crate");
  crate->transform().SetLocalPosition(Vec2{4, 2});
  crate->AddComponent<ItemRevive>();
  // These frames let the component record (4, 2) before the crate is moved.
  Run(0.1);
  crate->transform().SetLocalPosition(Vec2{9, -1});
  lm->RespawnPlayer(TypePlayer::Red);
  EXPECT_NEAR(crate->transform().localPosition().x, 4, 1e-4);
  EXPECT_NEAR(crate->transform().localPosition().y, 2, 1e-4);
}

}  // namespace
