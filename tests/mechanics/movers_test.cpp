// The curve mover, the path saw, the twin pistons and the lever-driven platforms.
#include <cmath>

#include "MechanicsFixture.h"
#include "mechanics/buttons/ItemButtonBase.h"
#include "mechanics/movers/LeverPlatforms.h"
#include "mechanics/movers/MoveListPoint.h"
#include "mechanics/movers/MovingObject.h"
#include "mechanics/movers/TimedMachines.h"

namespace mech_test {
namespace {

// Shared set-up for the curve mover tests. A run starts at x 20 and, because the target is an
// offset from there, ends at x 24 after 1 s. Tests may overwrite the target, time or curve as long
// as they do so before Init.
class MovingObjectTest : public MechanicsTest {
 protected:
  // Only builds the mover. The caller still has to call Done and then Init. With start true, Init
  // sets the run going at once; with start false, the mover waits for Move.
  MovingObject* MakeMover(bool loop, bool start) {
    Object* o = Make("Mover", {20, 5});
    auto* m = o->AddComponent<MovingObject>();
    m->target = {4, 0, 0};
    m->travelTime = 1;
    m->loop = loop;
    m->startOnCreate = start;
    return m;
  }
  float X(MovingObject* m) const { return m->transform().position().x; }
};

TEST_F(MovingObjectTest, ALoopingRunJumpsBackToTheStartAndRunsAgain) {
  Build();
  MovingObject* m = MakeMover(true, true);
  Done();
  int completes = 0;
  // Counts completions to show that a looping run wraps silently: the counter must still be 0
  // after two wraps.
  m->onCompleteMove.AddListener([&] { ++completes; });
  m->Init();
  EXPECT_TRUE(m->IsMoving);
  std::vector<float> xs;
  // 140 steps of 0.02 s make 2.8 s, enough for two full runs and most of a third.
  for (int i = 0; i < 140; ++i) {
    Step(1);
    xs.push_back(X(m));
  }
  // Halfway through each run it is halfway along; after each end it starts over.
  EXPECT_NEAR(xs[24], 22, 0.1);
  // Index 74 is the 75th step, so 1.5 s: half a second into the second run.
  EXPECT_NEAR(xs[74], 22, 0.1);
  EXPECT_NEAR(xs[124], 22, 0.1);
  int wraps = 0;
  // A wrap shows as a drop of more than 1 unit within one step, since the mover falls back from
  // near 24 to 20. Forward motion never lowers x.
  for (size_t i = 1; i < xs.size(); ++i) wraps += xs[i] < xs[i - 1] - 1;
  EXPECT_EQ(wraps, 2);  // at 1 s and 2 s
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(m->IsMoving);
}

TEST_F(MovingObjectTest, MoveBackAfterAFinishedRunReturnsOverTheTravelTime) {
  Build();
  MovingObject* m = MakeMover(false, false);
  // Each key pairs a share of the travel time with a share of the distance, so at 0.5 s the mover
  // should be at 20 + 4 * 0.8 = 23.2.
  m->travelCurve = {{0, 0}, {0.5f, 0.8f}, {1, 1}};
  Done();
  int forward = 0, back = 0;
  m->onCompleteMove.AddListener([&] { ++forward; });
  m->onCompleteMoveBack.AddListener([&] { ++back; });
  m->Init();
  EXPECT_FALSE(m->IsMoving);
  m->Move();
  Run(0.5);
  EXPECT_NEAR(X(m), 20 + 4 * 0.8f, 0.15);  // the curve: 80 % of the way at half time
  // This brings the total to 1.1 s. The run ended at 1 s, which is why LastMovedTime is expected
  // 0.1 s in the past.
  Run(0.6);
  EXPECT_FLOAT_EQ(X(m), 24);
  EXPECT_FALSE(m->IsMoving);
  EXPECT_EQ(forward, 1);
  EXPECT_NEAR(m->LastMovedTime, Now() - 0.1, 0.05);
  m->MoveBack();
  // The way back is timed by stepping until IsMoving drops. The 3 s limit keeps a mover that never
  // stops from hanging the test.
  double start = Now();
  while (m->IsMoving && Now() - start < 3) Step(1);
  EXPECT_NEAR(Now() - start, 1.0, 0.05);
  EXPECT_FLOAT_EQ(X(m), 20);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(forward, 1);
}

TEST_F(MovingObjectTest, ADrawnBodyInTheWayHoldsTheRunWhereItIs) {
  Build();
  MovingObject* m = MakeMover(false, true);
  m->target = {8, 0, 0};
  m->travelTime = 2;
  m->interactionWithLine = 1;
  m->object()->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  Object* drawn = Make("Line", {25, 5});
  drawn->SetTag("Drawn");
  drawn->AddComponent<BoxCollider2D>()->SetSize({0.2f, 3});
  Done();
  m->Init();
  // Longer than the 2 s run, so a mover that ignored the line would have finished by now. A held
  // run still counts as moving.
  Run(2.5);
  EXPECT_TRUE(m->blocked);
  EXPECT_TRUE(m->IsMoving);
  float heldX = X(m), heldT = m->lastT;
  // The line's left face is at 25 - 0.1 = 24.9 and the mover reaches 0.5 ahead of its centre, so
  // the centre may get no further than about 24.4.
  EXPECT_LT(heldX + 0.5f, 24.9f + 0.01f);  // stopped in front of the line
  EXPECT_GT(heldX, 23.9f);
  Run(1);
  EXPECT_FLOAT_EQ(X(m), heldX);
  EXPECT_FLOAT_EQ(m->lastT, heldT);  // the run's time does not advance
  Object::Destroy(drawn);
  Step(2);
  EXPECT_FALSE(m->blocked);
  // Timing starts once the block has cleared. Held at 24.4, the mover has 1 - 4.4 / 8 = 0.45 of
  // the run left, or 0.9 s; a run restarted from zero would take 2 s and fail.
  double resumed = Now();
  while (m->IsMoving && Now() - resumed < 3) Step(1);
  EXPECT_FLOAT_EQ(X(m), 28);
  // What was left of the run: from about 4.4 of 8 units, 2 s in all.
  EXPECT_NEAR(Now() - resumed, 2 * (1 - (heldX - 20) / 8), 0.1);
}

TEST_F(MechanicsTest, TwinPistonsMoveOppositeWaysAndTheOutPhaseIsHalfASecondLonger) {
  Build();
  Object* left = Make("Left", {18, 6});
  Object* right = Make("Right", {22, 6});
  auto* coc = Make("Pistons", {20, 6})->AddComponent<MoveCoc>();
  coc->left.Reset(left);
  coc->right.Reset(right);
  coc->distance = 2;
  coc->timeMove = 1;
  Done();
  float ly = Pos(left).y, ry = Pos(right).y;
  std::vector<std::pair<double, int>> segments;  // start time, direction of the left piston
  int dir = 0;
  for (int i = 0; i < 400; ++i) {
    Step(1);
    float dl = Pos(left).y - ly, dr = Pos(right).y - ry;
    ly = Pos(left).y;
    ry = Pos(right).y;
    // The product is positive only if both pistons moved the same way in this step. Zero is
    // allowed for the pauses.
    ASSERT_LE(dl * dr, 0) << "step " << i;
    int d = dl < -1e-5f ? -1 : (dl > 1e-5f ? 1 : 0);
    // A segment opens when the left piston starts moving or reverses. Standing still resets dir to
    // 0 below, so the first step after a pause opens a new one.
    if (d != 0 && d != dir) segments.push_back({Now(), d});
    if (d != 0 || dir == 0) dir = d != 0 ? d : dir;
    if (d == 0) dir = 0;
  }
  ASSERT_GE(segments.size(), 4u);
  EXPECT_EQ(segments[0].second, -1);  // out: left goes down first
  // Phase lengths, pause of 0.2 s included: out 1.5 + 0.2, in 1.0 + 0.2.
  EXPECT_NEAR(segments[1].first - segments[0].first, 1.7, 0.06);
  EXPECT_NEAR(segments[2].first - segments[1].first, 1.2, 0.06);
  EXPECT_NEAR(segments[3].first - segments[2].first, 1.7, 0.06);
  EXPECT_NEAR(Pos(left).y + Pos(right).y, 12, 1e-3);  // mirror images
}

// Rotations of the three levers in degrees, and whether that pattern moves the platforms.
struct LockCase {
  float a, b, c;
  bool opens;
};

class CombinationLockTest : public MechanicsTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(CombinationLockTest, OnlyTippedBackTippedMovesThePlatforms) {
  Build();
  Object* l1 = Make("L1", {16, 3});
  Object* l2 = Make("L2", {18, 3});
  Object* l3 = Make("L3", {20, 3});
  l1->transform().SetRotation(GetParam().a);
  l2->transform().SetRotation(GetParam().b);
  l3->transform().SetRotation(GetParam().c);
  Object* p1 = Make("P1", {25, 5});
  Object* p2 = Make("P2", {28, 5});
  auto* lock = Make("Lock", {20, 0})->AddComponent<Move2Platform1>();
  lock->platform1.Reset(p1);
  lock->platform2.Reset(p2);
  lock->pos1.Reset(Make("To1", {25, 8}));
  lock->pos2.Reset(Make("To2", {28, 2}));
  lock->canGat1.Reset(l1);
  lock->canGat2.Reset(l2);
  lock->canGat3.Reset(l3);
  lock->speed = 10;
  Done();
  // The targets lie 3 units up for one platform and 3 down for the other, so a platform that
  // wrongly moved would show in its y.
  Run(1);
  EXPECT_FLOAT_EQ(Pos(p1).y, GetParam().opens ? 8.f : 5.f);
  EXPECT_FLOAT_EQ(Pos(p2).y, GetParam().opens ? 2.f : 5.f);
}
// One pattern opens. The others turn a single lever the wrong way, leave the middle one level, or
// mirror the whole pattern.
INSTANTIATE_TEST_SUITE_P(Patterns, CombinationLockTest,
                         ::testing::Values(LockCase{30, -30, 30, true}, LockCase{30, 30, 30, false},
                                           LockCase{-30, -30, 30, false}, LockCase{30, -30, -30, false},
                                           LockCase{30, 0, 30, false}, LockCase{-30, 30, -30, false}));

TEST_F(MechanicsTest, AControlledSawRunsWhileNobodyStandsOnItsButton) {
  Build();
  ItemButtonBase* b = Trigger("Button", {15, 5}, {2, 1})->AddComponent<ItemButtonBase>();
  Object* saw = Make("Saw", {20, 8});
  auto* path = Make("Path", {20, 8})->AddComponent<MoveListPoint>();
  path->sawTransform.Reset(saw);
  path->listPosMove = {Ref<Object>(Make("A", {20, 8})), Ref<Object>(Make("B", {30, 8}))};
  path->speedMove = 2;
  path->canControl = true;
  path->button.Reset(b);
  Object* ch = Body("Ch", "Player", {12, 2});
  Done();
  Run(1);
  EXPECT_NEAR(Pos(saw).x, 22, 0.1);
  Put(ch, {15, 5});
  // One step lets the button notice the character, so the position read next is already the held
  // one.
  Step(1);
  float held = Pos(saw).x;
  Run(1);
  EXPECT_FLOAT_EQ(Pos(saw).x, held);
  Put(ch, {12, 2});
  // Two steps let the release register. A further second at speed 2 gives about 2 units, and 1.5
  // leaves room for the delay.
  Step(2);
  Run(1);
  EXPECT_GT(Pos(saw).x, held + 1.5f);
}

}  // namespace
}  // namespace mech_test
