// The timed bomb, the fire pit, the floe, the icicle, the rollers and the shattering sprite.
#include <gtest/gtest.h>

#include "HazardFixture.h"
#include "mechanics/elements/FireAndLava.h"
#include "mechanics/elements/Ice.h"
#include "mechanics/enemies/Enemy.h"
#include "mechanics/projectiles/Bomb.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShatter.h"

namespace hazards_test {
namespace {

using MoreHazardsTest = HazardTest;

TEST_F(MoreHazardsTest, TheTimedBombBlinksFromOneSecondAndBlowsAfterFourOrFiveSeconds) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    // The fuse length is random. A fixed seed makes each round repeatable, and the four seeds give
    // several draws.
    Random::Seed(seed);
    // The seed in the name keeps Find from meeting a bomb of another round.
    Object* o = scene->CreateObject("Bomb" + std::to_string(seed));
    o->transform().SetPosition(Vec2{20, 1});
    o->AddComponent<SpriteRenderer>()->sprite = "hazards/bomb";
    Object* blast = scene->CreateObject("Blast", &o->transform());
    auto* circle = blast->AddComponent<CircleCollider2D>();
    circle->SetTrigger(true);
    // The blast collider starts disabled; the bomb has to enable it when it blows.
    circle->SetEnabled(false);
    auto* bomb = o->AddComponent<Bomb>();
    bomb->circle.Reset(circle);
    double t0 = Now();
    // Sounds add up over the rounds, so each round compares with its own starting counts.
    int blinks0 = Sounds("blink"), booms0 = Sounds("boom");
    Run(0.9);
    EXPECT_EQ(Sounds("blink"), blinks0) << "quiet for the first second";
    double blown = 0;
    bool enabledAtBlast = false;
    // 400 frames are about 6.7 s on top of the 0.9 s already run, enough for the longer fuse and
    // the removal after it. The loop ends as soon as the bomb is gone.
    for (int f = 0; f < 400 && scene->Find("Bomb" + std::to_string(seed)); ++f) {
      e->Frame(1.f / 60.f);
      // Both values are taken in the first frame with a new boom. The collider must be read now,
      // because it disappears with the bomb a moment later.
      if (!blown && Sounds("boom") > booms0) blown = Now() - t0, enabledAtBlast = circle->enabled();
    }
    EXPECT_TRUE((blown > 4.0 && blown < 4.3) || (blown > 5.0 && blown < 5.3)) << "blew at " << blown;
    EXPECT_TRUE(enabledAtBlast) << "the blast collider acts at the blast";
    // Blinking from 1 s to the shorter fuse's 4 s at one blink per 0.2 s gives about 15.
    EXPECT_GT(Sounds("blink") - blinks0, 14) << "a blink every 0.2 s";
    EXPECT_FALSE(scene->Find("Bomb" + std::to_string(seed))) << "gone 0.1 s after the blast";
  }
}

TEST_F(MoreHazardsTest, TheFirePitBurnsForTimeUpAndRestsForTimeDown) {
  Object* o = scene->CreateObject("Pit");
  Object* flame = scene->CreateObject("Flame", &o->transform());
  auto* col = flame->AddComponent<BoxCollider2D>();
  auto* pit = o->AddComponent<FirePit>();
  pit->collider.Reset(col);
  pit->timeWait = 0.5f;
  pit->timeDown = 1;
  pit->timeUp = 2;
  // AddComponent came before the collider and times were set, so Awake is called by hand to start
  // from the finished setup.
  pit->Awake();
  Run(1.0 / 60);
  double t0 = Now();
  // Runs up to an absolute time after t0, so frame rounding does not add up over the checks. The
  // times must therefore be given in rising order.
  auto at = [&](double t) { Run(t0 + t - Now()); return col->enabled(); };
  EXPECT_FALSE(at(1.4)) << "resting: timeWait, then timeDown";
  EXPECT_TRUE(at(1.6)) << "burning from 1.5 s";
  EXPECT_TRUE(at(3.4));
  // The flame burns from 1.5 s to 3.5 s. The second rest lasts only timeDown, to 4.5 s, because
  // timeWait applies once, at the start.
  EXPECT_FALSE(at(3.6)) << "out after timeUp";
  EXPECT_TRUE(at(4.6)) << "and again after timeDown";
}

