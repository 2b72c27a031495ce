// The rescue cage in a level built in code, and the two home offers.
#include <algorithm>

#include "MetaFixture.h"
#include "gameplay/GameplayFixture.h"
#include "meta/rescue/Cages.h"
#include "meta/rescue/HomeSkinOffers.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace gameplay_test;
using engine::Object;

namespace {

// Builds a cage in code inside the gameplay test level, feeds hero colliders straight into its
// trigger handler, and reads the outcome from the cage's flags, the sound journal and the save
// data. The remote rescue lists and the two collect flags on the level manager decide what a
// contact does, so tests set them before the contact. The last test covers the other end of the
// path: the home offer picks up the skin id that an opened cage leaves in the save.
int Count(const std::vector<std::string>& v, const std::string& s) { return static_cast<int>(std::count(v.begin(), v.end(), s)); }

class CageTest : public GameplayTest {
 protected:
  Cages* MakeCage(TypeMap map = TypeMap::Jungle) {
    // Set before the cage component exists, so the map type is in place however early the cage
    // reads it.
    setup->typeMap = map;
    Object* o = e->scenes().activeScene()->CreateObject("Cage");
    o->transform().SetPosition(engine::Vec2{20, 2});
    auto* trigger = o->AddComponent<engine::BoxCollider2D>();
    trigger->SetSize({4, 4});
    trigger->SetTrigger(true);
    auto* cage = o->AddComponent<Cages>();
    cage->collider2D.Reset(trigger);
    cage->redSprite.Reset(e->scenes().activeScene()->CreateObject("LockRed", &o->transform())->AddComponent<engine::SpriteRenderer>());
    cage->blueSprite.Reset(e->scenes().activeScene()->CreateObject("LockBlue", &o->transform())->AddComponent<engine::SpriteRenderer>());
    cage->hepl.Reset(e->scenes().activeScene()->CreateObject("Help", &o->transform()));
    // The collider, both lock sprites and the help object are assigned before the first frames
    // run, so the cage starts with its references complete.
    Run(0.05);
    return cage;
  }
  /// The rescue lists in force (after the service layer took its built-in values).
  void SetRescue(std::vector<int> skins, std::vector<int> levels) {
    // Writing the lists before this frame would let the service layer's own values replace them.
    Run(1.0 / 60);
    FirebaseRemote::Instance()->skin.Rescue = skins;
    FirebaseRemote::Instance()->skin.LevelRescue = levels;
  }
  engine::Collider2D* ColliderOf(PlayerController* p) { return p->object()->GetComponent<engine::Collider2D>(); }
};

TEST_F(CageTest, TheCageTakesItsSkinFromTheRescueListByLevel) {
  SetRescue({11, 14, 16}, {3, 5, 5});
  struct Case {
    int level, skin;
  };
  // Level 5 stands twice in the level list and the later entry wins, so it gives skin 16 and not
  // 14. Level 4 is not listed and gets 11, the first skin of the list.
  for (Case c : {Case{3, 11}, Case{5, 16}, Case{4, 11}}) {
    LoadLevel(c.level);
    EXPECT_EQ(MakeCage()->skinId, c.skin) << "level " << c.level;
  }
}

TEST_F(CageTest, AHeroWithoutItsKeyOpensNothing) {
  LoadLevel(3);
  Cages* cage = MakeCage();
  // Neither collect flag has been raised here; the other cage tests raise both before making the
  // same two calls.
  cage->OnTriggerEnter2D(ColliderOf(red));
  cage->OnTriggerEnter2D(ColliderOf(blue));
  EXPECT_FALSE(cage->isRedUnlocked || cage->isBlueUnlocked || cage->isOpend);
}

TEST_F(CageTest, BothHeroesTogetherBreakTheCageOnceAndWinTheLevel) {
  SetRescue({11}, {3});
  LoadLevel(3);
  Cages* cage = MakeCage();
  lm->isCollectRedHeart = lm->isCollectBlueHeart = true;
  auto& j = gameplay::Journal::Current();
  // Sounds from loading the level are dropped, so the counts below cover the contacts alone.
  j.sounds.clear();
  cage->OnTriggerEnter2D(ColliderOf(red));
  cage->OnTriggerEnter2D(ColliderOf(blue));
  // The second round touches a cage that is already open. It must add nothing: the counts stay at
  // two unlocks, one break and one smile.
  cage->OnTriggerEnter2D(ColliderOf(red));
  cage->OnTriggerEnter2D(ColliderOf(blue));
  EXPECT_TRUE(cage->isOpend);
  EXPECT_EQ(Count(j.sounds, "unlock"), 2);
  EXPECT_EQ(Count(j.sounds, "destroyCage"), 1);
  EXPECT_EQ(Count(j.sounds, "rescueSmile"), 1);
  EXPECT_EQ(cage->redSprite->sprite, cage->red);
  EXPECT_EQ(cage->blueSprite->sprite, cage->blue);
  EXPECT_FALSE(cage->hepl->activeSelf());
  // The throw speed is read before any frame runs, because physics would change the velocity at
  // once.
  EXPECT_NEAR(blue->rigidBody->velocity().y, Cages::kThrowSpeed, 1e-3);
  EXPECT_EQ(gd->RescueSkinID(), 11);
  Run(3.0);
  EXPECT_EQ(gd->CurrentLevel(), 4);
}

TEST_F(CageTest, AnUnlockedRescueSkinGivesNoHomeOffer) {
  SetRescue({11}, {3});
  gd->UnlockSkin(11);
  LoadLevel(3);
  Cages* cage = MakeCage();
  lm->isCollectRedHeart = lm->isCollectBlueHeart = true;
  cage->OnTriggerEnter2D(ColliderOf(blue));
  cage->OnTriggerEnter2D(ColliderOf(red));
  EXPECT_TRUE(cage->isOpend);
  // -1 is the value of a fresh save and means that no rescued skin is waiting. The cage still
  // opens and the level is still won, here with blue arriving first.
  EXPECT_EQ(gd->RescueSkinID(), -1);
  Run(3.0);
  EXPECT_EQ(gd->CurrentLevel(), 4);
}

TEST_F(CageTest, TheFactoryCageSoundsMetal) {
  struct Case {
    TypeMap map;
    const char* sound;
  };
  for (Case c : {Case{TypeMap::Jungle, "destroyCage"}, Case{TypeMap::Factory, "destroyCageMetal"},
                 Case{TypeMap::Magma, "destroyCageMetal"}, Case{TypeMap::Ice, "destroyCage"}}) {
    // An opened cage does not sound again, so each map gets a freshly loaded level and a new cage.
    LoadLevel(3);
    Cages* cage = MakeCage(c.map);
    lm->isCollectRedHeart = lm->isCollectBlueHeart = true;
    auto& j = gameplay::Journal::Current();
    j.sounds.clear();
    cage->OnTriggerEnter2D(ColliderOf(blue));
    cage->OnTriggerEnter2D(ColliderOf(red));
    EXPECT_EQ(Count(j.sounds, c.sound), 1) << static_cast<int>(c.map);
  }
}

TEST_F(CageTest, TheHomeOfferUnlocksTheRescuedSkinByAdvertAndKeepsTheWaitingValue) {
  // The waiting skin is stored before the offer is created, because the offer copies it into
  // curentSkin as it starts.
  gd->SetRescueSkinID(11);
  Object* o = e->scenes().activeScene()->CreateObject("NewSkinCages");
  auto* offer = o->AddComponent<NewSkinCages>();
  Run(0.05);
  EXPECT_EQ(offer->curentSkin, 11);
  API::Instance()->rewardAnswer = false;
  offer->UnlockSkinAds();
  EXPECT_FALSE(gd->CheckSkinUnlock(11));
  EXPECT_TRUE(o->activeSelf());
  // The same offer is tried again: a refused advert leaves it open and usable.
  API::Instance()->rewardAnswer = true;
  offer->UnlockSkinAds();
  EXPECT_TRUE(gd->CheckSkinUnlock(11));
  EXPECT_EQ(gd->SkinSelectedID(), 11);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(gd->RescueSkinID(), 11);
}

}  // namespace
