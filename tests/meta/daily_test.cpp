// The seven-day calendar on the device clock and the older gift strip.
#include "MetaFixture.h"
#include "gameplay/GameplayServices.h"
#include "meta/daily/DailyRewards.h"
#include "platform/data/KeyValueStore.h"

using namespace meta_test;
using engine::Object;

namespace {

/// Seconds since 1970 of 2027-01-dd hh:00 UTC.
double Jan(int dd, int hh = 10) { return 1798761600.0 + (dd - 1) * 86400.0 + hh * 3600.0; }

// Builds the calendar page by hand and checks when it is due, which claim buttons it offers and
// what a claim changes in the saved record. SetUp wires the buttons and seven tiles while the page
// is inactive. A test then sets the clock with At and the progress through gd, opens the page with
// Open, calls the claim methods directly and reads the results back from gd. The gift strip test
// at the end builds its own step and leaves the page closed.
class DailyTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    page = scene().CreateObject("DailyReward");
    page->SetActive(false);
    daily = page->AddComponent<DailyRewards>();
    auto button = [&](const char* name) {
      return engine::Ref<engine::Button>(scene().CreateObject(name, &page->transform())->AddComponent<engine::Button>());
    };
    daily->btnClaim = button("btnClaim");
    daily->btnClaimX2 = button("btnClaimX2");
    daily->btnClaimSkin = button("btnClaimSkin");
    // idDay counts from 0 and equals the tile's place in listDay, so the first day is listDay[0]
    // and the seventh is listDay[6].
    for (int i = 0; i < 7; ++i) {
      Object* t = scene().CreateObject("Day" + std::to_string(i), &page->transform());
      auto* tile = t->AddComponent<DayOfReward>();
      tile->idDay = i;
      tile->check.Reset(scene().CreateObject("check", &t->transform()));
      tile->light.Reset(scene().CreateObject("light", &t->transform()));
      daily->listDay.emplace_back(tile);
    }
  }
  // The engine time already run is taken off, so that the start value plus running time comes to
  // epoch at this moment. With 5 seconds run, asking for 1000 passes 995.
  void At(double epoch) { engine::services::SetSimulatedWallClock(epoch - e->time().unscaledTime); }
  void Open() {
    page->SetActive(true);
    // 3.1 seconds goes just past the three-second delay of the single claim button.
    Run(3.1);
  }
  /// Claims today's reward (single) and lets the calendar close.
  void ClaimToday() {
    Open();
    daily->Claim();
    Run(1.3);
  }
  bool Shown(const char* b) { return page->transform().Find(b)->object()->activeSelf(); }

  Object* page = nullptr;
  DailyRewards* daily = nullptr;
};

TEST_F(DailyTest, TheFirstShowingWaitsForLevelShowDailyWithDayOneLit) {
  At(Jan(1));
  gd->SetCurrentLevel(remote().gameRemote.levelShowDaily - 1);
  EXPECT_FALSE(DailyRewards::ShouldShow(false));
  gd->SetCurrentLevel(remote().gameRemote.levelShowDaily);
  EXPECT_TRUE(DailyRewards::ShouldShow(false));
  Open();
  EXPECT_EQ(daily->listDay[0]->state(), 0);
  EXPECT_EQ(daily->listDay[1]->state(), 1);
  EXPECT_TRUE(daily->listDay[0]->light->activeSelf());
  EXPECT_EQ(gd->FirstDay(), 1);
}

TEST_F(DailyTest, OneClaimPerCalendarDayAndNoneWhenTheClockGoesBack) {
  gd->SetCurrentLevel(5);
  At(Jan(1));
  ClaimToday();
  EXPECT_EQ(gd->Day(), 1);
  EXPECT_EQ(gd->Coin(), GameDataSave{}.Coin + 1000);
  EXPECT_FALSE(page->activeSelf());
  struct Case {
    double at;
    bool nextLevelPressed, shown;
  };
  // These rows only ask and claim nothing, so the record stays at the claim of 1 January. The two
  // midnight rows differ only in nextLevelPressed, which holds the calendar back even on a new
  // day.
  for (Case c : {Case{Jan(1, 23), false, false}, Case{Jan(2, 0), true, false}, Case{Jan(2, 0), false, true}}) {
    At(c.at);
    EXPECT_EQ(DailyRewards::ShouldShow(c.nextLevelPressed), c.shown) << c.at;
  }
  // 09:00 is about 23 hours after the first claim, so this passes only if calendar days are
  // compared and not a span of 24 hours.
  At(Jan(2, 9));
  ClaimToday();
  EXPECT_EQ(gd->Day(), 2);
  At(Jan(1, 12));  // the clock set back a day
  EXPECT_FALSE(DailyRewards::ShouldShow(false));
  At(Jan(2, 20));
  EXPECT_FALSE(DailyRewards::ShouldShow(false));
}

