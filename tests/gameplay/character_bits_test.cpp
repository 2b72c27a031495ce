// Drag zones, the animation driver's skin, the upright face and the foundation's hooks.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "foundation/ServiceStandIns.h"
#include "gameplay/character/ModifyPlayerRigidbody.h"

using namespace engine;
namespace gameplay_test {
namespace {

// The zone is 2 wide around x = 6, so it reaches from 5 to 7. Blue starts at x = 3 with a drag of
// 2.5 and rolls right through it.
TEST_F(GameplayTest, DragZoneLowersDragInsideAndRestoresItAfterLeaving) {
  LoadLevel(3);
  Settle();
  Object* zone = e->scenes().activeScene()->CreateObject("Zone");
  zone->transform().SetPosition(Vec2{6, 1});
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->SetTrigger(true);
  box->SetSize({2, 4});
  auto* mod = zone->AddComponent<ModifyPlayerRigidbody>();
  mod->waitTime = 0.3f;
  mod->player.Reset(blue->object());
  FirebaseRemote::Instance()->gameRemote.alwayDisabledInertia = false;  // keep the table out of the way
  Key("right", true);
  bool sawInside = false;
  // Ends once blue is past 8.5, or after 120 frames (2 s) if it never gets there.
  for (int i = 0; i < 120 && Pos(blue).x < 8.5f; ++i) {
    Run(1.0 / 60);
    // Looks only at the middle of the zone, half a unit inside each edge, where the lower drag
    // must already be in force.
    if (Pos(blue).x > 5.5f && Pos(blue).x < 6.5f) sawInside = sawInside || blue->rigidBody->drag() <= 1.5f;
  }
  Key("right", false);
  EXPECT_TRUE(sawInside);
  ASSERT_GT(Pos(blue).x, 7.5f);
  // A value that is neither the zone's nor the normal one. Finding 2.5 afterwards proves that the
  // zone wrote it back once its 0.3 s wait was over.
  blue->rigidBody->SetDrag(0.7f);
  Run(0.4);
  EXPECT_FLOAT_EQ(blue->rigidBody->drag(), 2.5f);
}

TEST_F(GameplayTest, AnimationDriverWearsTheSavedSkinAndFollowsTrials) {
  // Saved before the level loads, so the characters are already dressed in it on their first
  // frame. The skin name is the colour's letter followed by the id.
  gd->SetSkinSelectedID(5);
  LoadLevel(3);
  Run(1.0 / 60);
  EXPECT_EQ(red->animationControl->nameSkin, "R5");
  EXPECT_EQ(blue->animationControl->nameSkin, "B5");
  auto* sa = blue->animationControl->skeletonAnimation.get();
  ASSERT_TRUE(sa && sa->valid());
  EXPECT_EQ(sa->skinName(), "B5");
  EXPECT_EQ(sa->GetCurrent(0)->animationName(), "idle");
  gd->SetSkinSelectedID(7);
  // Changing the saved id does not redress a running level by itself in this test; the event is
  // posted to make the driver read it again.
  GameTool::EventDispatcher::PostEvent(GameTool::EventID::TrialSkin);
  Run(1.0 / 60);
  EXPECT_EQ(sa->skinName(), "B7");
  // A hurt makes the controlled character look scared, then idle again after 1 s.
  hm->HurtPlayer(1, TypePlayer::Red);
  // The hurt names Red, but sa belongs to blue, the character under control.
  EXPECT_EQ(sa->GetCurrent(0)->animationName(), "scary_start");
  Run(1.1);
  EXPECT_EQ(sa->GetCurrent(0)->animationName(), "idle");
}

TEST_F(GameplayTest, FaceStaysUprightWhileTheBallRolls) {
  LoadLevel(3);
  Settle();
  Key("right", true);
  Run(1.0);
  Key("right", false);
  EXPECT_GT(std::fabs(blue->transform().rotation()), 30.f);  // the ball turned
  Object* skin = blue->animationControl->skeletonAnimation->object();
  // The skin is a child of the turning ball, so a world rotation near 0 means the ball's turn is
  // cancelled out on the skin.
  EXPECT_NEAR(skin->transform().rotation(), 0.f, 1e-3f);
}

TEST_F(GameplayTest, FoundationHooksSeeTheLevel) {
  LoadLevel(3);
  Settle();
  auto& hooks = GameTool::FoundationServices::Gameplay();
  EXPECT_EQ(GameTool::FoundationServices::GameplayStandIn(), nullptr);
  hooks.SetCanMovePlayer(false);
  EXPECT_FALSE(PlayerController::canMovePlayer());
  hooks.SetCanMovePlayer(true);
  EXPECT_FALSE(hooks.IsDeathSequenceRunning());
  // Five damage against the 3 hearts given by LoadLevel is enough to start the death sequence.
  hm->HurtPlayer(5, TypePlayer::Blue);
  EXPECT_TRUE(hooks.IsDeathSequenceRunning());
  setup->typeMap = TypeMap::Magma;
  EXPECT_EQ(hooks.CurrentTheme(), 2);
  LevelManager::coinReward() = 300;
  hooks.ClearCarriedLevelState();
  EXPECT_EQ(LevelManager::coinReward(), 0);
  GameTool::FoundationServices::ResetToStandIns();
}

}  // namespace
}  // namespace gameplay_test
