// The lucky spin: the weighted draw, the stop angles, the free spin's two hours on the
// network clock, and collecting or doubling a prize.
#include <cmath>

#include "MetaFixture.h"
#include "meta/spin/SpinManager.h"
#include "platform/core/Random.h"
#include "gameplay/GameplayServices.h"
#include "services/SmallServices.h"

using namespace meta_test;
using engine::Object;

namespace {

// Checks the wheel in two layers. The draw, the stop angle and the easing are static functions
// tested with injected random numbers and no scene. The fixture then builds a page and a hand-set
// network clock, and its tests follow one path: fill the remote wheel, open the page, start a
// spin, let about 10.7 s pass, collect or double. Opening decides whether the free button or the
// advert button shows, so a changed clock takes effect only after the page is opened again.
TEST(SpinDraw, ChanceValuesOverTwentyThousandSeededDraws) {
  // Tolerance: 2 percentage points, over 10 standard deviations of a 20 000-draw share.
  struct Case {
    std::vector<int> percents;
    std::vector<double> share;
  };
  const Case cases[] = {
      {{50, -1, 100}, {0.51, 0.0, 0.49}},  // r <= 50 of 0..99 is 51 %; the rest goes to sector 2
      {{-1, -1, -1}, {1.0, 0.0, 0.0}},
      {{0, 99}, {0.01, 0.99}},
  };
  for (const Case& c : cases) {
    engine::Random::Seed(20270101);
    const int n = 20000;
    std::vector<int> hits(c.percents.size(), 0);
    // The random source is passed in as a function returning 0 to 99. A sector at -1 can never be
    // hit, as no draw is that low; with {0, 99} only the draw 0 falls to sector 0, one in a
    // hundred. When every sector is at -1, sector 0 is the fallback.
    for (int i = 0; i < n; ++i) ++hits[static_cast<size_t>(SpinManager::ChoosePrize(c.percents, [] { return engine::Random::Range(0, 100); }))];
    for (size_t s = 0; s < hits.size(); ++s) EXPECT_NEAR(hits[s] / double(n), c.share[s], 0.02) << "sector " << s;
    // The 0.02 tolerance would let up to 400 stray hits pass, so a sector switched off is checked
    // for exactly none.
    if (c.percents[1] == -1) {
      EXPECT_EQ(hits[1], 0);
    }
  }
}

TEST(SpinDraw, EachSectorStopsInsideItsBoundaries) {
  SpinManager m;
  struct Case {
    int sector, lo, hi;
  };
  // Returning lo or hi in place of a random number forces the two extreme stop angles, so both
  // ends are tested without chance.
  for (Case c : {Case{0, -17, 16}, Case{3, 91, 123}, Case{9, 307, 340}}) {
    EXPECT_EQ(SpinManager::StopAngle(c.sector, m.sectorsAngles, [](int lo, int) { return lo; }), c.lo);
    EXPECT_EQ(SpinManager::StopAngle(c.sector, m.sectorsAngles, [](int, int hi) { return hi; }), c.hi);
  }
  EXPECT_FLOAT_EQ(SpinManager::Ease(0), 0);
  EXPECT_FLOAT_EQ(SpinManager::Ease(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(SpinManager::Ease(1), 1);
}

class SpinTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    Object* wt = scene().CreateObject("WorldTimeAPI");
    clock = wt->AddComponent<WorldTimeAPI>();
    page = scene().CreateObject("SpinPage");
    // The page stays inactive while its parts are assigned, so the spin component first becomes
    // active in Open with its references set.
    page->SetActive(false);
    spin = page->AddComponent<SpinManager>();
    auto button = [&](const char* name) {
      return engine::Ref<engine::Button>(scene().CreateObject(name, &page->transform())->AddComponent<engine::Button>());
    };
    spin->btnSpin = button("btnSpin");
    spin->btnSpinAds = button("btnSpinAds");
    spin->backButton = button("backButton");
    spin->x2Btn = button("x2Btn");
    spin->nothanksBtn = button("nothanksBtn");
    spin->getSkinBtn = button("getSkinBtn");
    spin->Circle.Reset(scene().CreateObject("Circle", &page->transform()));
    spin->timeObject.Reset(scene().CreateObject("timeObject", &page->transform()));
    spin->RewardPanel.Reset(scene().CreateObject("RewardPanel", &page->transform()));
    Run(0.05);
    // Network time 2027-01-01 10:00:00.
    SetNetworkTime(10, 0);
  }
  // Sets the clock's stored time directly and then passes in a matching reply. Hours and minutes
  // are padded to two digits, so 9 and 0 become T09:00:00.
  void SetNetworkTime(int h, int m) {
    engine::services::MakeCivilTime(2027, 1, 1, h, m, 0, clock->_currentDateTime);
    clock->IsTimeLoaded = true;
    clock->OnReply(true, "{\"datetime\": \"2027-01-01T" + std::string(h < 10 ? "0" : "") + std::to_string(h) + ":" +
                             (m < 10 ? "0" : "") + std::to_string(m) + ":00+00:00\"}", "");
  }
  void Open() {
    // Switched off first, so a page that is already open is enabled anew and works out its buttons
    // again.
    page->SetActive(false);
    page->SetActive(true);
  }
  bool FreeShown() const { return spin->btnSpin->object()->activeSelf() && !spin->btnSpinAds->object()->activeSelf(); }
  /// A wheel whose every sector is `type` with `value`.
  void OneKindWheel(int type, int value) {
    // All ten sectors hold the same prize, so the result does not depend on where the draw lands.
    remote().spin.listTypeSpin = std::vector<int>(10, type);
    remote().spin.listValueSpin = std::vector<int>(10, value);
  }

  WorldTimeAPI* clock = nullptr;
  Object* page = nullptr;
  SpinManager* spin = nullptr;
};

TEST_F(SpinTest, AFreeSpinAtTenComesBackAtTwelve) {
  OneKindWheel(0, 100);
  Open();
  ASSERT_TRUE(FreeShown());
  // The argument is false for the free spin and true for one paid by advert.
  spin->StartSpin(false);
  EXPECT_FALSE(spin->backButton->interactable);
  Run(10.7);
  ASSERT_TRUE(spin->RewardPanel->activeSelf());
  spin->ClickBtnGetReward();
  EXPECT_FALSE(FreeShown());
  EXPECT_EQ(gd->TimeSpin().substr(0, 16), "2027-01-01 10:00");
  struct Case {
    int h, m;
    bool free;
  };
  // The timer restarts when the prize is collected, 11 s after 10:00.
  for (Case c : {Case{11, 59, false}, Case{12, 1, true}, Case{9, 0, false}, Case{12, 30, true}}) {
    SetNetworkTime(c.h, c.m);
    Open();
    EXPECT_EQ(FreeShown(), c.free) << c.h << ":" << c.m;
  }
}

TEST_F(SpinTest, WithoutNetworkTimeTheTwoHoursRunOnlyWhileTheWheelIsOpen) {
  OneKindWheel(0, 100);
  // SetUp has loaded a network time, so the flag is cleared before the page opens.
  clock->IsTimeLoaded = false;
  Open();
  spin->StartSpin(false);
  Run(10.7);
  spin->ClickBtnGetReward();
  EXPECT_FALSE(FreeShown());
  EXPECT_FALSE(spin->timeObject->activeSelf());
  page->SetActive(false);
  Run(7300);  // closed: nothing counts
  Open();
  EXPECT_FALSE(FreeShown());
  // Just over the 7200 s of two hours, all with the page open. Had the closed 7300 s counted, the
  // check before this would have failed.
  Run(7201);
  EXPECT_TRUE(FreeShown());
}

TEST_F(SpinTest, CollectingAndDoublingPrizes) {
  struct Case {
    int type, value;
    bool doubled;
    int coins, hearts;
    const char* toast;
  };
  const Case cases[] = {
      {1, 3, true, 0, 6, "You got 6 lives!"},
      {1, 3, false, 0, 3, "You got 3 lives!"},
      {0, 500, true, 1000, 0, "You got 1000 coins!"},
      {0, 500, false, 500, 0, "You got 500 coins!"},
  };
  for (const Case& c : cases) {
    OneKindWheel(c.type, c.value);
    // The cases share one save, so coins and hearts start from zero each time and the expected
    // values are the prize alone.
    gd->SetCoin(0);
    gd->SetHeart(0);
    Open();
    spin->StartSpin(true);
    Run(10.7);
    if (c.doubled) spin->ClickBtnX2Reward();
    else spin->ClickBtnGetReward();
    EXPECT_EQ(gd->Coin(), c.coins);
    EXPECT_EQ(gd->Heart(), c.hearts);
    EXPECT_EQ(gameplay::Journal::Current().toasts.back(), c.toast);
  }
}

TEST_F(SpinTest, TheWheelStopsInsideThePrizeSectorAndRemembersItsAngle) {
  // Only sector 3 can be drawn: 100 is above every draw and the others are at -1.
  remote().spin.listPercentSpin = std::vector<int>{-1, -1, -1, 100, -1, -1, -1, -1, -1, -1};
  Open();
  spin->StartSpin(true);
  Run(5);
  EXPECT_TRUE(spin->isStarted);
  Run(5.2);
  EXPECT_EQ(spin->index, 3);
  // The wheel turns in the negative direction and makes seven full turns before the stop angle. A
  // rotation of -2628, for example, gives 2628 - 2520 = 108, inside the sector's 91 to 123.
  float a = -spin->Circle->transform().localRotation() - 7 * 360;
  EXPECT_GE(a, 91);
  EXPECT_LE(a, 123);
  // fmod keeps the sign, so -2628 is remembered as -108.
  EXPECT_FLOAT_EQ(gd->StartAngleSpin(), std::fmod(spin->Circle->transform().localRotation(), 360.f));
}

TEST_F(SpinTest, ALockedSkinPrizeIsUnlockedNotWornAndAnOwnedOneGivesCoins) {
  // For prize type 2 the value is a skin id, here skin 12, not an amount.
  OneKindWheel(2, 12);
  remote().spin.skinValueSpin = 700;
  Open();
  spin->StartSpin(true);
  Run(10.7);
  EXPECT_TRUE(spin->getSkinBtn->object()->activeSelf());
  EXPECT_FALSE(spin->x2Btn->object()->activeSelf());
  spin->ClickBtnGetReward();
  EXPECT_TRUE(gd->CheckSkinUnlock(12));
  EXPECT_EQ(gd->SkinSelectedID(), 1);
  gd->SetCoin(0);
  // Skin 12 is owned since the first spin, so the same sector now pays the 700 coins set above.
  spin->StartSpin(true);
  Run(10.7);
  EXPECT_EQ(spin->PrizeText(spin->index), "You got 700 coins insteads!");
  spin->ClickBtnGetReward();
  EXPECT_EQ(gd->Coin(), 700);
}

}  // namespace
