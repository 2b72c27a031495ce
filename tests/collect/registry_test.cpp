/*
 * Checks that level objects can be built from scene text: one JSON scene is loaded into the
 * fixture's scene, then the components it names are looked up by object name and compared with the
 * values written there. That text is the shared input of these lookups, so a changed name or value
 * in it needs a matching change below. At the end a second exit door is added in code, and a step
 * is run to see which of the two stays.
 */
#include "CollectFixture.h"
#include "gameplay/camera/CanvasFollowDevice.h"
#include "gameplay/pickups/CoinPickup.h"
#include "gameplay/pickups/GroupCoin.h"
#include "mechanics/doors/Key.h"
#include "mechanics/doors/OpenDoor.h"
#include "mechanics/doors/gatCan.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"

namespace collect_test {
namespace {

TEST_F(CollectTest, LevelObjectsLoadFromSceneTextByTheirFieldNames) {
  // EXPECT rather than ASSERT lets one run report every unregistered name, each printed with its
  // failure.
  for (const char* n : {"CameraController", "CinematicsTrigger", "DisableCameraRoom", "Background_Parallax",
                        "BackgroundScroll", "CameraManager", "CanvasFollowDevice", "CoinPickup", "GroupCoin",
                        "DesBonusEffActiveStep", "CoinEffect", "AddCoin", "AddItem", "ScoreManager", "CheckPoint", "Key",
                        "OpenDoor", "Door", "gatCan"})
    EXPECT_TRUE(ComponentRegistry::Has(n)) << n;

  const char* text = R"({"objects": [
    {"name": "KeyBlue", "position": [4, 0], "components": [
       {"type": "BoxCollider2D", "isTrigger": true},
       {"type": "SpriteRenderer"},
       {"type": "Key", "typeKey": 1, "spriteHeart": "@KeyBlue", "boxTrigger": "@KeyBlue"}]},
    {"name": "Exit", "components": [
       {"type": "OpenDoor", "redHeart": "@Exit/R", "blueHeart": "@Exit/B", "fullHeart": "@Exit/F",
        "zoomZone": null, "influenceZone": null}],
     "children": [
       {"name": "R", "components": [{"type": "SpriteRenderer"}]},
       {"name": "B", "components": [{"type": "SpriteRenderer"}]},
       {"name": "F", "components": [{"type": "SpriteRenderer"}]}]},
    {"name": "Gate", "rotation": 10, "components": [
       {"type": "gatCan", "Rope": "@Gate", "time": 3, "swichAutoMove": false, "isFirstMoveUp": true,
        "vinesMove": false, "audioName": "VinesMove", "doubleTime": true, "useAudioSource": false}]},
    {"name": "Coins", "components": [{"type": "GroupCoin", "isAutoSetReward": false, "typeReward": 1}],
     "children": [
       {"name": "Coin", "components": [{"type": "CircleCollider2D", "isTrigger": true},
                                        {"type": "CoinPickup", "numberOfCoins": 2}]}]},
    {"name": "Flag", "tag": "Checkpoints", "components": [{"type": "CheckPoint", "flag": null}]},
    {"name": "Fit", "components": [{"type": "Canvas"},
       {"type": "CanvasFollowDevice", "changeCamSize": true,
        "Resolutions": [{"Name": "A", "Aspect": 1.5, "CamSize": 6, "Scaler": 1},
                        {"Name": "B", "Aspect": 2.0, "CamSize": 5, "PerspectiveSize": 50, "Scaler": 0}]}]}
  ]})";
  std::vector<std::string> errors;
  // A failed load must stop the test, as the lookups below dereference what Find returns. The list
  // may be empty even then, hence the check before errors[0].
  ASSERT_TRUE(LoadSceneText(*scene, "collect-test", text, errors)) << (errors.empty() ? "" : errors[0]);
  auto* key = scene->Find("KeyBlue")->GetComponent<Key>();
  // The text gives typeKey as the number 1, which must arrive as Blue.
  EXPECT_EQ(key->typeKey, TypePlayer::Blue);
  EXPECT_TRUE(key->boxTrigger);
  auto* door = scene->Find("Exit")->GetComponent<OpenDoor>();
  ASSERT_TRUE(door->redHeart);
  EXPECT_EQ(door->redHeart->color.a, 0);  // the marks start transparent
  auto* gate = scene->Find("Gate")->GetComponent<gatCan>();
  // The text has no "speed" key: the 3 is written under "time", so key and member names differ
  // here.
  EXPECT_EQ(gate->speed, 3);
  EXPECT_TRUE(gate->doubleTime);
  EXPECT_EQ(gate->audioName, "VinesMove");
  EXPECT_TRUE(gate->LeverTiltedUp());
  auto* coin = scene->Find("Coin")->GetComponent<CoinPickup>();
  EXPECT_EQ(coin->numberOfCoins, 2);
  // Unlike the key's boxTrigger, this reference is not written in the text; the coin's object just
  // carries a CircleCollider2D.
  EXPECT_TRUE(coin->circleTrigger);
  auto* group = scene->Find("Coins")->GetComponent<GroupCoin>();
  EXPECT_EQ(group->typeReward, TypeReward::Magnet);
  auto* fit = scene->Find("Fit")->GetComponent<CanvasFollowDevice>();
  // Guards the indexing below.
  ASSERT_EQ(fit->Resolutions.size(), 2u);
  EXPECT_FLOAT_EQ(fit->Resolutions[1].PerspectiveSize, 50);
  // Record A leaves PerspectiveSize out, so it keeps the default of 60, while B's 50 is read from
  // the text.
  EXPECT_FLOAT_EQ(fit->Resolutions[0].PerspectiveSize, 60);
  // A second exit door in the same level removes itself.
  Object* second = Make("SecondExit", {0, 0});
  second->AddComponent<OpenDoor>();
  Step(1);
  EXPECT_EQ(second->GetComponent<OpenDoor>(), nullptr);
  EXPECT_EQ(OpenDoor::Instance(), door);
}

}  // namespace
}  // namespace collect_test
