// Grouped buttons and their drivers, the push buttons, levers and the impact button.
#include "MechanicsFixture.h"
#include "gameplay/level/SetupLevel.h"
#include "mechanics/buttons/ItemButtonBase.h"
#include "mechanics/buttons/Levers.h"
#include "mechanics/buttons/PhysicsButton.h"
#include "mechanics/buttons/PushButtons.h"
#include "mechanics/movers/MovingObject.h"
#include "platform/anim/FrameAnimator.h"
#include "platform/camera/CameraCinematics.h"
#include "platform/laser/LaserBeam.h"
#include "platform/render/SpriteRenderer.h"

namespace mech_test {
namespace {

// The smallest controller a button can drive: one looping state and the integer parameter "press",
// which the tests read back to see what the button wrote.
FrameController PressController() {
  FrameController c;
  c.name = "press";
  c.defaultState = "up";
  FrameState up;
  up.name = "up";
  up.length = 1;
  up.loop = true;
  c.states.push_back(up);
  c.parameters["press"] = FrameController::ParamType::Int;
  return c;
}

class GroupedButtonTest : public MechanicsTest {
 protected:
  // Makes a 2 x 1 trigger with one animator. Called between Build() and Done(), so the animator
  // and the sound delay are in place before construction ends.
  ItemButtonBase* MakeButton(const std::string& name, Vec2 pos) {
    Object* o = Trigger(name, pos, {2, 1});
    auto* b = o->AddComponent<ItemButtonBase>();
    auto* anim = Make(name + "Anim", pos)->AddComponent<FrameAnimator>();
    anim->SetController(PressController());
    b->ListbtnAnimator.emplace_back(anim);
    b->delayAudioForCinematics = 0.5f;
    return b;
  }
  // Gives 1 while the button is down and -1 after a release. It reads the first animator, so the
  // button needs at least one.
  static int Press(ItemButtonBase* b) { return b->ListbtnAnimator[0]->GetInteger("press"); }
};

// A press sounds at once and again 0.5 s later, while a release has just the delayed sound, so the
// count goes 1, 2, 3. The second body adds to countObjPress without a press sound of its own.
TEST_F(GroupedButtonTest, TwoPressersHoldItUntilTheSecondLeavesThenTheDelayedSoundPlays) {
  Build();
  ItemButtonBase* b = MakeButton("Button", {20, 5});
  Object* a = Body("A", "Player", {30, 5});
  Object* c = Body("B", "Rocks", {32, 5});
  Done();
  Put(a, {20, 5});
  Step(2);
  EXPECT_TRUE(b->isPress);
  EXPECT_EQ(Sounds("woodButton"), 1);
  // The trigger reaches 1 unit to each side of x = 20, so 0.3 off centre is still well inside it.
  Put(c, {20.3f, 5});
  Step(2);
  EXPECT_EQ(b->countObjPress, 2);
  Run(0.6);
  EXPECT_EQ(Sounds("woodButton"), 2);  // the delayed one
  Put(a, {30, 5});
  Step(2);
  EXPECT_TRUE(b->isPress);  // the rock still stands on it
  EXPECT_EQ(b->countObjPress, 1);
  Put(c, {32, 5});
  Step(2);
  EXPECT_FALSE(b->isPress);
  EXPECT_EQ(Press(b), -1);
  EXPECT_EQ(Sounds("woodButton"), 2);  // no immediate sound on release
  Run(0.5);
  EXPECT_EQ(Sounds("woodButton"), 3);
}

TEST_F(GroupedButtonTest, AGroupGoesDownTogetherAndABoxKeepsItDown) {
  Build();
  ItemButtonBase* b1 = MakeButton("Button1", {16, 5});
  ItemButtonBase* b2 = MakeButton("Button2", {24, 5});
  Object* gate = Make("Gate", {20, 8});
  Object* low = Make("GateLow", {20, 8});
  Object* high = Make("GateHigh", {20, 12});
  auto* driver = Make("Driver", {20, 0})->AddComponent<ItemButtonPressMove>();
  driver->buttonBases = {Ref<ItemButtonBase>(b1), Ref<ItemButtonBase>(b2)};
  driver->objMove.Reset(gate);
  driver->startPos.Reset(low);
  driver->endPos.Reset(high);
  driver->speed = 2;
  Object* ch = Body("Ch", "Player", {30, 5});
  Object* box = Body("Crate", "Box", {34, 5});
  Done();

  Put(ch, {16, 5});
  Step(2);
  EXPECT_TRUE(b1->isPress);
  EXPECT_TRUE(b2->isPress);  // pressed by its group
  // The count covers bodies on the button itself, so a button pulled down by its group is pressed
  // with a count of 0.
  EXPECT_EQ(b2->countObjPress, 0);
  EXPECT_EQ(Press(b1), 1);
  EXPECT_EQ(Press(b2), 1);
  EXPECT_EQ(Sounds("woodPlatformUp"), 1);
  Run(1);
  // At speed 2 the gate climbs from 8 to about 10 in one second; the tolerance takes in the two
  // steps run before it.
  EXPECT_NEAR(Pos(gate).y, 10, 0.1);

  // The box goes on before the character steps off, so the group is never without a presser in
  // between.
  Put(box, {24, 5});
  Step(2);
  Put(ch, {30, 5});
  Step(2);
  EXPECT_TRUE(b1->isPress);  // the box on the second button vetoes the release
  EXPECT_TRUE(b2->isPress);
  Run(1.2);
  // By now the gate has had about 2.3 s, enough for 4.6 units, but it stops exactly at the end
  // mark, 4 units up.
  EXPECT_FLOAT_EQ(Pos(gate).y, 12);

  Put(box, {34, 5});
  Step(2);
  EXPECT_FALSE(b1->isPress);
  EXPECT_FALSE(b2->isPress);
  EXPECT_EQ(Press(b1), -1);
  EXPECT_EQ(Press(b2), -1);
  EXPECT_EQ(Sounds("woodPlatformDown"), 1);
  Run(2.2);
  EXPECT_FLOAT_EQ(Pos(gate).y, 8);
}

TEST_F(GroupedButtonTest, TheCinematicPlaysOnceAFifthOfASecondAndMoreAfterTheFirstPress) {
  Build();
  ItemButtonBase* b = MakeButton("Button", {20, 5});
  auto* cin = Make("Cinematic", {0, 0})->AddComponent<CameraCinematics>();
  cin->points.push_back({});
  cin->points.back().position = {20, 5};
  cin->points.back().holdDuration = 0.1f;
  b->cinematic.Reset(cin);
  Object* ch = Body("Ch", "Player", {30, 5});
  Done();
  int plays = 0;
  double when = -1;
  cin->onCinematicStarted = [&] {
    ++plays;
    when = Now();
  };
  Put(ch, {20, 5});
  Step(1);
  double pressed = Now();
  Step(1);
  ASSERT_TRUE(b->isPress);
  Run(0.4);
  EXPECT_EQ(plays, 1);
  // The press time is taken after the first step, and contact may register a step either way; 0.05
  // s allows for two and a half steps of 0.02 s.
  EXPECT_NEAR(when - pressed, ItemButtonBase::kCinematicDelay, 0.05);
  // Each half second is longer than the cinematic's delay, so a second showing would have started,
  // and been counted, within the loop.
  for (int i = 0; i < 2; ++i) {
    Put(ch, {30, 5});
    Run(0.5);
    Put(ch, {20, 5});
    Run(0.5);
  }
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(b->isCameraView);
}

struct MapCase {
  TypeMap map;
  const char* button;
  const char* up;
};

class MaterialSoundTest : public GroupedButtonTest, public ::testing::WithParamInterface<MapCase> {};

// The button's own sound and the driver's platform sound both follow the level's map type. The
// driver gets no object to move, as the sounds are all that is checked.
TEST_P(MaterialSoundTest, ButtonsSoundOfMetalOnFactoryAndMagmaAndOfWoodElsewhere) {
  SetupLevel::Find()->typeMap = GetParam().map;
  Build();
  ItemButtonBase* b = MakeButton("Button", {20, 5});
  auto* driver = Make("Driver", {20, 0})->AddComponent<ItemButtonPressMove>();
  driver->buttonBases = {Ref<ItemButtonBase>(b)};
  Object* ch = Body("Ch", "Box", {30, 5});
  Done();
  Put(ch, {20, 5});
  Step(2);
  EXPECT_EQ(Sounds(GetParam().button), 1);
  EXPECT_EQ(Sounds(GetParam().up), 1);
}
INSTANTIATE_TEST_SUITE_P(Maps, MaterialSoundTest,
                         ::testing::Values(MapCase{TypeMap::Jungle, "woodButton", "woodPlatformUp"},
                                           MapCase{TypeMap::Factory, "metalButton", "metalPlatformUp"},
                                           MapCase{TypeMap::Magma, "metalButton", "metalPlatformUp"},
                                           MapCase{TypeMap::Ice, "woodButton", "woodPlatformUp"}));

// ---------------------------------------------------------------- push buttons

struct PresserCase {
  const char* tag;
  bool presses;
};

class PushButton03Test : public MechanicsTest, public ::testing::WithParamInterface<PresserCase> {};

// The same set-up runs once per tag. With "Magnet" the body lies in the trigger just as the others
// do, yet sprite, sounds and platform must stay untouched.
TEST_P(PushButton03Test, AnythingButAMagnetBodyHoldsIt) {
  Build();
  Object* o = Trigger("Button", {20, 5}, {2, 1});
  o->AddComponent<SpriteRenderer>();
  auto* b = o->AddComponent<PushButton03>();
  b->Frame00 = "f0";
  b->Frame04 = "f4";
  b->Frame01 = "f1";
  b->Frame02 = "f2";
  b->Frame03 = "f3";
  Object* plat = Make("Plat", {20, 10});
  b->platform.Reset(plat);
  b->StartPoint.Reset(Make("Start", {20, 10}));
  b->EndPoint.Reset(Make("End", {20, 13}));
  Object* body = Body("Presser", GetParam().tag, {30, 5});
  Done();
  Put(body, {20, 5});
  Run(0.5);
  bool p = GetParam().presses;
  EXPECT_EQ(b->ressortdown, p);
  EXPECT_EQ(Sounds("Switch"), p ? 1 : 0);
  EXPECT_EQ(Sounds("DoorOpen"), p ? 1 : 0);
  EXPECT_EQ(o->GetComponent<SpriteRenderer>()->sprite, p ? "f4" : "");
  // In 0.5 s the platform covers 1.5 of its 3 units, about 0.06 per step, so the tolerance allows
  // for roughly one step.
  EXPECT_NEAR(Pos(plat).y, p ? 11.5f : 10.f, 0.08);
}
INSTANTIATE_TEST_SUITE_P(Tags, PushButton03Test,
                         ::testing::Values(PresserCase{"Magnet", false}, PresserCase{"Player", true},
                                           PresserCase{"Box", true}, PresserCase{"Untagged", true}));

// The release timer starts when the body leaves and is not cancelled by its return, so the button
// comes up with the body standing on it.
TEST_F(MechanicsTest, PushButton07ReleasesHalfASecondAfterTheExitEvenWhenSteppedOnAgain) {
  Build();
  Object* o = Trigger("Button", {20, 5}, {2, 1});
  auto* b = o->AddComponent<PushButton07>();
  Object* body = Body("Ch", "Player", {30, 5});
  Done();
  Put(body, {20, 5});
  Step(2);
  ASSERT_TRUE(b->ressortdown);
  Put(body, {30, 5});
  Step(2);
  double exit = Now();
  EXPECT_TRUE(b->ressortdown);
  Run(0.2);
  Put(body, {20, 5});  // back on within the half second
  Step(2);
  EXPECT_TRUE(b->ressortdown);
  while (b->ressortdown && Now() - exit < 1) Step(1);
  EXPECT_FALSE(b->ressortdown);
  // The loop ends on the first step after the release, or after 1 s if none comes, so the time
  // passed since the exit is the delay itself.
  EXPECT_NEAR(Now() - exit, PushButton07::kReleaseDelay, 0.05);
}

// Character and box are tracked by separate flags, and the button stays down while either is set.
TEST_F(MechanicsTest, NutBamLenStaysDownWhileTheBoxIsOnAfterTheCharacterLeaves) {
  Build();
  Object* o = Trigger("Button", {20, 5}, {2, 1});
  auto* b = o->AddComponent<NutBamLenScript>();
  Object* tgt = Make("Target", {20, 10});
  b->target.Reset(tgt);
  b->pos1.Reset(Make("P1", {20, 14}));
  b->pos2.Reset(Make("P2", {20, 10}));
  b->speed = 5;
  Object* ch = Body("Ch", "Player", {30, 5});
  Object* box = Body("Crate", "Box", {34, 5});
  Done();
  Put(ch, {20, 5});
  Put(box, {20.3f, 5});
  // The target has 4 units to go at speed 5, which takes 0.8 s, so one second brings it right to
  // its stop.
  Run(1);
  EXPECT_TRUE(b->playerEnter && b->boxEnter);
  EXPECT_FLOAT_EQ(Pos(tgt).y, 14);
  Put(ch, {30, 5});
  Run(1);
  EXPECT_TRUE(b->ressortdown);
  EXPECT_FALSE(b->playerEnter);
  EXPECT_FLOAT_EQ(Pos(tgt).y, 14);  // does not move back
  Put(box, {34, 5});
  Run(1);
  EXPECT_FALSE(b->ressortdown);
  EXPECT_FLOAT_EQ(Pos(tgt).y, 10);
}

TEST_F(MechanicsTest, LaserButtonsSwitchTheBeamWhichStopsAtTheFirstHit) {
  Build();
  Object* wall = Make("Wall", {30, 8});
  wall->AddComponent<BoxCollider2D>()->SetSize({1, 4});
  Object* holder = Make("Laser", {20, 8});
  auto* beam = Make("Beam", {20, 8}, &holder->transform())->AddComponent<LaserBeam>();
  ItemButtonBase* b = Trigger("Button", {15, 5}, {2, 1})->AddComponent<ItemButtonBase>();
  auto* driver = Make("Driver", {15, 0})->AddComponent<ItemButtonLazer>();
  driver->buttonBases = {Ref<ItemButtonBase>(b)};
  driver->lazer.Reset(holder);
  // The character waits at y = 3, well below the beam at y = 8, so the wall is the first thing
  // hit.
  Object* ch = Body("Ch", "Player", {25, 3});
  Done();
  Step(2);
  EXPECT_TRUE(beam->IsOn());
  ASSERT_TRUE(beam->lastHit());
  EXPECT_EQ(beam->lastHit().gameObject(), wall);
  // The wall is 1 wide and centred on x = 30, so the beam ends on its near face at 29.5.
  EXPECT_NEAR(beam->endPoint().x, 29.5f, 1e-3);
  Put(ch, {15, 5});
  Step(2);
  EXPECT_FALSE(beam->IsOn());
  // Switching off also clears the last hit, so nothing can go on reacting to a beam that is gone.
  EXPECT_FALSE(beam->lastHit());
  Put(ch, {25, 3});
  Step(2);
  EXPECT_TRUE(beam->IsOn());
}

// ---------------------------------------------------------------- levers

struct LeverCase {
  float angle;
  bool right;
};

class ToggleLeverTest : public MechanicsTest, public ::testing::WithParamInterface<LeverCase> {};

// callbackRight and callbackLeft fire on each step for the side the lever is on, whereas onRight
// and the sound come once, on the change of side.
TEST_P(ToggleLeverTest, TheSideFollowsTheSignOfTheRotationAndUprightCountsAsRight) {
  Build();
  Object* o = Block("Lever", {20, 5}, {0.3f, 2});
  auto* lever = o->AddComponent<ItemToggleBase>();
  lever->isRight = false;  // starts leaning left at +45
  Done();
  int right = 0, left = 0, onRight = 0;
  lever->callbackRight.Add(this, [&] { ++right; });
  lever->callbackLeft.Add(this, [&] { ++left; });
  lever->onRight.Add(this, [&] { ++onRight; });
  EXPECT_FLOAT_EQ(lever->Angle(), 45);
  Step(1);
  EXPECT_FALSE(lever->isRight);
  // The lever is a kinematic body, so gravity does not swing it away from the angle set here.
  lever->rigid->SetRotation(GetParam().angle);
  Step(3);
  EXPECT_EQ(lever->isRight, GetParam().right);
  EXPECT_EQ(onRight, GetParam().right ? 1 : 0);
  EXPECT_EQ(Sounds("Lever"), GetParam().right ? 1 : 0);
  EXPECT_EQ(right, GetParam().right ? 3 : 0);  // every step on the right
  // The one step at +45 gives the first left call; three more follow if the lever stays left, and
  // none if it goes right.
  EXPECT_EQ(left, GetParam().right ? 1 : 4);
}
// 0 is the edge case that counts as right, and 179 shows that the sign decides, not how far the
// lever has turned.
INSTANTIATE_TEST_SUITE_P(Angles, ToggleLeverTest,
                         ::testing::Values(LeverCase{10, false}, LeverCase{0, true}, LeverCase{-10, true},
                                           LeverCase{179, false}));

TEST_F(MechanicsTest, EachFlipOfALeverGroupSendsThePlatformsToTheOtherStop) {
  Build();
  Object* lever1 = Make("Lever1", {18, 3});
  Object* lever2 = Make("Lever2", {22, 3});
  // Just the first lever is turned; the second starts at 0, so its reading of -30 after one step
  // must come from the group.
  lever1->transform().SetRotation(-30);
  Object* plat = Make("Plat", {0, 0});
  auto* pm = Make("Mover", {20, 0})->AddComponent<PlatformMoveBase>();
  pm->platform.Reset(plat);
  pm->listPosMove = {Ref<Object>(Make("S0", {20, 6})), Ref<Object>(Make("S1", {26, 6}))};
  pm->speedMove = 10;
  auto* group = Make("Group", {20, 0})->AddComponent<PlatformWithLever>();
  group->listLever = {Ref<Object>(lever1), Ref<Object>(lever2)};
  group->listPlatform = {Ref<PlatformMoveBase>(pm)};
  Done();
  Step(1);
  EXPECT_FLOAT_EQ(lever2->transform().rotation(), -30);  // takes the first lever's rotation
  // The platform was made at the origin, so standing at (20, 6) shows it was placed on the first
  // stop without travelling there.
  EXPECT_EQ(Pos(plat), (Vec2{20, 6}));
  EXPECT_FALSE(group->isDirection);
  lever1->transform().SetRotation(30);
  lever2->transform().SetRotation(30);
  // The stops are 6 apart and the speed is 10, so the trip takes 0.6 s of this second.
  Run(1);
  EXPECT_EQ(Pos(plat), (Vec2{26, 6}));
  // Two levers turned together count as one flip and make one sound.
  EXPECT_EQ(Sounds("Lever"), 1);
  lever1->transform().SetRotation(-30);
  lever2->transform().SetRotation(-30);
  Run(1);
  EXPECT_EQ(Pos(plat), (Vec2{20, 6}));
  EXPECT_EQ(Sounds("Lever"), 2);
}

// ---------------------------------------------------------------- impact button

struct ImpactCase {
  // The gap between the ball's underside and the top of the button, which sets how hard the ball
  // lands.
  float dropHeight;
  bool pushes;
};

class PhysicsButtonTest : public MechanicsTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(PhysicsButtonTest, OnlyAHardEnoughHitPushesAndAResterKeepsItPushed) {
  Build();
  Object* btn = Make("Impact", {20, 3});
  btn->AddComponent<BoxCollider2D>()->SetSize({3, 1});
  auto* pb = btn->AddComponent<PhysicsButton>();
  // Lies between the impulses of the two drops, about 1 and 7.7, so the short fall stays under it
  // and the long one passes.
  pb->minImpactForce = 3;
  Object* gate = Make("Gate", {26, 4});
  auto* mover = gate->AddComponent<MovingObject>();
  // An offset from where the gate stands: 4 + 3 gives the 7 checked below. Without looping or
  // starting by itself, the gate moves when the button tells it to.
  mover->target = {0, 3, 0};
  mover->travelTime = 0.4f;
  mover->loop = false;
  mover->startOnCreate = false;
  pb->buttonMovement.Reset(mover);
  int pushes = 0, releases = 0;
  pb->onPush.AddListener([&] { ++pushes; });
  pb->onRelease.AddListener([&] { ++releases; });
  // The button is centred on y = 3 and 1 high, so its top is at 3.5; adding the radius of 0.4 and
  // the drop gives the ball's centre.
  Object* ball = Body("Ball", "Player", {20, 3.5f + 0.4f + GetParam().dropHeight}, 0.4f, 1, 1);
  Done();
  // A fall of 3 m takes about 0.8 s and the gate 0.4 s, which leaves over a second of resting to
  // show that the button stays pushed.
  Run(2.5);
  bool p = GetParam().pushes;
  EXPECT_EQ(pb->pushed, p);
  EXPECT_EQ(pushes, p ? 1 : 0);
  EXPECT_NEAR(Pos(gate).y, p ? 7.f : 4.f, 1e-3);
  EXPECT_EQ(releases, 0);  // the ball rests on it
  // A button that was never pushed has no release to check.
  if (!p) return;
  Put(ball, {32, 1});
  Run(1.5);
  EXPECT_FALSE(pb->pushed);
  EXPECT_EQ(releases, 1);
  EXPECT_NEAR(Pos(gate).y, 4.f, 1e-3);
}
// A 1 kg ball falling 0.05 m hits with about 1 N s, from 3 m with about 7.7 N s.
INSTANTIATE_TEST_SUITE_P(Drops, PhysicsButtonTest, ::testing::Values(ImpactCase{0.05f, false}, ImpactCase{3.f, true}));

}  // namespace
}  // namespace mech_test