TEST_F(DailyTest, SkinDaysOfferOnlyTheSkinButton) {
  struct Case {
    int day, skin;
  };
  for (Case c : {Case{1, 21}, Case{4, 24}}) {
    gd->SetDay(c.day);
    // The previous row leaves the page open, so it is closed first to make Open a real switch from
    // inactive to active.
    page->SetActive(false);
    Open();
    EXPECT_TRUE(Shown("btnClaimSkin"));
    EXPECT_FALSE(Shown("btnClaimX2"));
    EXPECT_FALSE(Shown("btnClaim"));
    daily->Claim();
    EXPECT_EQ(gd->SkinSelectedID(), c.skin);
    EXPECT_TRUE(gd->CheckSkinUnlock(c.skin));
    EXPECT_EQ(gd->Day(), c.day + 1);
  }
}

TEST_F(DailyTest, OtherDaysOfferTheDoubledClaimAtOnceAndTheSingleAfterThreeSeconds) {
  gd->SetDay(2);
  page->SetActive(true);
  Run(0.5);
  EXPECT_TRUE(Shown("btnClaimX2"));
  EXPECT_FALSE(Shown("btnClaim"));
  // 0.5 + 2.7 gives 3.2 seconds since the page opened, past the three-second delay.
  Run(2.7);
  EXPECT_TRUE(Shown("btnClaim"));
}

TEST_F(DailyTest, TheSeventhDayDoubledGivesTheSkinOnceTwentyHeartsAndTwentyThousandCoins) {
  gd->SetDay(6);
  gd->SetCoin(0);
  gd->SetHeart(0);
  Open();
  Advert(false);
  daily->ClaimX2();
  EXPECT_EQ(gd->Day(), 6);
  EXPECT_TRUE(page->activeSelf());
  Advert(true);
  daily->ClaimX2();
  // The second call must pay nothing more: the totals below stay at one doubled reward and Day
  // moves from 6 to 7 only once.
  daily->ClaimX2();
  EXPECT_EQ(gd->Heart(), 20);
  EXPECT_EQ(gd->Coin(), 20000);
  EXPECT_EQ(gd->SkinSelectedID(), 11);
  EXPECT_EQ(gd->Day(), 7);
  EXPECT_EQ(gameplay::Journal::Current().toasts.back(), "+ 20 LIVES \n+ 20000 COINS");
  gd->SetCurrentLevel(40);
  At(Jan(20));
  EXPECT_FALSE(DailyRewards::ShouldShow(false));
}

TEST_F(DailyTest, TheGiftStripWaitsADayBetweenSteps) {
  At(Jan(1));
  Object* o = scene().CreateObject("Gift1");
  auto* step = o->AddComponent<DailyGIfts>();
  step->day = 1;
  step->collectBtn.Reset(scene().CreateObject("btn", &o->transform())->AddComponent<engine::Button>());
  gd->SetDay(1);
  engine::KeyValueStore::SetString("timneDaily", "2027-01-01 10:00:00");
  Run(0.1);
  EXPECT_FALSE(step->collectBtn->interactable);
  // One second more than 24 hours after the stored time, so the check does not rest on the exact
  // boundary.
  At(Jan(2, 10) + 1);
  Run(0.1);
  EXPECT_TRUE(step->collectBtn->interactable);
  step->Collect();
  EXPECT_EQ(gd->Day(), 2);
  EXPECT_EQ(engine::KeyValueStore::GetInt("GotoDaily"), 1);
}

}  // namespace
