// The home scene's victory panel: its three modes, the background by level, the double
// button, the lottery and review triggers, next and skip at the end of the list.
#include "foundation/GameConfiguration.h"
#include "outcome/OutcomeFixture.h"
#include "outcome/OutcomeSession.h"
#include "outcome/VictoryPanel.h"
#include "platform/ui/Graphic.h"

using namespace engine;

namespace {

// Builds a victory panel by hand with placeholder objects, activates it, and checks which groups
// and buttons it turns on. The mode flags and the level's coin amount are static, so tests set
// them before activation and they outlive any one panel. Loops that rebuild the panel destroy the
// old page and run a short frame between cases. Delayed buttons are checked by running the engine
// to just before and just after the moment they are due.
class VictoryPanelTest : public outcome_test::OutcomeTest {
 protected:
  void SetUp() override {
    OutcomeTest::SetUp();
    Object* cfg = e->scenes().activeScene()->CreateObject("Config");
    cfg->AddComponent<GameConfiguration>();
    // The configuration has to survive scene changes, because pressing next or skip loads a level
    // in the middle of a test.
    DontDestroyOnLoad(cfg);
    gd->SetDay(1);
    gd->SetFirstDay(400);  // no daily reward due
  }
  Object* Group(const std::string& n) {
    Object* o = e->scenes().activeScene()->CreateObject(n, root ? &root->transform() : nullptr);
    // Each part starts hidden, so one that is later visible was turned on by the panel and not by
    // this setup.
    o->SetActive(false);
    return o;
  }
  void Build(bool withLottery = false) {
    root = Page("VictoryPanelRoot");
    panel = root->AddComponent<VictoryPanel>();
    // Pairs each object name with the address of the panel reference it fills, so a new panel part
    // needs one more entry here.
    for (auto [name, ref] : std::initializer_list<std::pair<const char*, Ref<Object>*>>{
             {"Completed", &panel->objectCompleted}, {"Failed", &panel->objectFailed}, {"HomeGroup", &panel->objectHome},
             {"Title", &panel->titleLevel}, {"PlayHome", &panel->playHomeBtn}, {"Next", &panel->objBtnPlay},
             {"Double", &panel->doubleRewardBtn}, {"NoThanks", &panel->noThanksBtn}, {"Skip", &panel->btnSkipLevel},
             {"Restart", &panel->btnRestartLevel}})
      ref->Reset(Group(name));
    // The reference stays empty unless asked for, so the other tests also run the panel with no
    // lottery wired.
    if (withLottery) panel->lottery.Reset(Group("Lottery"));
    panel->BG.Reset(Group("BG")->AddComponent<Image>());
    // Four sprites, one for each index from 0 to 3 that BackgroundIndex is expected to return.
    panel->listBG = {"bg0", "bg1", "bg2", "bg3"};
  }
  // An empty reference counts as hidden, so a part that was not built can be queried without a
  // crash.
  bool Shown(const Ref<Object>& o) { return o && o->activeSelf(); }
  Object* root = nullptr;
  VictoryPanel* panel = nullptr;
};

TEST(VictoryPanelBackground, FollowsCurrentLevel) {
  // A new background starts at 17, 32 and 47, fifteen levels apart, and the pairs test both sides
  // of each step. The last one then holds: 75 still gives 3, although another step of fifteen
  // would have come at 62.
  struct { int level, bg; } cases[] = {{1, 0}, {16, 0}, {17, 1}, {31, 1}, {32, 2}, {46, 2}, {47, 3}, {75, 3}};
  for (auto c : cases) EXPECT_EQ(VictoryPanel::BackgroundIndex(c.level), c.bg) << c.level;
}

TEST_F(VictoryPanelTest, TheThreeModes) {
  struct Case { bool home, lose; const char* shown; } cases[] = {{true, false, "home"}, {false, true, "failed"}, {false, false, "completed"}};
  for (auto c : cases) {
    SCOPED_TRACE(c.shown);
    gd->SetCurrentLevel(17);
    VictoryPanel::isHome() = c.home;
    VictoryPanel::isLose() = c.lose;
    VictoryPanel::coinCollectOfLevel() = 250;
    Build();
    root->SetActive(true);
    EXPECT_EQ(Shown(panel->objectHome), c.home);
    EXPECT_EQ(Shown(panel->playHomeBtn), c.home);
    EXPECT_EQ(Shown(panel->objectFailed), c.lose);
    EXPECT_EQ(Shown(panel->objectCompleted), !c.home && !c.lose);
    EXPECT_EQ(panel->BG->sprite, "bg1");
    if (c.lose) {
      EXPECT_TRUE(Shown(panel->btnSkipLevel));
      EXPECT_FALSE(Shown(panel->btnRestartLevel));
      // Skip is offered at once after a loss, while restart appears only after a wait that must be
      // over by 3.1 seconds.
      Run(3.1);
      EXPECT_TRUE(Shown(panel->btnRestartLevel));
    }
    Object::Destroy(root);
    root = nullptr;
    Run(0.02);
  }
}

TEST_F(VictoryPanelTest, DoubleButtonFromThreeHundredCoinsAndNoThanksFourSecondsLater) {
  for (int coins : {299, 300}) {
    for (bool watched : {false, true}) {
      // Packs both loop variables into one trace number: 2991 means 299 coins with the advert
      // watched, 3000 means 300 coins without it.
      SCOPED_TRACE(coins * 10 + watched);
      VictoryPanel::isHome() = VictoryPanel::isLose() = false;
      VictoryPanel::coinCollectOfLevel() = coins;
      gd->SetCurrentLevel(7);
      Build();
      root->SetActive(true);
      panel->ActiveButton(true);
      EXPECT_EQ(Shown(panel->doubleRewardBtn), coins >= 300);
      EXPECT_EQ(Shown(panel->objBtnPlay), coins < 300);
      // The flag is set after the buttons are already up, so the no-thanks button stays hidden
      // only if the flag is read when the delay ends, not when it starts.
      if (watched) panel->isClickDoubleAds = true;
      Run(3.9);
      EXPECT_FALSE(Shown(panel->noThanksBtn));
      Run(0.2);
      EXPECT_EQ(Shown(panel->noThanksBtn), coins >= 300 && !watched);
      Object::Destroy(root);
      root = nullptr;
      Run(0.02);
    }
  }
}

TEST_F(VictoryPanelTest, DoublingAddsTheLevelCoinsOnceByAdvert) {
  gd->SetCoin(1000);
  VictoryPanel::isHome() = VictoryPanel::isLose() = false;
  VictoryPanel::coinCollectOfLevel() = 400;
  gd->SetCurrentLevel(7);
  Build();
  root->SetActive(true);
  panel->DoubleRewardClick();
  EXPECT_EQ(API::Instance()->rewardRequests.back(), RewardPlaceID::x2CoinHome);
  // 1000 held plus the level's 400 gives 1400; the second press, whose advert is not completed,
  // must leave that balance alone.
  EXPECT_EQ(gd->Coin(), 1400);
  EXPECT_TRUE(panel->isClickDoubleAds);
  API::Instance()->rewardAnswer = false;
  panel->DoubleRewardClick();
  EXPECT_EQ(gd->Coin(), 1400);
}

TEST_F(VictoryPanelTest, LotteryOnEverySixthLevelFirstAndTheReviewPromptOnEveryTenth) {
  // 12 divides by six only, 20 by ten only, 30 by both and 7 by neither, so each trigger is seen
  // alone, together and absent.
  struct { int level; bool lottery; bool review; } cases[] = {{12, true, false}, {20, false, true}, {30, true, true}, {7, false, false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.level);
    OutcomeSession::Current().reviewRequests = 0;
    VictoryPanel::isHome() = VictoryPanel::isLose() = false;
    gd->SetCurrentLevel(c.level);
    Build(true);
    root->SetActive(true);
    EXPECT_EQ(Shown(panel->objectCompleted), !c.lottery);
    Run(0.6);
    EXPECT_EQ(Shown(panel->lottery), c.lottery);
    if (c.lottery) {
      // While a lottery is due the completed group is held back, and this call is what reveals it.
      // The review count is read after that, so level 30 must end with exactly one request.
      panel->ShowWinElement();  // the lottery's close
      EXPECT_TRUE(Shown(panel->objectCompleted));
      Run(0.6);
    }
    EXPECT_EQ(OutcomeSession::Current().reviewRequests, c.review ? 1 : 0);
    Object::Destroy(root);
    root = nullptr;
    Run(0.02);
  }
}

TEST_F(VictoryPanelTest, NextAndSkipAtTheEndOfTheBuiltLevels) {
  VictoryPanel::isHome() = VictoryPanel::isLose() = false;
  Build();
  root->SetActive(true);
  // Built level: loads it; past the built levels or the list: "Coming Soon!" and home mode.
  gd->SetCurrentLevel(4);
  panel->PlayButtonClick();
  EXPECT_EQ(LastLoad(), "name:LEVEL_4");
  Build();  // the load replaced the scene
  root->SetActive(true);
  // Level 7 is inside the list but has no scene to load, while 76 is one past the last level; both
  // must end the same way.
  for (int level : {7, 76}) {
    gd->SetCurrentLevel(level);
    Loads();
    size_t before = Loads().size();
    panel->PlayButtonClick();
    EXPECT_EQ(Loads().size(), before);
    EXPECT_TRUE(Toasted("Coming Soon!"));
    EXPECT_TRUE(VictoryPanel::isHome());
    EXPECT_TRUE(Shown(panel->objectHome));
  }
  // Skip: level n loads n + 1 and keeps it; on the last level "COMMING SOON" with no advert.
  gd->SetCurrentLevel(3);
  panel->SkipLevelButtonClick();
  EXPECT_EQ(gd->CurrentLevel(), 4);
  EXPECT_EQ(LastLoad(), "name:LEVEL_4");
  EXPECT_EQ(API::Instance()->rewardRequests.back(), RewardPlaceID::SkipLevelHome);
  Build();
  root->SetActive(true);
  gd->SetCurrentLevel(75);
  size_t ads = API::Instance()->rewardRequests.size();
  panel->SkipLevelButtonClick();
  // This message is spelled differently from the one Next shows, so a toast left from the loop
  // above cannot satisfy the check.
  EXPECT_TRUE(Toasted("COMMING SOON"));
  EXPECT_EQ(API::Instance()->rewardRequests.size(), ads);
  EXPECT_EQ(gd->CurrentLevel(), 75);
}

}  // namespace
