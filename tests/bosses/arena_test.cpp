// The boss arenas loaded from the build list and run headless: the timing of each boss's
// attack pieces as a player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BossArena.h"
#include "bosses/BossHazards.h"
#include "bosses/Boss2_Movement.h"
#include "bosses/Boss_11_Movement.h"
#include "bosses/Boss_5_Movement.h"

using namespace engine;

namespace {

using bosstest::BossArenaTest;
using bosstest::kDt;

// Samples both beams after every frame and compares when each came on and how long it stayed on.
TEST_F(BossArenaTest, Boss8LaserShowsTheWarningBeamThenTheRealBeamForAThirdOfASecond) {
  Load("Boss8");
  // The component sits on a child of the named object, hence the true: the name is matched against
  // the parent. The search includes inactive objects, as both beams may start switched off.
  Object* fake = FindInactive<bosses::BossLaserBeam>("LaserBoss8Fake", true);
  Object* real = FindInactive<bosses::BossLaserBeam>("LaserBoss8", true);
  ASSERT_TRUE(fake && real);
  Stretches warn, beam;
  RunTo(120, [&](float t) {
    warn.Sample(fake->activeInHierarchy(), t);
    beam.Sample(real->activeInHierarchy(), t);
  });
  ASSERT_FALSE(beam.lengths.empty()) << "no laser attack in 120 s";
  ASSERT_EQ(warn.starts.size(), beam.starts.size() + 0) << "every real beam follows a warning";
  // Goes by finished beams, because one still lit when the run ends has a start but no length.
  for (size_t i = 0; i < beam.lengths.size(); ++i) {
    // Changes are seen only at frame ends, so each measured time may be off by about a frame at
    // either edge.
    EXPECT_NEAR(beam.lengths[i], 0.3f, 2 * kDt);
    EXPECT_LT(warn.starts[i], beam.starts[i]);
    // The warning goes off as the real beam comes on.
    EXPECT_NEAR(warn.starts[i] + warn.lengths[i], beam.starts[i], 2 * kDt);
  }
}

// Waits for the journal to report a drop, then checks the bodies just before and just after the
// three-second reset.
TEST_F(BossArenaTest, Boss1SkyAttackDropsEightGroupsAndPutsEachBackThreeSecondsLater) {
  Load("Boss1");
  Object* sky = Find("SpikesSky");
  ASSERT_NE(sky, nullptr);
  auto& journal = bosses::BossJournal::Current();
  // Entries may already be there, so this attack's drops are counted from this size on.
  size_t before = journal.drops.size();
  ASSERT_TRUE(RunUntil([&] { return journal.drops.size() > before; }, 150)) << "no sky attack in 150 s";
  float dropped = t_;
  // All eight drops start together (a group may be picked more than once).
  std::vector<std::string> names(journal.drops.begin() + static_cast<long>(before), journal.drops.end());
  ASSERT_EQ(names.size(), 8u);
  struct Body {
    Object* o;
    Vec2 rest;
  };
  std::vector<Body> bodies;
  for (const std::string& name : names) {
    Object* g = Find(name);
    ASSERT_NE(g, nullptr);
    EXPECT_LT(g->transform().GetSiblingIndex(), 15u) << "picked among the first 15";
    for (size_t i = 0; i < 2; ++i) {
      Object* b = bosses::Child(g, i);
      // The resting place is read in the frame that logs the drop. The check to within 0.001 below
      // relies on the body not having moved by then. A group picked twice is listed twice, which
      // does no harm as the bodies are only read.
      bodies.push_back({b, b->transform().position().xy()});
    }
  }
  // Together with the later run this brackets the reset: still down at about 2.967 s, back by
  // about 3.017 s.
  RunTo(dropped + 3 - 2 * kDt);
  for (const Body& b : bodies) EXPECT_LT(b.o->transform().position().y, b.rest.y - 1) << b.o->name() << " falls";
  RunTo(dropped + 3 + kDt);
  for (const Body& b : bodies) {
    auto* rb = b.o->GetComponent<Rigidbody2D>();
    // Position alone is not enough: with gravity or speed left over, the body would drop again at
    // once.
    EXPECT_EQ(rb->gravityScale(), 0.f) << b.o->name();
    EXPECT_EQ(rb->velocity().y, 0.f) << b.o->name();
    EXPECT_NEAR(b.o->transform().position().x, b.rest.x, 1e-3) << b.o->name();
    EXPECT_NEAR(b.o->transform().position().y, b.rest.y, 1e-3) << b.o->name() << " is back where it hung";
  }
  EXPECT_EQ(journal.drops.size() - before, 8u) << "one sky attack drops eight groups, no more";
}

TEST_F(BossArenaTest, ABossLaserPassesOverACharacterTakenOutOfTheLevel) {
  Load("Boss8");
  auto* beam = FindInactive<bosses::BossLaserBeam>("LaserBoss8", true)->GetComponentInChildren<bosses::BossLaserBeam>(true);
  ASSERT_NE(beam, nullptr);
  // Load has already switched both characters off; Red() finds inactive ones too.
  PlayerController* red = Red();
  ASSERT_TRUE(red && !red->object()->activeSelf());
  float pool = Pool(), lowest = pool;
  bool fired = false;
  RunTo(120, [&](float) {
    // Red is put on the beam after every frame, so the next step begins with the two in the same
    // place, wherever the beam moves.
    red->transform().SetPosition(beam->transform().position());
    fired |= beam->isOn && beam->object()->activeInHierarchy();
    // Keeps the lowest value rather than the last, so a loss that is later made good still shows.
    lowest = std::min(lowest, Pool());
  });
  // Without a beam that fired, an unchanged pool would prove nothing.
  ASSERT_TRUE(fired) << "no laser in 120 s";
  EXPECT_FLOAT_EQ(lowest, pool) << "the beam hurt a character that is not in the level";
}

// A group counts as falling while its first child has gravity, so the drop and the reset both show
// as changes of gravityScale.
TEST_F(BossArenaTest, Boss7PatternDropsFourGroupsHalfASecondApartEachBackThreeSecondsAfterItsReset) {
  Load("Boss7");
  std::vector<Object*> groups;
  for (int i = 0; i < 8; ++i) groups.push_back(Find("SkyGroup" + std::to_string(i)));
  std::vector<Stretches> falling(8);
  std::vector<Vec2> rest;
  for (Object* g : groups) rest.push_back(bosses::Child(g, 0)->transform().position().xy());
  std::vector<float> backAt;
  RunTo(90, [&](float t) {
    for (int i = 0; i < 8; ++i) {
      auto* rb = bosses::Child(groups[i], 0)->GetComponent<Rigidbody2D>();
      // Read before Sample overwrites it, so the frame in which a fall ends can be told apart and
      // the position checked in that very frame.
      bool was = falling[i].was;
      falling[i].Sample(rb->gravityScale() > 0, t);
      if (was && !falling[i].was) {
        Vec2 p = bosses::Child(groups[i], 0)->transform().position().xy();
        EXPECT_NEAR(p.x, rest[i].x, 1e-3);
        EXPECT_NEAR(p.y, rest[i].y, 1e-3) << "group " << i << " is put back where it hung";
      }
    }
  });
  std::vector<float> drops;
  for (int i = 0; i < 8; ++i) {
    for (float s : falling[i].starts) drops.push_back(s);
    // The next group drops 0.5 s later, and then the reset waits its 3 s.
    for (float l : falling[i].lengths) EXPECT_NEAR(l, 3.5f, 2 * kDt) << "group " << i;
  }
  ASSERT_GE(drops.size(), 4u) << "no falling-spike pattern in 90 s";
  std::sort(drops.begin(), drops.end());
  // Patterns come in fours: 0.5 s apart within one, far apart between two.
  ASSERT_EQ(drops.size() % 4, 0u);
  // The inner loop starts at 1, so the gap between two patterns is left out: for drops at 10,
  // 10.5, 11 and 11.5 s it compares three gaps and then moves on to the next four.
  for (size_t k = 0; k < drops.size(); k += 4)
    for (size_t j = 1; j < 4; ++j) EXPECT_NEAR(drops[k + j] - drops[k + j - 1], 0.5f, 2 * kDt);
}

TEST_F(BossArenaTest, Boss2ChargeKeepsItsSpeedAcrossATurningMarkAndEndsInARest) {
  Load("Boss2");
  auto* m = game_.engine().FindObjectOfType<Boss2_Movement>();
  ASSERT_TRUE(m && m->point1 && m->point2);
  float left = m->point1->transform().position().x, right = m->point2->transform().position().x;
  ASSERT_TRUE(RunUntil([&] { return m->isGoring && m->canMove; }, 240)) << "no spinning charge in 240 s";
  // The sign is the direction, so comparing the whole value later catches a turn as well as a
  // change of pace.
  const int charge = m->speed;
  EXPECT_EQ(std::abs(charge), Boss2_Movement::kChargeSpeed);
  float past = 0;
  // Advances one frame at a time, so the speed is checked in each frame spent beyond a mark.
  while (m->isGoring && m->canMove) {
    RunTo(t_ + kDt);
    float x = m->transform().position().x;
    // Negative between the marks, positive outside by the distance overshot. With marks at 10 and
    // 30, x 20 gives -10 and x 31.5 gives 1.5.
    float beyond = std::max(left - x, x - right);
    if (beyond < 0) continue;
    past = std::max(past, beyond);
    EXPECT_EQ(m->speed, charge) << "the mark turned the charge at x " << x;
    EXPECT_FALSE(m->canAction) << "an action could start at the mark";
  }
  // Also proves that the checks in the loop ran, since they are skipped between the marks.
  EXPECT_GT(past, 1.f) << "the charge races on past the mark";
  EXPECT_TRUE(m->isResting) << "the charge ends in its rest, not in a new action";
}

// Stomps twice in one rest: the first hit must cost one health and start the roll, the second must
// cost nothing.
TEST_F(BossArenaTest, Boss21RollsAwayOneAndAHalfSecondsAfterAHitAndTakesNoMoreDamageThatRest) {
  Load("Boss21");
  auto* m = game_.engine().FindObjectOfType<Boss21_Movement>();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(RunUntil([&] { return m->isResting; }, 150)) << "no rest in 150 s";
  RunTo(t_ + 0.3f);
  float health = Health()->startHeath;
  Stomp();
  ASSERT_TRUE(touched_);
  EXPECT_FLOAT_EQ(Health()->startHeath, health - 1);
  // Stomp runs three more frames after the touch, so the 1.5 s is counted from touchedAt_ and not
  // from t_.
  float hit = touchedAt_;
  // Red leaves so that no further contact can disturb the timing or the health.
  Park();
  float x0 = m->transform().position().x;
  RunTo(hit + 1.5f - 2 * kDt);
  EXPECT_FALSE(m->canMove) << "rolled before the hit sequence's 1.5 s";
  RunTo(hit + 1.5f + 2 * kDt);
  EXPECT_TRUE(m->canMove);
  EXPECT_EQ(bosses::CurrentClip(m->skeletonAnimation.get()), "roll");
  EXPECT_TRUE(m->isResting) << "the rest has not ended yet";
  RunTo(t_ + 0.8f);
  EXPECT_GT(std::abs(m->transform().position().x - x0), 1.f) << "it rolls away";
  // The second stomp only means something within the same rest, so this is checked before it and
  // again after it.
  ASSERT_TRUE(m->isResting);
  health = Health()->startHeath;
  // Health should not change this time, so Stomp can notice the touch only by Red's bounce or a
  // change in the pool.
  Stomp();
  ASSERT_TRUE(touched_) << "Red never reached the rolling boss";
  EXPECT_TRUE(m->isResting) << "the second stomp came after the rest";
  EXPECT_FLOAT_EQ(Health()->startHeath, health) << "the hit switched this rest's damage off";
}

TEST_F(BossArenaTest, Boss11FiresTwoBurstsPerAttack) {
  Load("Boss11");
  auto& journal = bosses::BossJournal::Current();
  std::vector<float> bursts;
  // Carries over between frames, so each journal entry is looked at once and gets the time of the
  // frame in which it appeared.
  size_t seen = journal.spawns.size();
  RunTo(40, [&](float t) {
    for (; seen < journal.spawns.size(); ++seen)
      if (journal.spawns[seen].rfind("bosses/BackSpikes11@", 0) == 0) bursts.push_back(t);
  });
  ASSERT_GE(bursts.size(), 2u);
  ASSERT_EQ(bursts.size() % 2, 0u) << "bursts come in pairs";
  // 2 s of the first burst, 0.3 s, then the clip's time to its event.
  for (size_t k = 0; k + 1 < bursts.size(); k += 2) {
    // The fixed waits add up to 2.3 s, less a frame for sampling; the upper limit leaves up to 1.2
    // s for the clip to reach its event.
    EXPECT_GT(bursts[k + 1] - bursts[k], 2.3f - kDt);
    EXPECT_LT(bursts[k + 1] - bursts[k], 3.5f);
  }
}

TEST_F(BossArenaTest, Boss21SweepFiresOneSideForFourSecondsAfterAWarningOnThatSide) {
  Load("Boss21");
  Object* warnL = FindInactive<bosses::BossWarning>("Warn21L");
  Object* warnR = FindInactive<bosses::BossWarning>("Warn21R");
  // A beam's object may be active while the beam is off, so firing needs isOn as well as an active
  // object.
  auto* beamL = Find("Sweep21LBeam")->GetComponent<bosses::BossLaserBeam>();
  auto* beamR = Find("Sweep21RBeam")->GetComponent<bosses::BossLaserBeam>();
  ASSERT_TRUE(warnL && warnR && beamL && beamR);
  Stretches wl, wr, bl, br;
  RunTo(150, [&](float t) {
    wl.Sample(warnL->activeInHierarchy(), t);
    wr.Sample(warnR->activeInHierarchy(), t);
    bl.Sample(beamL->isOn && beamL->object()->activeInHierarchy(), t);
    br.Sample(beamR->isOn && beamR->object()->activeInHierarchy(), t);
    // Sample has just stored this frame's state in was, so this compares the two sides at the same
    // moment.
    EXPECT_FALSE(bl.was && br.was) << "both sides at once at " << t;
  });
  ASSERT_FALSE(bl.starts.empty() && br.starts.empty()) << "no sweep in 150 s";
  // Both sides go through the same checks. A side that was not used has no warnings and no beams,
  // and passes; the assertion above makes sure one of them fired.
  for (auto side : {std::pair{&wl, &bl}, std::pair{&wr, &br}}) {
    Stretches& w = *side.first;
    Stretches& b = *side.second;
    ASSERT_EQ(w.starts.size(), b.starts.size());
    for (size_t i = 0; i < b.lengths.size(); ++i) {
      EXPECT_NEAR(b.starts[i] - w.starts[i], 1.5f, 2 * kDt);
      EXPECT_NEAR(b.lengths[i], 4.f, 2 * kDt);
    }
  }
}

// Counts landings by the camera shakes they cause and closes a series when a rest begins.
TEST_F(BossArenaTest, Boss5JumpsFourOrFiveTimesPerSeriesThenRests) {
  Load("Boss5");
  auto* m = game_.engine().FindObjectOfType<Boss_5_Movement>();
  ASSERT_NE(m, nullptr);
  auto& journal = bosses::BossJournal::Current();
  std::vector<int> series;
  int landings = 0;
  size_t seen = journal.shakes.size();
  bool resting = false;
  RunTo(80, [&](float) {
    for (; seen < journal.shakes.size(); ++seen) landings += journal.shakes[seen] == "SmallExplosion";
    // Acts only on the first frame of a rest. Five shakes followed by a rest store 5 and start
    // again from 0; the later frames of that rest store nothing.
    if (m->isResting && !resting) {
      series.push_back(landings);
      landings = 0;
    }
    resting = m->isResting;
  });
  ASSERT_GE(series.size(), 3u);
  for (int n : series) {
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 5);
  }
}

