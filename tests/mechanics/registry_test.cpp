// Every mechanism class is a component a level file names, with its fields by name.
#include "MechanicsFixture.h"
#include "mechanics/buttons/PhysicsButton.h"
#include "mechanics/buttons/PushButtons.h"
#include "mechanics/movers/MovingObject.h"
#include "mechanics/movers/TimedMachines.h"
#include "mechanics/props/SoundObjects.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/laser/LaserBeam.h"

#include <filesystem>

namespace mech_test {
namespace {

// Level files find a mechanism by its type string, so a class can compile and still be unusable if
// its registration is lost or renamed. The strings must match letter for letter, odd spellings
// included. A new mechanism type belongs in this list too.
TEST_F(MechanicsTest, EveryMechanismTypeIsRegistered) {
  // The check inside the loop does not stop the test, so one run names all the missing types.
  for (const char* n :
       {// buttons, levers and switches
        "ItemButtonBase", "ItemButtonPressMove", "ItemButtonPressRotate", "ItemButtonLazer", "PushButton01",
        "PushButton02", "PushButton03", "PushButton04", "PushButton05", "PushButton06", "PushButton07",
        "PushButton08", "PushButtonUp", "NutBamLenScript", "ButtonRotate", "ItemToggleBase", "ItemToogleMove",
        "PlatformWithLever", "PlatformMoveBase", "PhysicsButton", "ButtonColor",
        // moving platforms and mechanisms
        "MovingObject", "MoveListPoint", "NewMovingPlatform", "MovingPlatform", "AutoMoveRotation", "AutoMovePlatform",
        "MoveObj", "MovingAuto", "MovePlatform1", "MoveCoc", "MoveForSecon", "MoveRotate", "CheckMove", "ChainMove",
        "Rotate_Object", "IteamLac", "FlipLeftRight", "GoXoay", "RotateByAngle", "Move2Platform", "Move2Platform1",
        "CheckRotation", "SetParent", "DisableCollision", "GetTransform", "ResetObjectsPositionL2",
        // physics props and sound objects
        "RopeElevator", "FixedWheelController", "BoxMoving", "TruggleRootRotate", "RotateTruckle", "Bridge",
        "FallWithEffect", "PlatformFallDown", "BreakHingeJoint", "Iteam18", "Bounce", "phanLuc", "AudioSaw",
        "PlayAudioVisible", "PanAudio", "SoundFadeDistance", "MetalTouchGround", "StoneFallAudio", "DamageSounds",
        "Shake52",
        // engine and helpers
        "LaserBeam", "StartEvent"})
    EXPECT_TRUE(ComponentRegistry::Has(n)) << n;
}

// Takes one scene from JSON to running mechanisms. The first half checks that values, lists,
// curves, references and event calls reach the fields; the second lets the scene run and checks
// that the calls written in the text take effect.
TEST_F(MechanicsTest, MechanismsLoadFromSceneTextAndLevelEventsCallByName) {
  // An "@Name" value refers to an object of the scene. Gate mentions Flag before Flag is listed,
  // so the order of the objects must not matter. A call's method string may carry an argument, as
  // in "SetActive(false)".
  const char* text = R"json({"objects": [
    {"name": "Gate", "position": [30, 6], "components": [
       {"type": "MovingObject", "target": [0, 3, 0], "travelTime": 0.5, "loop": false, "startOnCreate": true,
        "travelCurve": [[0, 0], [1, 1]], "interactionWithLine": 0,
        "onCompleteMove": [{"target": "@Flag", "method": "SetActive(false)"}]}]},
    {"name": "Flag", "position": [30, 10]},
    {"name": "Plat", "position": [40, 10]},
    {"name": "Starter", "components": [
       {"type": "StartEvent", "onStart": [{"target": "@Gate", "method": "Init"}, {"target": "@Flag", "method": "Fly"}]}]},
    {"name": "Hit", "position": [20, 3], "components": [
       {"type": "BoxCollider2D", "size": [2, 1]},
       {"type": "PhysicsButton", "buttonMovement": "@Gate", "minImpactForce": 4, "effectedTags": ["Box"],
        "onPush": [{"target": "@Gate", "method": "Move"}]}]},
    {"name": "Crusher", "components": [
       {"type": "MovePlatform1", "platform": "@Plat", "StartPoint": "@Plat", "EndPoint": "@Flag", "timeMove": 2,
        "downWaitingDelay": 1, "topWaitingDelay": 1, "delayStart": 100, "efect": null, "isCanPlayAudio": true}]},
    {"name": "Button", "components": [
       {"type": "PushButton03", "Frame00": "a", "Frame01": "b", "Frame02": "c", "Frame03": "d", "Frame04": "e",
        "platform": "@Plat", "StartPoint": "@Plat", "EndPoint": "@Flag", "moveSpeed": 4, "isMetal": true,
        "loopCount": 1, "audioName": "x"}]},
    {"name": "Saw", "components": [{"type": "AudioSource", "clip": "SpikesUp", "playOnAwake": false},
       {"type": "AudioSaw", "checkStop": true},
       {"type": "SoundFadeDistance", "playerRange": 12, "maxVolume": 0.5, "fadeLeft": 1, "fadeRight": -1},
       {"type": "Rotate_Object", "ItemGraphics": "@Saw", "RotateSpeed": 200, "hasSound": true}]}
  ]})json";
  // Loading problems are collected here. The test stops on failure, since the lines below use the
  // found objects without checking them.
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadSceneText(*scene, "mechanics-test", text, errors)) << (errors.empty() ? "" : errors[0]);
  auto* gate = scene->Find("Gate")->GetComponent<MovingObject>();
  EXPECT_FLOAT_EQ(gate->travelTime, 0.5f);
  EXPECT_EQ(gate->target, (Vec3{0, 3, 0}));
  // The single entry of the JSON list must have become one stored call; what it does is seen only
  // after the run.
  EXPECT_EQ(gate->onCompleteMove.calls.size(), 1u);
  auto* pb = scene->Find("Hit")->GetComponent<PhysicsButton>();
  EXPECT_EQ(pb->effectedTags, std::vector<std::string>{"Box"});
  // The text names just the object Gate, yet the field must end up pointing at the MovingObject on
  // it.
  EXPECT_EQ(pb->buttonMovement.get(), gate);
  auto* b3 = scene->Find("Button")->GetComponent<PushButton03>();
  // The text writes isMetal directly on the button, but the value lives in the nested sound
  // member, so the registration has to reach into it.
  EXPECT_TRUE(b3->sound.isMetal);
  EXPECT_EQ(b3->Frame04, "e");
  EXPECT_FLOAT_EQ(scene->Find("Crusher")->GetComponent<MovePlatform1>()->timeMove, 2);
  EXPECT_FLOAT_EQ(scene->Find("Saw")->GetComponent<SoundFadeDistance>()->playerRange, 12);

  // Empties the log so that the search below finds only lines written while the scene runs, not
  // ones left from loading.
  Log::Clear();
  Run(1.0);  // the start event runs Init; the forward run ends and hides the flag
  // This depends on the whole chain: the start event calls Init on Gate, startOnCreate sets the
  // run going, it ends after 0.5 s, and its completion event switches Flag off.
  EXPECT_FALSE(scene->Find("Flag")->activeSelf());
  // Gate starts at y 6 and its target is an offset of 3, so it ends at 9.
  EXPECT_FLOAT_EQ(gate->transform().position().y, 9);
  // Starter's second call asks Flag for a method "Fly" that it does not have. That must leave a
  // message in the log and not stop the scene; the wording searched for is part of what this test
  // fixes.
  bool logged = false;
  for (auto& l : Log::Lines()) logged = logged || l.text.find("has no method 'Fly'") != std::string::npos;
  EXPECT_TRUE(logged);
}