TEST_F(MoreHazardsTest, AFloeBreaksUnderTheFirstCharacterAndLetsItThrough) {
  Object* o = Box("Floe", {20, 1.5f}, {3, 0.5f}, false, "Ground", 12);
  Object* look = scene->CreateObject("FloeLook", &o->transform());
  auto* sa = look->AddComponent<SkeletonAnimation>();
  sa->dataName = "floe";
  Object* bits = scene->CreateObject("FloeBits", &o->transform());
  bits->SetActive(false);
  auto* floe = o->AddComponent<IceOnWater>();
  floe->skeletonAnimation.Reset(sa);
  floe->boxParent.Reset(o->GetComponent<BoxCollider2D>());
  floe->iceBreak.Reset(bits);
  // Called by hand because the references were filled in after the component was created; this is
  // where the idle animation speed of 0.4 is set.
  floe->OnEnable();
  EXPECT_FLOAT_EQ(sa->timeScale, 0.4f);
  Place(blue, {20, 3});
  // Blue falls from y = 3 onto the floe's top at y = 1.75, which starts the break.
  Run(0.3);
  EXPECT_TRUE(floe->isBreak);
  EXPECT_EQ(Sounds("IceWater"), 1);
  EXPECT_TRUE(o->GetComponent<BoxCollider2D>()->enabled()) << "the break animation plays first";
  // At the doubled speed of 0.8 the animation takes 1.25 s, so it is over within this run.
  Run(1.5);  // 1 s of animation at 0.4 x 2
  EXPECT_FALSE(o->GetComponent<BoxCollider2D>()->enabled()) << "the character falls through";
  EXPECT_TRUE(bits->activeSelf());
  EXPECT_FALSE(look->activeSelf());
  EXPECT_EQ(Sounds("IceBreak"), 1);
  Run(2.1);
  EXPECT_FALSE(o->activeSelf()) << "gone 2 s later";
}

TEST_F(MoreHazardsTest, AnIcicleDropsWhenACharacterPassesUnderAndBreaksIntoPooledSplinters) {
  Pool({PoolKind::IceDestroyFx});
  Object* o = scene->CreateObject("Icicle");
  o->transform().SetPosition(Vec2{20, 8});
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  o->AddComponent<BoxCollider2D>()->SetSize({0.5f, 1.5f});
  Object* zone = scene->CreateObject("IcicleZone", &o->transform());
  // In world space the zone reaches from y = -0.5 to 6.5 and from x = 19 to 21: down to the
  // ground, but below the icicle's own tip at 7.25.
  zone->transform().SetLocalPosition(Vec2{0, -5});
  auto* z = zone->AddComponent<BoxCollider2D>();
  z->SetSize({2, 7});
  z->SetTrigger(true);
  auto* fall = o->AddComponent<IceFall>();
  fall->gravityValue = 3;
  Run(0.5);
  EXPECT_FALSE(fall->falling);
  EXPECT_NEAR(o->transform().position().y, 8, 1e-3) << "hangs still";
  Place(blue, {20, 1});
  Run(0.1);
  EXPECT_TRUE(fall->falling);
  // The body starts without gravity so that it hangs; falling means that IceFall gives it
  // gravityValue.
  EXPECT_FLOAT_EQ(rb->gravityScale(), 3);
  EXPECT_EQ(Sounds("IceFall"), 1);
  Run(1.5);
  EXPECT_FALSE(scene->Find("Icicle")) << "broke on what it hit";
  EXPECT_EQ(Sounds("IceFallBreak"), 1);
  bool fx = false;
  // rfind with position 0 compares only the start of the text, so this finds journal entries that
  // begin with the kind's name and "@".
  for (const auto& p : gameplay::Journal::Current().pooled) fx |= p.rfind("IceDestroyFx@", 0) == 0;
  EXPECT_TRUE(fx);
}

