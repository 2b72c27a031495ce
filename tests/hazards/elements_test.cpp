// Water, lava and ice over spikes: whom they harm and when.
#include <gtest/gtest.h>

#include "HazardFixture.h"
#include "mechanics/elements/FireAndLava.h"
#include "mechanics/elements/Ice.h"
#include "mechanics/elements/Water.h"

namespace hazards_test {
namespace {

// Most hazards stand at x = 20 or beyond, away from the characters' starting places, so nothing is
// harmed until a test moves someone in.
class ElementsTest : public HazardTest {
 protected:
  /// A pool of water 4 wide on the ground at x = 20 (both characters start outside it).
  Water* MakeWater(int type, float timeToWait, int damage = 1) {
    // The trigger spans x 18 to 22 and y 0 to 2, so a character placed at (20, 1) is in the middle
    // and one at x = 30 is well outside.
    Object* o = Box("Water", {20, 1}, {4, 2}, true);
    auto* w = o->AddComponent<Water>();
    w->type = type;
    w->TimeToWait = timeToWait;
    w->damageToGive = damage;
    w->check = true;  // as if on screen
    return w;
  }
};

TEST_F(ElementsTest, WaterHarmsOnlyTheOtherColourAfterTimeToWaitAndAgainWhileItStays) {
  struct Case {
    int type;            // Red 0, Blue 1, Other 2
    TypePlayer who;
    bool harmed;
  };
  const Case cases[] = {
      {0, TypePlayer::Red, false}, {0, TypePlayer::Blue, true},  //
      {1, TypePlayer::Red, true},  {1, TypePlayer::Blue, false},  //
      {2, TypePlayer::Red, true},  {2, TypePlayer::Blue, true},
  };
  // Each case builds its own level and takes it down again, so the hurts counted for one case
  // cannot include those of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE("water type " + std::to_string(c.type) + ", " + (c.who == TypePlayer::Red ? "Red" : "Blue"));
    SetUp();
    // The usual health is 3, which one damage per step would use up almost at once, and a death
    // would upset the count.
    hm->currentHealth = 1000;  // room for many hurts
    Water* w = MakeWater(c.type, 1.0f);
    PlayerController* pc = c.who == TypePlayer::Red ? red : blue;
    Place(pc, {20, 1});
    Run(0.9);
    EXPECT_EQ(HurtsOf(c.who), 0) << "nothing before TimeToWait";
    // Brings the stay to 1.5 s, which leaves 0.5 s of harm after the 1 s delay. Ten hurts is a low
    // bound that does not depend on the exact step count.
    Run(0.6);
    int after = HurtsOf(c.who);
    if (c.harmed) {
      EXPECT_GE(after, 10) << "hurt at every step once the first delay has run out";
      EXPECT_EQ(Hurts().back().by, "Water");
      EXPECT_FLOAT_EQ(Hurts().back().damage, 1);
    } else {
      EXPECT_EQ(after, 0) << "the water of its own colour spares it";
    }
    // Water of type 0 or 1 must also harm TypePlayer::Other. For type 2 the line passes whatever
    // Harms answers.
    EXPECT_TRUE(w->Harms(TypePlayer::Other) || c.type == 2);
    TearDown();
  }
}

TEST_F(ElementsTest, HarmStartedBeforeLeavingStillLands) {
  hm->currentHealth = 1000;
  MakeWater(2, 0.5f);
  Place(blue, {20, 1});
  Run(0.1);
  Place(blue, {30, 1});  // out after a few steps
  Run(1.0);
  int n = HurtsOf(TypePlayer::Blue);
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 10) << "only the steps spent inside";
}

TEST_F(ElementsTest, TwoSplashesWithinTwoSecondsSoundOnceButABoxAlwaysSounds) {
  hm->currentHealth = 1000;
  // A delay far longer than the test keeps the water from hurting, so only the splashes matter.
  Water* w = MakeWater(2, 100.f);
  Place(blue, {20, 1});
  Run(0.3);
  Place(blue, {30, 1});
  Run(0.3);
  Place(blue, {20, 1});  // the second splash, 0.6 s after the first
  Run(0.3);
  EXPECT_EQ(Sounds("water"), 1);
  // Made at x = 40, clear of the pool, then made dynamic and moved in, so that the water sees it
  // enter.
  Object* crate = Box("Crate", {40, 1}, {1, 1}, false, "Box");
  crate->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
  crate->GetComponent<Rigidbody2D>()->SetPosition({21, 1.5f});
  Run(0.2);
  EXPECT_EQ(Sounds("water"), 2) << "a box sounds without the 2 s limit";
  Place(blue, {30, 1});
  // Now 3.1 s after the first splash (0.3 + 0.3 + 0.3 + 0.2 + 2.0), so the 2 s limit has run out.
  Run(2.0);
  EXPECT_TRUE(w->canSound) << "re-armed 2 s after the splash";
  Place(blue, {20, 1});
  Run(0.2);
  EXPECT_EQ(Sounds("water"), 3);
  w->check = false;  // off screen
  Place(blue, {30, 1});
  // Waiting out the limit again leaves the cleared check flag as the only reason for the silence.
  Run(2.1);
  Place(blue, {20, 1});
  Run(0.2);
  EXPECT_EQ(Sounds("water"), 3) << "water that is not visible makes no splash";
}

