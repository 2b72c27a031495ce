// The lottery: the free box first, rewards by opening order, the promised skin last.
#include "MetaFixture.h"
#include "foundation/GameConfig.h"
#include "meta/lottery/LotteryManager.h"

using namespace meta_test;
using engine::Object;

namespace {

// Checks the lottery from its first free box to the skin promised for the fourth. Make builds a
// manager with its boxes and runs a few frames, after which idSkin holds the promised skin. Tests
// open boxes through OpenClick and run 0.6 seconds so that the reward has been given before they
// look at the record. The unlocked skins must be set before Make, as the promise depends on them.
class LotteryTest : public MetaTest {
 protected:
  LotteryManager* Make(int boxes = 4) {
    Object* o = scene().CreateObject("Lottery");
    auto* lm = o->AddComponent<LotteryManager>();
    for (int i = 0; i < boxes; ++i) {
      Object* b = scene().CreateObject("Box" + std::to_string(i), &o->transform());
      auto* box = b->AddComponent<LotterySlotController>();
      box->openButtonFree.Reset(scene().CreateObject("free", &b->transform())->AddComponent<engine::Button>());
      box->openButtonAds.Reset(scene().CreateObject("ads", &b->transform())->AddComponent<engine::Button>());
      lm->lotterySlotControllers.emplace_back(box);
    }
    Run(0.05);
    return lm;
  }
  LotterySlotController* Box(LotteryManager* lm, int i) { return lm->lotterySlotControllers[static_cast<size_t>(i)].get(); }
};

TEST_F(LotteryTest, FourBoxesAlwaysEndWithThePromisedSkinWornAndUnlocked) {
  for (int seed = 1; seed <= 12; ++seed) {
    engine::Random::Seed(seed);
    // Each round starts from the same two skins, since the round before unlocked its promised one.
    gd->Data.listSkinUnlocked = {0, 1};
    gd->SetSkinSelectedID(1);
    LotteryManager* lm = Make();
    int promised = lm->idSkin;
    ASSERT_GE(promised, 0);
    // The boxes are opened out of order to show that the skin belongs to the fourth opening and
    // not to a certain box.
    const int order[4] = {2, 0, 3, 1};
    for (int i : order) {
      Box(lm, i)->OpenClick(false);
      Run(0.6);
    }
    EXPECT_EQ(lm->idCoutOpen, 4);
    EXPECT_EQ(gd->SkinSelectedID(), promised) << "seed " << seed;
    EXPECT_TRUE(gd->CheckSkinUnlock(promised));
    Object::Destroy(lm->object());
    // One frame lets the old manager go before the next round makes another.
    Run(0.02);
  }
}

TEST_F(LotteryTest, TheFreeBoxIsTheFirstOpenedWithTheFirstRowsReward) {
  LotteryManager* lm = Make();
  gd->SetCoin(0);
  gd->SetHeart(0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Box(lm, i)->openButtonFree->object()->activeSelf());
  Box(lm, 3)->OpenClick(false);
  Run(0.6);
  EXPECT_TRUE(lm->openedFreeLottery);
  auto* b = Box(lm, 3);
  // The kind of reward is drawn at random, so either is accepted, but the amount must be that of
  // the first row.
  EXPECT_TRUE((b->typeItemLottery == TypeItemLottery::COIN && gd->Coin() == 800) ||
              (b->typeItemLottery == TypeItemLottery::HEART && gd->Heart() == 1));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Box(lm, i)->openButtonFree->object()->activeSelf());
    EXPECT_TRUE(Box(lm, i)->openButtonAds->object()->activeSelf());
  }
  EXPECT_FALSE(b->openButtonAds->object()->activeSelf());
  // A second "free" click now asks for an advert; one not watched opens nothing.
  Advert(false);
  Box(lm, 0)->OpenClick(false);
  Run(0.6);
  EXPECT_FALSE(Box(lm, 0)->opened);
  // The count must stay at 1, or the refused advert would use up a step and bring the skin closer.
  EXPECT_EQ(lm->idCoutOpen, 1);
}

TEST_F(LotteryTest, RewardsGrowWithTheOpeningOrder) {
  using P = std::pair<TypeItemLottery, int>;
  struct Case {
    int order;
    bool hearts;
    P want;
  };
  // The order counts from 0. Coins grow as 800 + 200 * order and hearts as order + 1, so order 2
  // gives 1200 or 3. Order 3 is the skin, with 0 as its amount.
  for (Case c : {Case{0, false, {TypeItemLottery::COIN, 800}}, Case{0, true, {TypeItemLottery::HEART, 1}},
                 Case{1, false, {TypeItemLottery::COIN, 1000}}, Case{1, true, {TypeItemLottery::HEART, 2}},
                 Case{2, false, {TypeItemLottery::COIN, 1200}}, Case{2, true, {TypeItemLottery::HEART, 3}},
                 Case{3, true, {TypeItemLottery::SKIN, 0}}})
    EXPECT_EQ(LotterySlotController::RewardFor(c.order, c.hearts), c.want) << c.order;
}

TEST_F(LotteryTest, WithOneLockedGiftSkinThatSkinIsPromised) {
  // With 19 the only gift skin left locked, the random choice has a single outcome whatever the
  // seed.
  for (int id : GameConfig::idSkinGift)
    if (id != 19) gd->UnlockSkin(id);
  EXPECT_EQ(Make()->idSkin, 19);
}

TEST(LotteryDue, EverySixthLevel) {
  // Level 0 divides by six without remainder but must not count as due.
  for (auto [level, due] : {std::pair{5, false}, {6, true}, {12, true}, {13, false}, {0, false}})
    EXPECT_EQ(LotteryManager::IsDue(level), due) << level;
}

}  // namespace