TEST_F(MoreHazardsTest, ThePatrollingRollerTurnsAtItsMarks) {
  Object* o = scene->CreateObject("Roller");
  o->transform().SetPosition(Vec2{20, 1});
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(3);
  o->AddComponent<CircleCollider2D>()->SetRadius(0.9f);
  Object* left = scene->CreateObject("P1");
  left->transform().SetPosition(Vec2{18, 1});
  Object* right = scene->CreateObject("P2");
  right->transform().SetPosition(Vec2{22, 1});
  Object* look = scene->CreateObject("RollerLook", &o->transform());
  auto* sa = look->AddComponent<SkeletonAnimation>();
  sa->dataName = "enemy";
  auto* m = o->AddComponent<EnemyMovement>();
  m->skeleton.Reset(sa);
  m->moveSpeed = 360;
  m->point1.Reset(left);
  m->point2.Reset(right);
  // Start values beyond the roller's range, so the first frame replaces both.
  float minX = 100, maxX = -100;
  for (int f = 0; f < 600; ++f) {
    e->Frame(1.f / 60.f);
    minX = std::min(minX, o->transform().position().x);
    maxX = std::max(maxX, o->transform().position().x);
  }
  // The roller must come within half a unit of each mark. The outer limits of 15 and 25 leave it
  // room to roll on while it turns.
  EXPECT_LT(minX, 18.5f);
  EXPECT_GT(maxX, 21.5f);
  EXPECT_EQ(sa->GetCurrent(0)->animationName(), "Roll");
  EXPECT_GT(minX, 15.f) << "turned back at the left mark";
  EXPECT_LT(maxX, 25.f) << "turned back at the right mark";
}

TEST_F(MoreHazardsTest, TheChasingRollerGoesForTheNearerCharacterWithinItsRadius) {
  Object* o = scene->CreateObject("Chaser");
  // Blue is 6 away and Red 12, so only Blue is within the radius of 8.
  o->transform().SetPosition(Vec2{9, 1});
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(3);
  o->AddComponent<CircleCollider2D>()->SetRadius(0.9f);
  Object* detect = scene->CreateObject("Detect", &o->transform());
  auto* d = detect->AddComponent<CircleCollider2D>();
  d->SetRadius(8);
  d->SetTrigger(true);
  auto* chase = o->AddComponent<RoundEnemyMove>();
  chase->DistanceToPlayer = 8;
  chase->ForceToApply = 20;
  chase->JumpEnemyHeight = 6;
  Run(1.0);
  ASSERT_TRUE(chase->player) << "something stays in its trigger";
  EXPECT_EQ(chase->player.get(), blue->object()) << "Blue (x = 3) is nearer than Red (x = -3)";
  EXPECT_TRUE(chase->HasSetAnimRoll);
  EXPECT_LT(o->transform().position().x, 8.5f) << "rolling towards Blue";
  EXPECT_LT(chase->nextJump(), Now() + 6.01) << "a jump timer is running";
}

TEST_F(MoreHazardsTest, AShatteredSpriteFliesApartFadesAndIsGone) {
  Object* o = scene->CreateObject("Crate");
  o->transform().SetPosition(Vec2{0, 5});
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = "hazards/crate_break";
  sr->size = {2, 2};
  auto* s = o->AddComponent<SpriteShatter>();
  s->columns = 3;
  s->rows = 2;
  ASSERT_TRUE(s->Shatter({0, 4}, 5));
  EXPECT_FALSE(s->Shatter({0, 4}, 5)) << "breaks once";
  EXPECT_FALSE(sr->enabled()) << "the whole sprite is hidden";
  // 3 columns by 2 rows make 6 cells, and so 12 triangles.
  ASSERT_EQ(s->pieceCount(), 12) << "two triangles per cell";
  // Each triangle's area is half the cross product of two edges, taken as an absolute value so
  // that the winding does not matter. The 2 by 2 sprite must add up to 4.
  float area = 0;
  for (const auto& p : s->pieces())
    area += 0.5f * std::fabs((p.corner[1].x - p.corner[0].x) * (p.corner[2].y - p.corner[0].y) -
                             (p.corner[2].x - p.corner[0].x) * (p.corner[1].y - p.corner[0].y));
  EXPECT_NEAR(area, 4.f, 1e-3) << "the pieces cover the sprite exactly";
  Vec2 before = s->pieces()[0].centre;
  // The pieces are stepped by hand without frames. The checks fall at 0.3 s (opaque), 0.9 s
  // (fading) and 1.4 s (gone, with nothing left to draw).
  s->Simulate(0.3f);
  EXPECT_GT((s->pieces()[0].centre - before).Length(), 0.3f) << "flying";
  EXPECT_FLOAT_EQ(s->alpha(), 1.f);
  s->Simulate(0.6f);
  EXPECT_LT(s->alpha(), 0.6f) << "fading over the last part of its life";
  s->Simulate(0.5f);
  EXPECT_EQ(s->pieceCount(), 0);
  DrawList list;
  s->Draw(list);
  EXPECT_TRUE(list.commands().empty());
}

}  // namespace
}  // namespace hazards_test