// The samples sit 0.1 s either side of each switch. Switches to cool come at 3, 11 and 19 s and
// back to boiling at 6.5 and 14.5 s, so each kind repeats every 8 s.
TEST_F(ElementsTest, LavaWithDelayOneBoilsCoolsAndBoilsOnAnEightSecondPeriod) {
  Object* o = Box("Lava", {30, 0.5f}, {4, 1}, false, "DamageGround", 12);
  Object* glow = scene->CreateObject("Glow", &o->transform());
  auto* sr = glow->AddComponent<SpriteRenderer>();
  auto* lava = o->AddComponent<LavarPlatform>();
  lava->delay = 1;
  lava->lavar.Reset(sr);
  // One frame first, so that the lava's clock has started before t0 is taken.
  Run(1.0 / 60);
  double t0 = Now();
  // Harmful 0-3, safe 3-6.5, harmful 6.5-11, safe 11-14.5, harmful 14.5-19.
  const struct {
    double t;
    int state;
  } samples[] = {{0.5, 0}, {2.9, 0}, {3.1, 1}, {6.4, 1}, {6.6, 0}, {10.9, 0}, {11.1, 1}, {14.4, 1}, {14.6, 0}, {18.9, 0}, {19.1, 1}};
  for (const auto& s : samples) {
    // Runs only the time still missing up to the sample, so rounding to whole frames does not add
    // up over 19 s.
    Run(t0 + s.t - Now());
    EXPECT_EQ(lava->State(), s.state) << "at " << s.t << " s";
    EXPECT_EQ(lava->JumpHurts(), s.state == 0 ? 1 : 0);
  }
  // The last sample was at 19.1 s, just after cooling began, and the alpha must already be down to
  // 0.2.
  EXPECT_NEAR(sr->color.a, 0.2f, 0.02f) << "the glow has faded: cooled lava";
}

TEST_F(ElementsTest, LavaHurtsWhoeverIsInItOnlyWhileItBoils) {
  hm->currentHealth = 1000;
  Object* o = Box("Lava", {20, 1}, {4, 2}, true);
  auto* lava = o->AddComponent<LavarPlatform>();
  lava->delay = 1;
  Place(red, {20, 1});
  Run(0.5);
  int boiling = HurtsOf(TypePlayer::Red);
  EXPECT_GE(boiling, 20) << "a hurt at every step while boiling";
  // From 3.5 s the next 2 s end at 5.5 s, inside the cool stretch of 3 to 6.5 s, so not a single
  // new hurt is allowed.
  Run(3.0);  // now cooled (3.5 s)
  int before = HurtsOf(TypePlayer::Red);
  Run(2.0);
  EXPECT_EQ(HurtsOf(TypePlayer::Red), before) << "cooled lava is safe";
}

TEST_F(ElementsTest, IceOverSpikesWithTimeIceThreeIsHarmfulFrom485Seconds) {
  Object* o = Box("IceSpikes", {30, 0.5f}, {4, 1}, false, "RestrickGround", 12);
  Object* sheet = scene->CreateObject("Sheet", &o->transform());
  auto* sr = sheet->AddComponent<SpriteRenderer>();
  // Not fully opaque, so the last check shows that the ice returns to the alpha it started with
  // and not simply to 1.
  sr->color.a = 225 / 255.f;
  auto* ice = o->AddComponent<IceSpikeFerr>();
  ice->timeIce = 3;
  ice->timeSpike = 2;
  ice->iceBody.Reset(sr);
  Run(1.0 / 60);
  double t0 = Now();
  Run(t0 + 4.80 - Now());
  EXPECT_FALSE(ice->canDie);
  EXPECT_EQ(o->tag(), "RestrickGround");
  EXPECT_EQ(Sounds("IceFerHide"), 2) << "two cracks so far";
  Run(t0 + 4.90 - Now());
  EXPECT_TRUE(ice->canDie);
  EXPECT_EQ(o->tag(), "DamageGround");
  EXPECT_EQ(ice->JumpHurts(), 1);
  // The fade ends at 4.85 + 0.45 = 5.30 s; this looks 0.05 s later.
  Run(t0 + 5.35 - Now());
  EXPECT_LT(sr->color.a, 0.05f) << "clear 0.45 s later";
  Run(t0 + 6.80 - Now());
  EXPECT_TRUE(ice->canDie) << "harmful until timeSpike after the melt";
  Run(t0 + 6.90 - Now());
  EXPECT_FALSE(ice->canDie);
  EXPECT_EQ(o->tag(), "RestrickGround");
  Run(t0 + 8.0 - Now());
  EXPECT_EQ(Sounds("IceFerShow"), 1);
  EXPECT_NEAR(sr->color.a, 225 / 255.f, 0.02f) << "whole again";
}

