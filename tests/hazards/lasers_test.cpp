// The laser kit's hit notice and its harm, and the light beam with mirrors and a receiver.
#include <gtest/gtest.h>

#include "HazardFixture.h"
#include "mechanics/buttons/ItemButtonBase.h"
#include "mechanics/buttons/PushButtons.h"
#include "mechanics/lasers/Lasers.h"
#include "mechanics/lasers/LightBeam.h"
#include "platform/data/Prefabs.h"
#include "platform/laser/LaserBeam.h"

namespace hazards_test {
namespace {

// Builds the two beam types under test: the LaserBeam kit, whose hits a LaserDetect turns into
// harm, and the reflected light beam, which draws its path with a LineRenderer.
class LasersTest : public HazardTest {
 protected:
  /// A laser at (10, 1) shooting left at Blue, watched by a LaserDetect.
  LaserDetect* MakeLaser(bool canAttack) {
    Object* o = scene->CreateObject("Laser");
    o->transform().SetPosition(Vec2{10, 1});
    // The kit shoots along its object's local right, so half a turn points it at Blue, at x = 3.
    o->transform().SetRotation(180);
    auto* kit = o->AddComponent<LaserBeam>();
    kit->hitInterval = 0.25f;
    auto* d = o->AddComponent<LaserDetect>();
    d->allLasersInScene.Reset(kit);
    // The flag works against its name: with canAttack true the hits are only noticed, and with
    // false they hurt.
    d->canAttack = canAttack;
    return d;
  }
  /// The light beam at (0, 10) going right.
  tia* MakeBeam(Vec2 direction) {
    Object* o = scene->CreateObject("Beam");
    o->transform().SetPosition(Vec2{0, 10});
    auto* lr = o->AddComponent<LineRenderer>();
    auto* t = o->AddComponent<tia>();
    t->direction = direction;
    t->lr.Reset(lr);
    return t;
  }
};

TEST_F(LasersTest, ALaserWithCanAttackHitsWithoutHarmingAndOneWithoutItCostsTheWholeHealth) {
  Place(red, {20, 1});  // behind the laser, out of the beam
  LaserDetect* harmless = MakeLaser(true);
  // At one notice per 0.25 s a full second holds about four, or five if both ends count, hence the
  // bounds of 3 and 5.
  Run(1.0);
  LaserBeam* kit = harmless->allLasersInScene.get();
  EXPECT_GE(kit->hitCount(), 3) << "notices at the kit's interval while the beam touches Blue";
  EXPECT_LE(kit->hitCount(), 5);
  EXPECT_EQ(kit->lastHit().collider->object(), blue->object());
  EXPECT_TRUE(Hurts().empty());

  // The same running laser turns harmful by the flag alone. The 0.3 s that follow are longer than
  // the 0.25 s interval, so at least one notice falls within them.
  harmless->canAttack = false;
  Run(0.3);
  ASSERT_EQ(Hurts().size(), 1u);
  EXPECT_FLOAT_EQ(Hurts()[0].damage, 3);
  EXPECT_EQ(Hurts()[0].by, "Laser");
  EXPECT_EQ(Deaths().size(), 1u) << "3 of the shared 3";

  kit->SetOn(false);
  // The count is taken after switching off, so a single later hit would fail the comparison.
  int before = kit->hitCount();
  Run(0.5);
  EXPECT_EQ(kit->hitCount(), before) << "a laser that is off hits nothing";
}

TEST_F(LasersTest, TheTimedLaserGoesOffAndOnAgain) {
  LaserDetect* d = MakeLaser(true);
  auto* timer = d->object()->AddComponent<AutoLaser>();
  timer->Laser.Reset(d->object());
  // On for time1, off for time2: the laser is dark from 1.0 s to 1.5 s. The checks at about 0.5,
  // 1.2 and 1.7 s fall in the first lit phase, the dark one and the second lit one.
  timer->time1 = 1;
  timer->time2 = 0.5f;
  Run(0.5);
  EXPECT_TRUE(d->allLasersInScene->IsOn());
  Run(0.7);
  EXPECT_FALSE(d->allLasersInScene->IsOn());
  Run(0.5);
  EXPECT_TRUE(d->allLasersInScene->IsOn());
}

TEST_F(LasersTest, ABeamBetweenParallelMirrorsIsDrawnThroughTheStartAndAtMostElevenHitPoints) {
  // The tag "guong" makes a box reflect the beam. The mirrors are 0.5 wide and centred at x = -5
  // and x = 5, so their inner faces lie at -4.75 and 4.75, where the hit points are expected.
  Box("MirrorLeft", {-5, 10}, {0.5f, 4}, false, "guong");
  Box("MirrorRight", {5, 10}, {0.5f, 4}, false, "guong");
  tia* beam = MakeBeam({1, 0});
  Run(2.0 / 60);
  ASSERT_EQ(beam->Points.size(), 12u) << "the start point and 11 hit points";
  EXPECT_FLOAT_EQ(beam->Points[0].x, 0);
  EXPECT_FLOAT_EQ(beam->Points[0].y, 10);
  EXPECT_NEAR(beam->Points[1].x, 4.75f, 1e-3);
  EXPECT_NEAR(beam->Points[2].x, -4.75f, 1e-3);
  // Between parallel mirrors the beam would bounce without end; the limit on reflections is what
  // stops it.
  EXPECT_EQ(beam->currentReflections, 11);
  EXPECT_EQ(beam->lr->positionCount(), 12) << "the line draws the point list";
}

TEST_F(LasersTest, TheRopeRisesWhileLitSinksWhenTheBeamEndsOnAWallAndKeepsItsStateInEmptySpace) {
  Object* mirror = Box("Mirror", {5, 10}, {0.3f, 2}, false, "guong");
  // At -45 degrees the struck face looks up and to the left, so a beam going right leaves straight
  // up, to the receiver above the mirror.
  mirror->GetComponent<Rigidbody2D>()->SetRotation(-45);  // sends the beam up
  // The tag "pos" marks the box as a receiver for the beam.
  Object* receiver = Box("Receiver", {5, 16}, {2, 0.5f}, false, "pos");
  Object* rope = scene->CreateObject("Rope");
  rope->transform().SetPosition(Vec2{30, 2});
  // Both marks start as children of the receiver, and RopeMove is expected to detach them while
  // keeping their world positions.
  Object* low = scene->CreateObject("RopeLow", &receiver->transform());
  low->transform().SetPosition(Vec2{30, 2});
  Object* high = scene->CreateObject("RopeHigh", &receiver->transform());
  high->transform().SetPosition(Vec2{30, 8});
  auto* sr = receiver->AddComponent<SpriteRenderer>();
  auto* rm = receiver->AddComponent<RopeMove>();
  rm->Rope.Reset(rope);
  rm->pos1.Reset(low);
  rm->pos2.Reset(high);
  // Despite its name this is a speed. The marks are 6 apart, so a travel time of 2 s would bring
  // the rope to y = 5 after one second, but it is expected at 4, which is 2 units per second.
  rm->time = 2;
  rm->lightActive = "hazards/receiver_on";
  rm->lighDeactive = "hazards/receiver_off";
  tia* beam = MakeBeam({1, 0});
  Run(1.0);
  EXPECT_TRUE(rm->move) << "the beam ends on the receiver";
  EXPECT_EQ(sr->sprite, "hazards/receiver_on");
  EXPECT_NEAR(rope->transform().position().y, 4, 0.1f) << "rising at 2 units per second";
  EXPECT_EQ(low->transform().parent(), nullptr) << "the marks stay where they are in the world";

  mirror->GetComponent<Rigidbody2D>()->SetRotation(45);  // now down, onto the ground
  Run(0.5);
  EXPECT_FALSE(rm->move) << "the beam ends on a wall";
  EXPECT_EQ(sr->sprite, "hazards/receiver_off");
  EXPECT_NEAR(rope->transform().position().y, 3, 0.1f) << "sinking back at 2 units per second";

  mirror->GetComponent<Rigidbody2D>()->SetRotation(-45);
  Run(0.5);
  // The rope has risen for half a second, from about y = 3 back to 4. The receiver must be lit
  // here, or the next step would not show that the lit state is kept.
  ASSERT_TRUE(rm->move);
  mirror->GetComponent<Rigidbody2D>()->SetRotation(0);  // straight back past the start: empty space
  Run(0.5);
  EXPECT_TRUE(rm->move) << "a beam into empty space leaves the receiver as it was";
  EXPECT_NEAR(rope->transform().position().y, 5, 0.15f) << "still rising";
  // The three points are the start, the hit on the mirror and the free end of the reflected beam.
  EXPECT_EQ(beam->Points.size(), 3u);
}

// A harmful laser switched by a button: the level's SwitchedLaser prefab with a grouped
// button, and the self-contained buttons that switch a laser of their own.
enum class LaserSwitch { Grouped, PushButton02, PushButton05 };

// Runs one test for each way of switching a laser. The builder hides the differences in wiring, so
// the test body only sees the kit, the button's place and the hurts.
class SwitchedLaserTest : public HazardTest, public ::testing::WithParamInterface<LaserSwitch> {
 protected:
  /// A laser at (10, 1) shooting left at Blue, and its button at (-9, 1.5), above the ground
  /// (the self-contained buttons count any collider). Returns the kit.
  LaserBeam* MakeSwitchedLaser() {
    Object* button = Box("Button", {-9, 1.5f}, {2, 1}, true);
    Object* holder = nullptr;
    if (GetParam() == LaserSwitch::Grouped) {
      holder = Prefabs::Instantiate(*e, "level/SwitchedLaser", *scene, nullptr, Vec2{10, 1});
      // ASSERT macros return void and cannot be used in this function, so a missing part is
      // reported as null and the test asserts on the result.
      if (!holder) return nullptr;
      holder->transform().SetRotation(180);
      auto* driver = holder->GetComponent<ItemButtonLazer>();
      if (!driver) return nullptr;
      driver->buttonBases = {Ref<ItemButtonBase>(button->AddComponent<ItemButtonBase>())};
    } else {
      holder = scene->CreateObject("SwitchedLaser");
      holder->transform().SetPosition(Vec2{10, 1});
      holder->transform().SetRotation(180);
      auto* kit = scene->CreateObject("Beam", &holder->transform())->AddComponent<LaserBeam>();
      // The harm sits on the holder while the kit sits on its child, and hurts are expected to
      // name the holder, "SwitchedLaser", as their source.
      holder->AddComponent<LaserDetect>()->allLasersInScene.Reset(kit);
      if (GetParam() == LaserSwitch::PushButton02)
        button->AddComponent<PushButton02>()->Laser.Reset(holder);
      else
        button->AddComponent<PushButton05>()->Laser.Reset(holder);
    }
    // The kit is looked up from the holder because its place depends on how the laser was built.
    // The interval and damage are then set alike for all variants, so one timeline fits them.
    LaserBeam* kit = LaserBeam::FindIn(holder);
    auto* harm = holder->GetComponent<LaserDetect>();
    if (!kit || !harm) return nullptr;
    kit->hitInterval = 0.5f;
    harm->damageToGive = 1;
    return kit;
  }
};

TEST_P(SwitchedLaserTest, TheBeamHarmsEveryHitIntervalIsHarmlessWhileTheButtonIsHeldAndHarmsAgainOnRelease) {
  Place(red, {-20, 1});
  LaserBeam* kit = MakeSwitchedLaser();
  ASSERT_NE(kit, nullptr) << "a laser with its harm (and, from the prefab, its button driver)";
  // With hits every 0.5 s the first hurt comes at about 0 s and the second at about 0.5 s, so 0.3
  // s shows one and 0.65 s shows two.
  Run(0.3);
  ASSERT_EQ(Hurts().size(), 1u) << "the first touch harms at once";
  EXPECT_EQ(Hurts()[0].player, static_cast<int>(TypePlayer::Blue));
  EXPECT_FLOAT_EQ(Hurts()[0].damage, 1);
  EXPECT_EQ(Hurts()[0].by, "SwitchedLaser");
  Run(0.35);
  ASSERT_EQ(Hurts().size(), 2u) << "and again after the hit interval";
  EXPECT_NEAR(Hurts()[1].t - Hurts()[0].t, 0.5, 0.05);

  Place(red, {-9, 1});  // Red holds the button
  Run(1.0);
  EXPECT_FALSE(kit->IsOn());
  EXPECT_EQ(Hurts().size(), 2u) << "no harm while the button is held";
  // The button's right edge is at x = -8. A Blue that had drifted that far could press it itself
  // and keep the laser off.
  ASSERT_GT(blue->transform().position().x, -8.f) << "Blue is still in the beam's line";

  Place(red, {-20, 1});  // Red steps off
  // 0.2 s is shorter than the hit interval, so the third hurt shows that the beam harms promptly
  // after release instead of waiting out a new interval.
  Run(0.2);
  EXPECT_TRUE(kit->IsOn());
  ASSERT_EQ(Hurts().size(), 3u) << "harm again once released";
  EXPECT_EQ(Deaths().size(), 1u) << "the third point of the shared health";
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchedLaserTest,
                         ::testing::Values(LaserSwitch::Grouped, LaserSwitch::PushButton02, LaserSwitch::PushButton05),
                         [](const auto& info) {
                           switch (info.param) {
                             case LaserSwitch::Grouped: return std::string("GroupedButton");
                             case LaserSwitch::PushButton02: return std::string("PushButton02");
                             // GoogleTest needs unique names here, so a new LaserSwitch value
                             // needs its own case, or it would share this name.
                             default: return std::string("PushButton05");
                           }
                         });

}  // namespace
}  // namespace hazards_test
