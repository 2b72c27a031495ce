// The page prefabs load with their references wired: a click on a prefab's button reaches
// its component.
#include "MetaFixture.h"
#include "meta/gifts/Gifts.h"
#include "meta/lottery/LotteryManager.h"
#include "meta/spin/SpinManager.h"
#include "platform/data/Prefabs.h"

using namespace meta_test;
using engine::Object;

namespace {

// Loads two page prefabs into the test scene, finds a button by its object's name among the page's
// children, presses it and checks the state that the press leaves in the save data or the manager.
// The search takes the first match and gives null when no child has the name.
engine::Button* ButtonNamed(Object* root, const std::string& name) {
  for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true))
    if (b->object()->name() == name) return b;
  return nullptr;
}

TEST_F(MetaTest, PagePrefabsAnswerTheirButtons) {
  Object* gift = engine::Prefabs::Instantiate(*e, "meta/GiftPage", scene());
  ASSERT_NE(gift, nullptr);
  Run(0.05);
  engine::Button* face = ButtonNamed(gift, "Card0Face");
  ASSERT_NE(face, nullptr);
  face->Press();
  // Read after 0.6 s of frames, not straight after the press, so a delayed reaction still counts.
  Run(0.6);
  EXPECT_TRUE(gd->GetOpenGift(0));

  Object* lottery = engine::Prefabs::Instantiate(*e, "meta/LotteryPage", scene());
  ASSERT_NE(lottery, nullptr);
  Run(0.05);
  ButtonNamed(lottery, "Box2Free")->Press();
  Run(0.7);
  EXPECT_TRUE(LotteryManager::Instance()->openedFreeLottery);
  EXPECT_EQ(LotteryManager::Instance()->idCoutOpen, 1);
}

}  // namespace