TEST_F(BossArenaTest, ARollingBossTravelsAsItsCircleRolls) {
  // 120 degrees a second on a circle of radius 2 is 4.2 units a second: from its place at
  // x 24 the first boss reaches its left mark (x 10) a few seconds after it starts rolling.
  Load("Boss1");
  Object* boss = Find("Boss1");
  ASSERT_NE(boss, nullptr);
  // Stays at -1 if the mark is not reached, which fails the lower bound below.
  float reached = -1;
  RunTo(20, [&](float t) {
    if (reached < 0 && boss->transform().position().x <= 10.f) reached = t;
  });
  // The 14 units take about 3.3 s at that speed, so most of the time before arrival is the wait
  // before it rolls.
  EXPECT_GT(reached, 7.f) << "it rolls only after its appearance";
  EXPECT_LT(reached, 12.f);
}

}  // namespace

namespace {

using bosstest::BossArenaTest;

// With the boss sounds off, the shared slam raises its dust but neither shakes the camera
// nor calls in small enemies; the ice boss's slam shakes all the same.
struct SilentSlamCase {
  // Serves both as the scene to load and as the test's name suffix, so it must be unique and hold
  // only letters, digits or underscores.
  const char* scene;
  // Whether the slam is expected to shake the camera even with the sounds off.
  bool shakes;
};

class SilentSlamTest : public BossArenaTest, public ::testing::WithParamInterface<SilentSlamCase> {};

TEST_P(SilentSlamTest, SoundsOffMeansNoSpawnAndOnlyTheIceBossShakes) {
  const SilentSlamCase& c = GetParam();
  Load(c.scene);
  // Both scenes are expected to hold this component, which lets one test body drive both bosses.
  auto* m = game_.engine().FindObjectOfType<Boss_5_Movement>();
  ASSERT_NE(m, nullptr);
  auto& journal = bosses::BossJournal::Current();
  size_t shakes0 = journal.shakes.size();
  int enemies0 = journal.enemiesSpawned;
  bool slammed = false;
  RunTo(14, [&](float) {
    // Cleared after every frame, so a value set by the boss's own code does not last beyond the
    // frame that set it.
    m->check = false;
    for (const std::string& s : journal.spawns) slammed |= s.rfind("bosses/SlamSmoke@", 0) == 0;
  });
  // Without a slam, the counts below would stay unchanged for the wrong reason.
  ASSERT_TRUE(slammed) << c.scene << " did not slam in its first attack";
  EXPECT_EQ(journal.enemiesSpawned, enemies0);
  // Boss6 must add no shake at all; Boss7 must add at least one.
  EXPECT_EQ(journal.shakes.size() > shakes0, c.shakes);
}

INSTANTIATE_TEST_SUITE_P(Arenas, SilentSlamTest,
                         ::testing::Values(SilentSlamCase{"Boss6", false}, SilentSlamCase{"Boss7", true}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
