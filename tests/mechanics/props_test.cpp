// Carrying on moving platforms, the counterweight elevator, the collapsing bridge and the
// spring.
#include <cmath>

#include "MechanicsFixture.h"
#include "mechanics/movers/Carrying.h"
#include "mechanics/movers/TimedMachines.h"
#include "mechanics/movers/WayPointPlatforms.h"
#include "mechanics/props/Bridge.h"
#include "mechanics/props/Props.h"
#include "mechanics/props/RopeElevator.h"

namespace mech_test {
namespace {

// ---------------------------------------------------------------- carrying

struct RiderCase {
  bool character;  // else a box
  // At 3 m/s the 6 unit legs take 2 s and the diagonal (5, 3), 5.83 units long, about 1.94 s.
  Vec2 travel;     // from the first way point to the second
};

// Runs the same ride for the blue character and for a loose crate, with the platform moving
// sideways, upwards or diagonally.
class CarryTest : public MechanicsTest, public ::testing::WithParamInterface<RiderCase> {};

// A platform going back and forth at 3 m/s (turning round every 2 s) carries its rider
// without letting it slip: the rider keeps its spot on the platform within 5 cm.
TEST_P(CarryTest, ARiderKeepsItsSpotOnAMovingPlatformAndLeavesWhenItJumps) {
  const Vec2 start{15, 4};
  Build();
  Object* plat = Block("Platform", start, {6, 0.5f});
  plat->SetLayer(12);
  plat->AddComponent<SetParent>();
  auto* mover = Make("Mover", start)->AddComponent<NewMovingPlatform>();
  mover->platform.Reset(plat);
  mover->points = {Ref<Object>(Make("W0", start)), Ref<Object>(Make("W1", start + GetParam().travel))};
  mover->moveSpeed = 3;
  Object* box = nullptr;
  if (!GetParam().character) {
    // The platform's top is 0.25 above its centre and the crate's half height is 0.5, so the crate
    // starts resting on the surface and does not drop onto it.
    box = Make("Crate", start + Vec2{0.5f, 0.25f + 0.5f});
    box->SetTag("Box");
    auto* rb = box->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(5);
    box->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  }
  Done();
  Object* rider = box ? box : blue->object();
  if (!box) Put(rider, start + Vec2{0.5f, 0.25f + tuning.radius});
  Run(0.5);  // settle
  // Riding works through parenting: by now the platform must have become the rider's parent. The
  // drift measured below builds on that.
  ASSERT_EQ(rider->transform().parent(), &plat->transform());
  // The spot is kept in the platform's own space, where the platform's travel cancels out and only
  // slipping remains.
  Vec2 spot = plat->transform().InverseTransformPoint(Pos(rider));
  float worst = 0, travelled = 0;
  Vec2 last = Pos(plat);
  for (int i = 0; i < 250; ++i) {  // 5 s
    Step(1);
    worst = std::max(worst, Vec2::Distance(plat->transform().InverseTransformPoint(Pos(rider)), spot));
    // Adds up the path step by step, because the distance from the start would shrink again after
    // each turn. It guards against a platform that stands still, on which no rider could slip.
    travelled += Vec2::Distance(Pos(plat), last);
    last = Pos(plat);
  }
  std::printf("rider drift %.4f m over %.1f m of travel\n", worst, travelled);
  EXPECT_GT(travelled, 14.f);  // 3 m/s for 5 s
  EXPECT_LT(worst, 0.05f);
  // The crate has no jump, so the leaving part is for the character.
  if (!GetParam().character) return;
  // A short press, then 0.3 s in the air: the character must have lost its parent and be well
  // above the platform, wherever that has moved meanwhile.
  Key("up", true);
  Run(0.1);
  Key("up", false);
  Run(0.3);
  EXPECT_EQ(rider->transform().parent(), nullptr);
  EXPECT_GT(Pos(rider).y, Pos(plat).y + 1.5f);
}
INSTANTIATE_TEST_SUITE_P(Riders, CarryTest,
                         ::testing::Values(RiderCase{true, {6, 0}}, RiderCase{true, {0, 6}}, RiderCase{true, {5, 3}},
                                           RiderCase{false, {6, 0}}));

TEST_F(MechanicsTest, ACharacterStaysOnASwingingPlank) {
  const Vec2 pivot{20, 4};
  Build();
  Object* plank = Block("Plank", pivot, {10, 0.5f});
  plank->SetLayer(12);
  plank->AddComponent<SetParent>();
  plank->transform().SetRotation(-20);
  auto* swing = plank->AddComponent<IteamLac>();
  swing->angle = 20;
  // A full sweep from -20 to 20 is 40 degrees; done in 40 / 30 = 1.33 s it gives the 30 degrees
  // per second checked below.
  swing->durationTime = 40.f / 30.f;  // 30 degrees per second
  Done();
  // Starts the character 0.3 above its resting height over the pivot, so it has to land on the
  // tilted plank first. The half second that follows is for that.
  Put(blue->object(), pivot + Vec2{0, 0.25f + tuning.radius + 0.3f});
  float lowest = 1e9f, widest = 0, fastest = 0;
  Run(0.5);
  float lastRot = plank->transform().rotation();
  for (int i = 0; i < 500; ++i) {  // 10 s: several swings
    Step(1);
    // In the plank's space x is the distance along it from the middle and y the height over its
    // centre line, whatever the tilt.
    Vec2 local = plank->transform().InverseTransformPoint(Pos(blue));
    lowest = std::min(lowest, local.y);
    widest = std::max(widest, std::fabs(local.x));
    float rot = plank->transform().rotation();
    // One step is 0.02 s, so a turn of 0.6 degrees per step reads as 30 degrees per second.
    fastest = std::max(fastest, std::fabs(rot - lastRot) / 0.02f);
    lastRot = rot;
  }
  std::printf("swing: rider %.2f m from the middle at most, %.3f m above the plank at least\n", widest, lowest - 0.25f);
  std::printf("fastest swing %.2f deg/s\n", fastest);
  EXPECT_NEAR(fastest, 30, 1);
  EXPECT_EQ(blue->transform().parent(), &plank->transform());
  EXPECT_LT(widest, 4.f);  // still on the 10 m plank
  // A resting rider's centre is at 0.25 plus its radius. More than 5 cm below that would mean it
  // sank into the plank or fell past it.
  EXPECT_GT(lowest, 0.25f + tuning.radius - 0.05f);
}

// ---------------------------------------------------------------- elevator

struct LoadCase {
  // A mass of 0 creates no load at all, so that cabin stays empty.
  float left, right;   // masses dropped on the cabins (0 = none)
  bool playerAbove;    // a character hangs above the right cabin
  int expectLeft;      // -1 the left cabin sinks, 0 neither moves
};

// Builds two kinematic cabins 6 units apart under one pair of wheels, loads them and checks where
// the pair ends up.
class ElevatorTest : public MechanicsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ElevatorTest, TheHeavierCabinSinksUntilABarrierAndEqualLoadsBalance) {
  Build();
  Object* wheel = Make("Wheel", {20, 12});
  auto* wc = wheel->AddComponent<FixedWheelController>();
  wc->isLeft = true;
  wc->fixedWheelRight.Reset(Make("WheelRight", {26, 12}));
  RopeElevator* cab[2];
  Object* hang[2];
  for (int i = 0; i < 2; ++i) {
    hang[i] = Make(i ? "HangR" : "HangL", {i ? 26.f : 20.f, 5});
    Object* c = Make(i ? "CabinR" : "CabinL", {i ? 26.f : 20.f, 5}, &hang[i]->transform());
    auto* rb = c->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    c->AddComponent<BoxCollider2D>()->SetSize({3, 0.4f});
    c->SetLayer(12);
    cab[i] = c->AddComponent<RopeElevator>();
    cab[i]->fixedWheel.Reset(wheel);
    cab[i]->speed = 0.03f;  // a step per frame no longer than the probe's reach
    // The mask covers layer 12, which the cabins are on, and layer 8, which the hanging character
    // below is on.
    cab[i]->collisionMask = LayerMask((1u << 12) | (1u << 8));
  }
  // Each cabin needs the other, so the links can be set only after the loop has made both.
  cab[0]->siblingRopeElevator.Reset(cab[1]);
  cab[1]->siblingRopeElevator.Reset(cab[0]);
  for (int i = 0; i < 2; ++i) {
    float m = i ? GetParam().right : GetParam().left;
    if (m <= 0) continue;
    // The load starts with its underside at 5.5, above the cabin's top at 5.2, and drops onto it.
    Object* w = Make(i ? "LoadR" : "LoadL", {i ? 26.f : 20.f, 6});
    w->SetTag("Box");
    auto* rb = w->AddComponent<Rigidbody2D>();
    rb->SetMass(m);
    rb->SetGravityScale(5);
    w->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  }
  if (GetParam().playerAbove) {
    // Hangs with its underside at 5.7 - 0.3 = 5.4, just over the right cabin's top. It has no
    // Rigidbody2D, so it does not fall. The pair must still travel the full way in this case.
    Object* p = Make("Hanger", {26, 5.2f + 0.5f});
    p->SetTag("Player");
    p->SetLayer(8);
    p->AddComponent<BoxCollider2D>()->SetSize({2, 0.6f});
  }
  Done();
  Run(9);
  float dl = Pos(cab[0]->object()).y - 5, dr = Pos(cab[1]->object()).y - 5;
  // Balanced cabins may not creep at all, hence the exact comparison after 9 s.
  if (GetParam().expectLeft == 0) {
    EXPECT_FLOAT_EQ(dl, 0);
    EXPECT_FLOAT_EQ(dr, 0);
    return;
  }
  EXPECT_NEAR(dl, -dr, 1e-3);  // the pair moves together
  // The left cabin stops a skin width above the ground (its bottom was 4.8 up).
  EXPECT_LT(dl, -4.6f);
  // The underside is 0.2 below the centre and must stay above the ground at 0. Together with the
  // check before, this puts the drop between 4.6 and 4.8.
  EXPECT_GT(Pos(cab[0]->object()).y - 0.2f, 0.f);
  // The load is counted once and at its own mass, even after the long ride.
  EXPECT_FLOAT_EQ(cab[0]->SumWeight(), GetParam().left);
}
// Covers equal loads, no loads, one loaded side, a plain difference of 3 to 1, and a character
// above the rising cabin.
INSTANTIATE_TEST_SUITE_P(Loads, ElevatorTest,
                         ::testing::Values(LoadCase{1, 1, false, 0}, LoadCase{0, 0, false, 0},
                                           LoadCase{2, 0, false, -1}, LoadCase{3, 1, false, -1},
                                           LoadCase{2, 0, true, -1}));

// ---------------------------------------------------------------- bridge

TEST_F(MechanicsTest, BridgePlanksFallOneByOneAfterTheEntry) {
  Build();
  auto* bridge = Trigger("Bridge", {20, 6}, {6, 1})->AddComponent<Bridge>();
  bridge->time = 1;
  std::vector<Rigidbody2D*> planks;
  for (int i = 0; i < 3; ++i) {
    // Planks sit 2 units apart and are 1.9 wide, so a 0.1 gap keeps a falling one from rubbing
    // against its neighbour.
    Object* p = Block("Plank" + std::to_string(i), {18.f + 2 * i, 5}, {1.9f, 0.4f});
    p->SetLayer(21);
    auto* fx = p->AddComponent<FallWithEffect>();
    fx->bridge.Reset(bridge);
    // The order in this list is the order in which the planks are expected to fall.
    bridge->bridgeObject.emplace_back(p);
    planks.push_back(p->GetComponent<Rigidbody2D>());
  }
  Object* ch = Body("Ch", "Player", {30, 8});
  Done();
  Put(ch, {20, 6});
  Step(1);
  double entry = Now();
  ASSERT_TRUE(bridge->isExampt);
  // -1 marks a plank that has not fallen. The loop writes a time only over a negative value, so
  // the first step on which the body is Dynamic is the one kept.
  std::vector<double> fell(3, -1);
  for (int i = 0; i < 250; ++i) {
    Step(1);
    for (int k = 0; k < 3; ++k)
      if (fell[k] < 0 && planks[k]->bodyType() == RigidbodyType2D::Dynamic) fell[k] = Now() - entry;
  }
  std::printf("planks fell at %.2f %.2f %.2f s\n", fell[0], fell[1], fell[2]);
  EXPECT_NEAR(fell[0], 1.0, 0.03);
  // The first plank falls after the bridge's time of 1 s and each later one 1.2 s after the one
  // before: 1.0, 2.2, 3.4.
  EXPECT_NEAR(fell[1], 2.2, 0.03);
  EXPECT_NEAR(fell[2], 3.4, 0.03);
  EXPECT_EQ(Sounds("MetalHammer"), 3);  // each lands on the ground after the first has fallen
}

// ---------------------------------------------------------------- spring

struct SpringCase {
  float springAngle;
  const char* tag;
  int layer;
  bool launches;
};

// Drops a body against the spring along the spring's own up direction, so tilted and level springs
// share the same checks.
class SpringTest : public MechanicsTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringTest, LaunchesWithAnImpulseOf30AlongItsUpDirection) {
  Build();
  Object* spring = Make("Spring", {20, 3});
  spring->transform().SetRotation(GetParam().springAngle);
  spring->AddComponent<BoxCollider2D>()->SetSize({2, 0.5f});
  auto* b = spring->AddComponent<Bounce>();
  Vec2 up = spring->transform().up();
  Object* ball = Body("Ball", GetParam().tag, Vec2{20, 3} + up * 1.0f, 0.5f, 0, 1);
  ball->SetLayer(GetParam().layer);
  Done();
  EXPECT_FLOAT_EQ(b->jumpHeight, 30);
  // Sends the ball at the spring at 2 units per second, so a positive speed along up can only come
  // from the contact.
  ball->GetComponent<Rigidbody2D>()->SetVelocity(up * -2);
  Vec2 v{};
  for (int i = 0; i < 30; ++i) {
    Step(1);
    v = ball->GetComponent<Rigidbody2D>()->velocity();
    // Stops at the first step that shows a launch, before later steps can change the speed. A body
    // that is not launched uses up all 30 steps.
    if (Vec2::Dot(v, up) > 1) break;
  }
  if (!GetParam().launches) {
    EXPECT_LT(Vec2::Dot(v, up), 1);
    return;
  }
  // 30 N s on 1 kg, along the spring's up (the hit itself only stops the ball).
  EXPECT_NEAR(Vec2::Dot(v, up), 30, 0.5);
  // The cross product with up is the sideways speed. Near 0 it shows that a spring tilted by 30
  // degrees pushes along its tilt, about 15 across and 26 upwards, and not straight up.
  EXPECT_NEAR(std::fabs(v.x * up.y - v.y * up.x), 0, 0.5);
}
INSTANTIATE_TEST_SUITE_P(Bodies, SpringTest,
                         ::testing::Values(SpringCase{0, "Player", 8, true}, SpringCase{30, "Player", 8, true},
                                           SpringCase{0, "Untagged", 17, true}, SpringCase{0, "Box", 0, false}));

}  // namespace
}  // namespace mech_test