TEST_F(ElementsTest, ExposedSpikesHurtACharacterOnThemWithKnockback) {
  hm->currentHealth = 1000;
  Object* o = Box("IceSpikes", {20, 0.5f}, {4, 1}, false, "RestrickGround", 12);
  auto* ice = o->AddComponent<IceSpikeFerr>();
  ice->timeIce = 0.1f;
  // The box's top is at y = 1, so Blue drops a little and comes to rest on it. It must be hurt
  // without entering anew, as it is already there when the ice melts.
  Place(blue, {20, 2.1f});
  Run(1.0);
  EXPECT_EQ(HurtsOf(TypePlayer::Blue), 0) << "the ice is whole";
  // Goes one frame at a time for up to 1.5 s and stops at the first hurt, so the knockback counter
  // is read before it can run down.
  for (int f = 0; f < 90 && HurtsOf(TypePlayer::Blue) == 0; ++f) e->Frame(1.f / 60.f);
  ASSERT_GT(HurtsOf(TypePlayer::Blue), 0) << "the resting character is hurt once the spikes are out";
  EXPECT_GT(blue->knockbackCounter, 0.f);
  EXPECT_GT(Sounds("dameSfx"), 0);
}

TEST_F(ElementsTest, ABoxOnIceSlidesWithoutFrictionAndTheIceTakesItsMaterialBack) {
  Object* o = Box("Ice", {20, 0.5f}, {6, 1}, false, "Ground", 12);
  auto* col = o->GetComponent<BoxCollider2D>();
  // A friction of 0.9 is easy to tell from the 0 set during contact, so the last check proves that
  // this very material came back.
  col->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.9f, 0}));
  o->AddComponent<IcePlatform>();
  Object* crate = Box("Crate", {20, 1.6f}, {1, 1}, false, "Box");
  crate->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
  Run(0.2);
  EXPECT_FLOAT_EQ(col->friction(), 0.f) << "frictionless while the box touches it";
  // Moved far off so that the contact ends, which is the moment the ice has to give the material
  // back.
  crate->GetComponent<Rigidbody2D>()->SetPosition({40, 5});
  Run(0.2);
  EXPECT_FLOAT_EQ(col->friction(), 0.9f) << "its own material is back";
}

}  // namespace
}  // namespace hazards_test

namespace hazards_test {
namespace {

// The controller asks the ground's surface components how harmful a jump off it is.
TEST_F(ElementsTest, AJumpOffBoilingLavaOrExposedSpikesHurtsByOneAndOffCooledLavaNot) {
  struct Case {
    const char* what;
    bool lava;
    // The number runs opposite ways for the two surfaces: 0 is the harmful state for lava and the
    // harmless one for spikes.
    int state;  // lava: 0 boiling, 1 cool; spikes: 1 exposed, 0 whole
    int hurts;
  };
  const Case cases[] = {{"boiling lava", true, 0, 1}, {"cooled lava", true, 1, 0},
                        {"exposed spikes", false, 1, 1}, {"whole ice", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Cooled lava keeps the "DamageGround" tag, so its zero hurts must come from the surface's own
    // answer. Whole ice has the other tag, as it would in play. The box's top is at y = 0.5, under
    // Blue.
    Object* o = Box("Surface", {3, 0.25f}, {6, 0.5f}, false, c.lava || c.state ? "DamageGround" : "RestrickGround", 12);
    if (c.lava) {
      auto* lava = o->AddComponent<LavarPlatform>();
      lava->delay = 100;  // stays as set
      lava->SetState(c.state);
    } else {
      auto* ice = o->AddComponent<IceSpikeFerr>();
      // The long timeIce keeps the melt from starting, so canDie and the tag stay as set here by
      // hand.
      ice->timeIce = 100;
      ice->canDie = c.state == 1;
    }
    Place(blue, {3, 1.55f});
    Run(0.5);
    // Taken after Blue has settled, so hurts from landing or standing on the surface are left out
    // and the difference belongs to the jump.
    int before = HurtsOf(TypePlayer::Blue);
    Key("up", true);
    Run(2.0 / 60);
    Key("up", false);
    Run(0.1);
    EXPECT_EQ(HurtsOf(TypePlayer::Blue) - before, c.hurts);
    if (c.hurts) {
      // The hurt is recorded under the name of the ground object.
      EXPECT_EQ(Hurts().back().by, "Surface");
    }
    TearDown();
  }
}

}  // namespace
}  // namespace hazards_test
