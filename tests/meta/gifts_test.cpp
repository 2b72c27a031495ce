// Gift cards and their shared advert count, the star gift, and the in-level heart and magnet
// pick-ups.
#include "MetaFixture.h"
#include "gameplay/GameplayFixture.h"
#include "meta/gifts/Gifts.h"
#include "platform/data/KeyValueStore.h"
#include "platform/physics/Collider2D.h"

using engine::Object;

namespace {

// Checks the rewards that are collected outside the calendar, in two groups. The gift card tests
// build cards with MakeCard, click them through their public methods and compare buttons and
// labels with the saved record, where the advert count shared by the cards is kept. The star gift
// is checked on the same fixture. The pick-up tests load a level, put a trigger object in it with
// Place and call OnTriggerEnter2D themselves with a player's collider, then run frames so that the
// reward can arrive.
class GiftCardTest : public meta_test::MetaTest {
 protected:
  OpenGift* MakeCard(int id) {
    Object* o = scene().CreateObject("Card" + std::to_string(id));
    // The card stays inactive until its id and references are set, because it draws itself from
    // them once it is switched on below.
    o->SetActive(false);
    auto* card = o->AddComponent<OpenGift>();
    card->id = id;
    auto button = [&](const char* name) {
      return engine::Ref<engine::Button>(scene().CreateObject(name, &o->transform())->AddComponent<engine::Button>());
    };
    card->watchAdsButton = button("watchAdsButton");
    card->getSkins = button("getSkins");
    card->isUnlockSkin.Reset(scene().CreateObject("isUnlockSkin", &o->transform()));
    card->outLine.Reset(scene().CreateObject("outLine", &o->transform()));
    card->sliderBar.Reset(scene().CreateObject("sliderBar", &o->transform()));
    card->adsCountTxt.Reset(scene().CreateObject("adsCountTxt", &o->transform())->AddComponent<engine::Text>());
    o->SetActive(true);
    return card;
  }
  static bool On(engine::Ref<engine::Button>& b) { return b->object()->activeSelf(); }
};

TEST_F(GiftCardTest, CardZeroNeedsEightAdvertsAndTakingTheSkinResetsTheSharedCount) {
  OpenGift* card = MakeCard(0);
  OpenGift* other = MakeCard(1);
  card->OpenClick();
  other->OpenClick();
  // Opening a card takes some frames; the opened state is asserted before adverts are counted,
  // since a face-down card shows no buttons.
  Run(0.5);
  ASSERT_TRUE(gd->GetOpenGift(0));
  // Seven adverts leave card 0 one short of its eight, which checks the last step before the
  // buttons change over.
  for (int i = 0; i < 7; ++i) card->WatchAdsClick();
  EXPECT_TRUE(On(card->watchAdsButton));
  EXPECT_FALSE(On(card->getSkins));
  EXPECT_EQ(card->adsCountTxt->text, "7/8");
  EXPECT_EQ(other->adsCountTxt->text, "7/10");  // one shared count, redrawn on UpdateGiftValue
  card->WatchAdsClick();
  EXPECT_FALSE(On(card->watchAdsButton));
  EXPECT_TRUE(On(card->getSkins));
  EXPECT_TRUE(card->outLine->activeSelf());
  // Taking the skin sets the shared count back to 0, so the other card falls from 8/10 to 0/10
  // although nobody clicked it.
  card->GetSkinClick();
  EXPECT_EQ(gd->AdsCountGift(), 0);
  EXPECT_TRUE(gd->CheckSkinUnlock(2));
  EXPECT_EQ(gd->SkinSelectedID(), 2);
  EXPECT_TRUE(card->isUnlockSkin->activeSelf());
  EXPECT_FALSE(On(card->getSkins) || On(card->watchAdsButton));
  EXPECT_EQ(other->adsCountTxt->text, "0/10");
}

TEST_F(GiftCardTest, ACardWhoseSkinWasUnlockedElsewhereShowsOnlyTheOwnedLabel) {
  gd->UnlockSkin(4);  // card 2's skin
  // The card is marked as opened before it is made, so it comes up face up and the missing buttons
  // are due to the owned skin alone.
  gd->SetOpenGift(2);
  OpenGift* card = MakeCard(2);
  EXPECT_TRUE(card->isUnlockSkin->activeSelf());
  EXPECT_FALSE(On(card->watchAdsButton));
  EXPECT_FALSE(On(card->getSkins));
  EXPECT_FALSE(card->sliderBar->activeSelf());
  // Opening the same card again must not add a second entry to the saved list.
  gd->SetOpenGift(2);
  EXPECT_EQ(gd->Data.listOpenGift, (std::vector<int>{2}));
}

TEST_F(GiftCardTest, AFaceDownCardShowsNoButtonsAndAnUnwatchedAdvertCountsNothing) {
  OpenGift* card = MakeCard(3);
  EXPECT_FALSE(On(card->watchAdsButton) || On(card->getSkins));
  Advert(false);
  // The method is called directly, since the button is hidden on a face-down card.
  card->WatchAdsClick();
  EXPECT_EQ(gd->AdsCountGift(), 0);
}

TEST_F(GiftCardTest, TheStarGiftPaysItsCoinsAndHearts) {
  auto* star = scene().CreateObject("GiftStar")->AddComponent<GiftStar>();
  star->coin = 500;
  star->live = 2;
  gd->SetCoin(0);
  gd->SetHeart(1);
  star->CollectGift();
  EXPECT_EQ(gd->Coin(), 500);
  EXPECT_EQ(gd->Heart(), 3);
  EXPECT_EQ(gameplay::Journal::Current().toasts.back(), "You Got 500 Gold, 2 Lives");
}

using gameplay_test::GameplayTest;

class PickupTest : public GameplayTest {
 protected:
  // Puts a trigger circle of radius 0.5 at the given point and adds the pick-up component last,
  // when position and collider are already there. The object belongs to the active scene, so a
  // level must be loaded first.
  template <class T>
  T* Place(engine::Vec2 at) {
    Object* o = e->scenes().activeScene()->CreateObject("Pickup");
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(0.5f);
    c->SetTrigger(true);
    return o->AddComponent<T>();
  }
  engine::Collider2D* ColliderOf(PlayerController* p) { return p->object()->GetComponent<engine::Collider2D>(); }
};

TEST_F(PickupTest, TheFreeHeartIsGivenOnceInTheFirstFiveLevels) {
  struct Case {
    int level;
    bool takenBefore, shown;
  };
  // The taken mark hides the heart in levels 3 and 5 but no longer in level 6, so the last two
  // rows sit on either side of the limit. The mark is kept under the key GetFreeMagnet, although
  // it is the heart that sets it.
  for (Case c : {Case{1, false, true}, Case{3, true, false}, Case{5, true, false}, Case{6, true, true}}) {
    engine::KeyValueStore::SetInt("GetFreeMagnet", c.takenBefore ? 1 : 0);
    LoadLevel(c.level);
    auto* heart = Place<LivesCollect>({5, 1});
    heart->efxParticle.clear();
    Run(0.05);
    EXPECT_EQ(heart->object()->activeSelf(), c.shown) << "level " << c.level;
  }
  engine::KeyValueStore::SetInt("GetFreeMagnet", 0);
  // The second argument is the number of hearts to start with: 2 here, and the free one makes 3.
  LoadLevel(2, 2);
  auto* heart = Place<LivesCollect>({5, 1});
  heart->efxParticle.clear();
  Run(0.05);
  heart->OnTriggerEnter2D(ColliderOf(red));
  Run(2);
  EXPECT_EQ(gd->Heart(), 3);
  EXPECT_EQ(engine::KeyValueStore::GetInt("GetFreeMagnet"), 1);
}

TEST_F(PickupTest, AdvertHeartsRestoreTheGameSpeedWhateverTheAnswer) {
  LoadLevel(2, 1);
  auto* heart = Place<LivesCollect>({5, 1});
  heart->type = 2;
  heart->efxParticle.clear();
  Run(0.05);
  API::Instance()->rewardAnswer = false;
  heart->OnTriggerEnter2D(ColliderOf(blue));
  // Read straight after the call with no frame in between, so the speed must already be back to 1
  // when the refused advert returns.
  EXPECT_FLOAT_EQ(e->time().timeScale, 1);
  Run(1);
  EXPECT_EQ(gd->Heart(), 1);
  API::Instance()->rewardAnswer = true;
  // The same pick-up is touched again: a refusal must not use it up.
  heart->OnTriggerEnter2D(ColliderOf(blue));
  Run(2);
  EXPECT_EQ(gd->Heart(), 1 + FirebaseRemote::Instance()->gameRemote.heartReward);
}

TEST_F(PickupTest, TheMagnetFliesToRedsDisplayThenSwitchesOnBothMagnets) {
  LoadLevel(2);
  for (PlayerController* p : {red, blue}) {
    // Each player gets its own magnet and display, both switched off, so that the checks at the
    // end can only pass if the pick-up turned them on.
    p->magnet.Reset(e->scenes().activeScene()->CreateObject(p->object()->name() + "Magnet", &p->transform()));
    p->magnetUI.Reset(e->scenes().activeScene()->CreateObject(p->object()->name() + "MagnetUI", &p->transform()));
    p->magnet->SetActive(false);
    p->magnetUI->SetActive(false);
  }
  auto* magnet = Place<MagnetAd>({0, 6});
  magnet->efxParticle.clear();
  Run(0.05);
  magnet->OnTriggerEnter2D(ColliderOf(red));
  Run(1.0 / 60);
  // The first distance is taken one frame into the flight and the second two frames later. Both
  // are measured to the display's position at that moment, as it hangs on the player and may move
  // with it.
  const float start = engine::Vec2::Distance(magnet->transform().position().xy(), red->magnetUI->transform().position().xy());
  Run(2.0 / 60);
  const float later = engine::Vec2::Distance(magnet->transform().position().xy(), red->magnetUI->transform().position().xy());
  EXPECT_LT(later, start);
  EXPECT_LT(magnet->transform().localScale().x, 1.f);
  // Blue's magnet must still be off during the flight, which shows that the effect waits for the
  // arrival and not for the touch.
  EXPECT_FALSE(blue->magnet->activeSelf());
  Run(1.0);
  EXPECT_TRUE(red->magnet->activeSelf() && red->magnetUI->activeSelf());
  EXPECT_TRUE(blue->magnet->activeSelf() && blue->magnetUI->activeSelf());
}

}  // namespace
