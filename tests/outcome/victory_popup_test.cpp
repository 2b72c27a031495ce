// The victory popup's amounts, needle zones and coin show; the chapter bar and the notes.
#include "foundation/GameConfiguration.h"
#include "outcome/ItemLevel.h"
#include "outcome/OutcomeFixture.h"
#include "outcome/TextData.h"
#include "outcome/VictoryPopup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// Checks the victory popup's reward sums and needle zones, the chapter progress bar, and the
// number abbreviations. Popup tests start with Open, which sets the score on a loaded level, wires
// the needle, buttons and texts, and activates the page last. A test then either places the needle
// itself or lets time pass, and reads the granted coins only after about three seconds of frames,
// when the home scene has been requested too. The bar tests need a live GameConfiguration, because
// the length of the level list comes from it.
class VictoryPopupTest : public outcome_test::OutcomeTest {
 protected:
  void Open(int score) {
    LoadLevel(4, 3);
    lm->score = score;
    Object* root = Page("VictoryPanel");
    root->AddComponent<RectTransform>();
    popup = root->AddComponent<VictoryPopup>();
    // Six limits bound five zones, each 160 units wide, which is why five zone texts are created
    // below.
    popup->listLimitPosXSlotSlider = {-400, -240, -80, 80, 240, 400};
    Object* needle = e->scenes().activeScene()->CreateObject("Needle", &root->transform());
    popup->arrowRect.Reset(needle->AddComponent<RectTransform>());
    popup->rewardCoinButton.Reset(MakeButton("Reward", root));
    popup->noThanksButton.Reset(MakeButton("NoThanks", root));
    popup->valueRewardCoinText.Reset(e->scenes().activeScene()->CreateObject("RewardText", &root->transform())->AddComponent<Text>());
    for (int i = 0; i < 5; ++i)
      popup->listTextSlotSlider.emplace_back(
          e->scenes().activeScene()->CreateObject("Zone" + std::to_string(i), &root->transform())->AddComponent<Text>());
    root->SetActive(true);
  }
  /// Puts the needle at x and lets one frame read the zone.
  void NeedleAt(float x) {
    // The sweep has to stop first, or the frame run below would carry the needle away from x
    // before its zone is read.
    popup->StopSlider();
    popup->arrowRect->SetAnchoredPosition({x, 0});
    Run(1.f / 60);
  }
  VictoryPopup* popup = nullptr;
};

TEST_F(VictoryPopupTest, ZonesIncludeTheirLowerLimit) {
  Open(300);
  // A limit belongs to the zone on its right: -240.01 is still zone 0 while -240 is zone 1, and
  // 79.9 is zone 2 while 80 is zone 3. The multipliers run 2, 3, 5, 3, 2 from left to right.
  struct Case { float x; int zone; int mult; } cases[] = {
      {-400, 0, 2}, {-240.01f, 0, 2}, {-240, 1, 3}, {-80, 2, 5}, {79.9f, 2, 5}, {80, 3, 3}, {240, 4, 2}, {399, 4, 2}};
  for (auto c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(popup->ZoneAt(c.x), c.zone);
    NeedleAt(c.x);
    EXPECT_EQ(popup->indexSlotSlider, c.zone);
    EXPECT_EQ(popup->valueXCoin, c.mult);
  }
  EXPECT_EQ(popup->ZoneAt(400), -1);  // past the last limit: the values stay
  NeedleAt(400);
  // The case at 399 left a multiplier of 2, and a needle outside the zones must not overwrite it.
  EXPECT_EQ(popup->valueXCoin, 2);
}

TEST_F(VictoryPopupTest, ScoreFortyShowsAHundredAndTheAdvertAtTimesFiveGrantsFiveHundred) {
  gd->SetCoin(10);
  Open(40);
  // A score of 40 is raised to 100, whereas the 350 in the next test is paid unchanged.
  EXPECT_EQ(popup->valueCoin, 100);
  // Zero lies between -80 and 80, the times-five zone, so the button offers 5 x 100 = 500.
  NeedleAt(0);
  EXPECT_EQ(popup->valueRewardCoinText->text, "Claim 500");
  float counted = -1;
  GameTool::EventCallback cb(&counted, "c", [&counted](Component*, const GameTool::EventParam& p) { counted = p.AsFloat(); });
  GameTool::EventDispatcher::RegisterListener(GameTool::EventID::AddCoins, cb);
  popup->RewardCoinButtonClick();
  EXPECT_EQ(API::Instance()->rewardRequests.back(), RewardPlaceID::GetRewardCoinVictory);
  EXPECT_TRUE(popup->isGetReward);
  Run(3.0);
  // The event carries the new balance, 10 + 500 = 510, and not just the amount added.
  EXPECT_FLOAT_EQ(counted, 510);
  EXPECT_EQ(gd->Coin(), 510);
  EXPECT_EQ(LastLoad(), "name:Home");
  GameTool::EventDispatcher::RemoveListener(GameTool::EventID::AddCoins, cb);
}

TEST_F(VictoryPopupTest, NoThanksComesAfterThreeSecondsAndGrantsThePlainAmount) {
  gd->SetCoin(0);
  Open(350);
  EXPECT_FALSE(popup->noThanksButton->object()->activeSelf());
  Run(2.9);
  EXPECT_FALSE(popup->noThanksButton->object()->activeSelf());
  Run(0.2);
  ASSERT_TRUE(popup->noThanksButton->object()->activeSelf());
  popup->noThanksButton->Press();
  Run(3.0);
  // The plain amount is paid whatever zone the needle is in, so 350 is not multiplied.
  EXPECT_EQ(gd->Coin(), 350);
  EXPECT_EQ(LastLoad(), "name:Home");
}