// The key "angel" is a deliberate misspelling of the field angle. If it were ignored, the plank
// would swing with a default value and nobody would notice the slip in the level file.
TEST_F(MechanicsTest, AnUnknownMechanismFieldIsALoadErrorNamingObjectAndField) {
  const char* text = R"({"objects": [{"name": "Swing", "components": [{"type": "IteamLac", "angel": 20}]}]})";
  std::vector<std::string> errors;
  LoadSceneText(*scene, "bad-level", text, errors);
  // Stops here when the list is empty, because the next lines read its first entry.
  ASSERT_FALSE(errors.empty());
  // The message must name both the object and the wrong key, so that a level author can find the
  // place in a large file.
  EXPECT_NE(errors[0].find("Swing"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("angel"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace mech_test

namespace mech_test {
namespace {

// The art test scene places every mechanism prefab; loaded into a level it must build
// without errors and its mechanisms must run: the box holds its button and the gate rises,
// the beam stops on the pillar, the loaded cabin sinks.
TEST_F(MechanicsTest, EveryMechanismPrefabLoadsAndRunsInTheArtTestScene) {
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadSceneFile(*scene, "scenes/MechanismsTest.json", errors)) << (errors.empty() ? "" : errors[0]);
  // Looks for the prefab files themselves, apart from the scene, so a missing file is reported by
  // its own name.
  for (const char* prefab : {"PressureButton", "ButtonGate", "LaserGate", "ToggleLever", "LeverLift", "MovingPlatform",
                             "SwingPlank", "Elevator", "CollapsingBridge", "Spring", "AirLift", "ImpactButton",
                             "RollingLog", "WoodBox"})
    EXPECT_TRUE(std::filesystem::exists(AssetPath(std::string("prefabs/level/") + prefab + ".json"))) << prefab;
  Object* leaf = scene->Find("ButtonGate")->transform().Find("GateLeaf")->object();
  // Starting heights are read before the run, so the checks measure movement and do not depend on
  // where the scene places things.
  float leafY = leaf->transform().position().y;
  Object* cabin = e->Find("Elevator/HangLeft/CabinLeft");
  ASSERT_TRUE(cabin);
  float cabinY = cabin->transform().position().y;
  // All the mechanisms share this one run of 2.5 s, so each has to show its effect within that
  // time.
  Run(2.5);
  EXPECT_GT(leaf->transform().position().y, leafY + 4);
  auto* beam = e->Find("LaserGate/LaserEmitter/LaserBeam")->GetComponent<LaserBeam>();
  // Without a hit there is no object to ask for a name, so the test stops here first.
  ASSERT_TRUE(beam->lastHit());
  EXPECT_EQ(beam->lastHit().gameObject()->name(), "Pillar");
  EXPECT_LT(cabin->transform().position().y, cabinY - 0.45f);  // down to the ground, 0.6 below
  // The right cabin must have risen as far as the left one sank: 0.6 down means 0.6 up. Both sides
  // are measured from the left cabin's starting height, so the two cabins have to start level in
  // the scene.
  EXPECT_NEAR(e->Find("Elevator/HangRight/CabinRight")->transform().position().y - cabinY, cabinY - cabin->transform().position().y, 1e-3);
}

}  // namespace
}  // namespace mech_test