TEST_F(VictoryPopupTest, AnAdvertNotWatchedResumesTheNeedleAndGrantsNothing) {
  gd->SetCoin(0);
  Open(200);
  API::Instance()->rewardAnswer = false;
  popup->RewardCoinButtonClick();
  // Taken after the refused advert, so any later change of position shows that the sweep is
  // running again.
  float x0 = popup->arrowRect->anchoredPosition().x;
  Run(0.5);
  EXPECT_NE(popup->arrowRect->anchoredPosition().x, x0);
  EXPECT_FALSE(popup->isGetReward);
  EXPECT_EQ(gd->Coin(), 0);
  // Opening the level may itself be on record as a load, so only a return to Home is ruled out.
  EXPECT_TRUE(Loads().empty() || LastLoad() != "name:Home");
}

class ChapterBarTest : public outcome_test::OutcomeTest {
 protected:
  void SetUp() override {
    OutcomeTest::SetUp();
    Object* cfg = e->scenes().activeScene()->CreateObject("Config");
    config = cfg->AddComponent<GameConfiguration>();
    DontDestroyOnLoad(cfg);
  }
  GameConfiguration* config = nullptr;
};

TEST_F(ChapterBarTest, CurrentLevelSixteenShowsTheSecondChapterWithTwoIconsMarked) {
  // The chapter figures below assume this length, so a different list stops the test here.
  ASSERT_EQ(GameConfiguration::TotalLevel(), 75);
  gd->SetCurrentLevel(16);
  Object* bar = Page("Bar");
  auto* pm = bar->AddComponent<LevelProgressManager>();
  for (int j = 0; j < 15; ++j) {
    Object* o = e->scenes().activeScene()->CreateObject("Item" + std::to_string(j), &bar->transform());
    auto* item = o->AddComponent<ItemLevel>();
    Object* icon = e->scenes().activeScene()->CreateObject("I", &o->transform());
    icon->AddComponent<RectTransform>();
    item->icon.Reset(icon->AddComponent<Image>());
    item->background.Reset(e->scenes().activeScene()->CreateObject("B", &o->transform())->AddComponent<Image>());
    pm->itemLevel.emplace_back(item);
  }
  bar->SetActive(true);
  // CurrentLevel 16 falls in the chapter starting at 15, at position 16 - 15 = 1, so icons 0 and 1
  // are marked and icon 2 is not.
  EXPECT_EQ(pm->chapterStart(), 15);
  EXPECT_EQ(pm->positionInChapter(), 1);
  EXPECT_EQ(pm->markedIcons(), 2);
  EXPECT_EQ(pm->itemLevel[1]->background->sprite, "pages/node_done");
  EXPECT_NE(pm->itemLevel[2]->background->sprite, "pages/node_done");
  // Entry 29 (level 30) is the chapter's boss: the special size.
  EXPECT_EQ(pm->itemLevel[14]->icon->GetComponent<RectTransform>()->size().x, pm->specialSize.x);
}

TEST_F(ChapterBarTest, AWinThatEndsTheListLeavesCurrentLevelOnePastTheLastLevel) {
  // Winning the last-but-one level leaves the last level to play; winning the last level
  // leaves CurrentLevel one past it. The bar never sends the player back to a level 0.
  for (int level : {74, 75, 76}) {
    SCOPED_TRACE(level);
    gd->SetCurrentLevel(level);
    Object* bar = Page("Bar");
    bar->AddComponent<LevelProgressManager>();
    bar->SetActive(true);
    Run(0.1);
    EXPECT_EQ(gd->CurrentLevel(), level);
    // The highest level reached must follow as well, even to 76, and not be capped at the 75 in
    // the list.
    EXPECT_EQ(gd->maxReachedLevel(), level);
    Object::Destroy(bar);
    Run(0.02);
  }
}

TEST(NumberFormats, AbbreviateToKmbAndToPlus) {
  // Numbers stay whole below one million. Above that one decimal is kept and the rest cut, not
  // rounded: 1990000 gives 1.9m. Negative values are shortened by their size.
  struct { long long n; const char* want; } abbreviations[] = {
      {999999, "999999"}, {1000000, "1.0m"}, {1990000, "1.9m"}, {1234567, "1.2m"}, {2000000000, "2.0b"}, {0, "0"}, {-1500000, "-1.5m"}};
  for (auto c : abbreviations) EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.n), c.want) << c.n;
  struct { int n; const char* want; } plus[] = {{99, "99"}, {100, "99+"}, {0, "0"}, {250, "99+"}};
  for (auto c : plus) EXPECT_EQ(TextData1::ToPlus(c.n), c.want) << c.n;
  // This format uses capitals, keeps up to two decimals and drops trailing zeros. The third input
  // is stored in a float as 2249999872, so 2.25B also needs rounding and not cutting.
  struct { float n; const char* want; } kmb[] = {{999999, "999999"}, {1500000, "1.5M"}, {2250000000.f, "2.25B"}, {12, "12"}};
  for (auto c : kmb) EXPECT_EQ(TextData1::ToKMB(c.n), c.want) << c.n;
}

}  // namespace
