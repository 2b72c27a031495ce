// The enemy's stomp rule and the contact-damage family.
#include <gtest/gtest.h>

#include "HazardFixture.h"
#include "mechanics/enemies/ContactDamage.h"
#include "mechanics/Harm.h"
#include "mechanics/enemies/Enemy.h"
#include "platform/render/SpriteRenderer.h"

namespace hazards_test {
namespace {

// Adds one builder to the shared hazard fixture. The tests put Blue or Red next to a hazard with
// Place, let frames pass, and read the result from the hurt, death and sound records.
class EnemiesTest : public HazardTest {
 protected:
  /// An enemy of radius 1 standing on the ground at x = 20 (kinematic, so it stays put).
  Object* MakeEnemy(bool bonus = false) {
    Object* o = scene->CreateObject("Enemy");
    o->transform().SetPosition(Vec2{20, 1});
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // Radius 1 around a centre at y = 1 makes the circle touch the ground at y = 0 and puts its
    // top at y = 2.
    o->AddComponent<CircleCollider2D>()->SetRadius(1);
    o->AddComponent<EnemyHealthManager>();
    auto* hurt = o->AddComponent<RoudEnemy_Hurt>();
    hurt->bounceOnEnemy = 15;
    hurt->bonusEnemy = bonus;
    return o;
  }
};

TEST_F(EnemiesTest, LandingOnTheEnemyKillsItScoresAndBounces) {
  Object* enemy = MakeEnemy();
  int score = lm->score;
  // Blue starts straight above the enemy, so the first contact comes from above and counts as a
  // stomp, not as a side hit.
  Place(blue, {20, 4.5f});
  float bounced = 0;
  // The loop ends on the frame in which the enemy goes inactive, so bounced keeps Blue's vertical
  // speed from that frame, before gravity can wear it down. The cap of 120 frames (2 s) ends a run
  // in which the stomp never happens.
  for (int f = 0; f < 120 && enemy->activeSelf(); ++f) {
    e->Frame(1.f / 60.f);
    bounced = Vel(blue).y;
  }
  EXPECT_FALSE(enemy->activeSelf()) << "5 damage on 4 health: dead";
  // Health is not clamped at zero: 4 - 5 leaves -1.
  EXPECT_EQ(enemy->GetComponent<EnemyHealthManager>()->enemyHealth, -1);
  EXPECT_GT(bounced, 12.f) << "bounced up at bounceOnEnemy";
  EXPECT_EQ(lm->score - score, 100);
  EXPECT_EQ(Sounds("yeah"), 1);
  EXPECT_TRUE(Hurts().empty());
  EXPECT_EQ(blue->animationControl->skeletonAnimation->GetCurrent(0)->animationName(), "laugh");
}

TEST_F(EnemiesTest, WalkingIntoTheEnemyFromTheSideHurtsWithKnockbackUnlessItIsABonus) {
  for (bool bonus : {false, true}) {
    SCOPED_TRACE(bonus ? "bonus enemy" : "enemy");
    // GoogleTest has already called SetUp before this body and calls TearDown after it, so the
    // fixture must stand two SetUps in a row at the start and two TearDowns in a row at the end.
    // The fresh scene keeps the first round's hurts and sounds out of the second.
    SetUp();
    Object* enemy = MakeEnemy(bonus);
    // Blue is level with the enemy's centre and 2.6 to its left. At 6 units per second it can
    // cover 3 in the half second, enough to touch the enemy from the side.
    Place(blue, {17.4f, 1});
    blue->rigidBody->SetVelocity({6, 0});
    Run(0.5);
    EXPECT_TRUE(enemy->activeSelf());
    if (bonus) {
      EXPECT_TRUE(Hurts().empty());
      EXPECT_EQ(Sounds("dameSfx"), 0);
    } else {
      ASSERT_EQ(Hurts().size(), 1u);
      EXPECT_FLOAT_EQ(Hurts()[0].damage, 1);
      EXPECT_EQ(Hurts()[0].by, "Enemy");
      EXPECT_TRUE(blue->knockFromRight) << "Blue is left of the enemy";
      EXPECT_EQ(Sounds("dameSfx"), 1);
    }
    TearDown();
  }
}

TEST_F(EnemiesTest, TheTrunkCrushesACharacterOnlyWhenItsTriggerAlsoTouchesTheGround) {
  Object* trunk = scene->CreateObject("Trunk");
  trunk->transform().SetPosition(Vec2{3, 4});
  auto* rb = trunk->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  auto* col = trunk->AddComponent<BoxCollider2D>();
  col->SetSize({2, 1});
  col->SetTrigger(true);
  auto* crush = trunk->AddComponent<CheckTroncDamePlayer>();
  rb->SetVelocity({0, -2});
  Wake();
  while (trunk->transform().position().y > 2.2f) e->Frame(1.f / 60.f);
  // The trunk is 1 high, so stopping near y = 2.2 leaves its lower edge at about 1.7: in reach of
  // Blue, still clear of the ground.
  rb->SetVelocity({0, 0});
  Run(0.5);
  EXPECT_TRUE(crush->checkPlayer) << "Blue is under the trunk";
  EXPECT_FALSE(crush->checkBot);
  EXPECT_TRUE(Hurts().empty()) << "no ground under the trunk yet";
  rb->SetVelocity({0, -2});
  // At 2 units per second the lower edge needs about 0.85 s for the remaining 1.7 units, so one
  // second brings the trigger to the ground.
  Run(1.0);
  EXPECT_TRUE(crush->checkBot);
  ASSERT_EQ(Hurts().size(), 1u);
  EXPECT_EQ(Hurts()[0].player, 1);
  EXPECT_FLOAT_EQ(Hurts()[0].damage, 5) << "a death blow";
  EXPECT_EQ(Deaths().size(), 1u);
}

TEST_F(EnemiesTest, AScreamingZoneLeftEarlyStillHarms) {
  Object* zone = Box("Scream", {3, 1}, {3, 3}, true);
  auto* s = zone->AddComponent<Screaming>();
  // The harm is due 1 s after the scream. The checks fall at about 0.7 s, when nothing has
  // happened yet, and 1.2 s, when Blue is hurt although it left the zone at 0.2 s.
  s->TimeToWait = 1;
  Wake();
  Run(0.2);
  EXPECT_EQ(Sounds("screamingZone"), 1) << "a scream at once";
  Place(blue, {15, 1});  // leaves long before the harm
  Run(0.5);
  EXPECT_TRUE(Hurts().empty());
  Run(0.5);
  ASSERT_EQ(Hurts().size(), 1u);
  EXPECT_EQ(Hurts()[0].player, 1);
  EXPECT_EQ(Hurts()[0].by, "Scream");
}

TEST_F(EnemiesTest, ARedLightHarmsOnlyWhileItShowsItsRedPicture) {
  // The large health keeps Blue alive through repeated hurts.
  hm->currentHealth = 1000;
  Object* light = Box("Light", {20, 0.5f}, {3, 1}, false, "Ground", 12);
  auto* sr = light->AddComponent<SpriteRenderer>();
  light->AddComponent<RedGreen>();
  sr->sprite = "hazards/Base04_GREEN";
  Place(blue, {20, 2});
  Run(0.4);
  EXPECT_TRUE(Hurts().empty());
  sr->sprite = "hazards/Base04_RED";
  // The light's top is at y = 1. Putting Blue back above it gives a new landing after the sprite
  // has changed to red.
  Place(blue, {20, 2.05f});
  Run(1.0);
  EXPECT_GE(HurtsOf(TypePlayer::Blue), 2) << "again whenever the knocked-back character lands on it";
}

TEST_F(EnemiesTest, HurtOnContactAndItsTriggerFormHarmWithKnockback) {
  hm->currentHealth = 1000;
  Object* saw = Box("Saw", {20, 1}, {1, 1}, true);
  saw->AddComponent<HurtPlayerOnContact>()->damageToGive = 2;
  Object* spikes = Box("Spikes", {30, 1}, {1, 1}, true);
  spikes->AddComponent<HurtPlayerOnContactTrigger>()->destroyMe = true;
  Place(blue, {20, 1});
  Run(0.1);
  // Red is placed only after Blue has met the saw, which fixes the journal order checked below:
  // Saw first, then Spikes.
  Place(red, {30, 1});
  Run(0.1);
  ASSERT_EQ(Hurts().size(), 2u);
  EXPECT_EQ(Hurts()[0].by, "Saw");
  EXPECT_FLOAT_EQ(Hurts()[0].damage, 2);
  EXPECT_EQ(Hurts()[1].by, "Spikes");
  EXPECT_GT(red->knockbackCounter, 0.f);
  EXPECT_FALSE(scene->Find("Spikes")) << "destroyMe";
  EXPECT_EQ(Sounds("dameSfx"), 2);
}

}  // namespace
}  // namespace hazards_test

namespace hazards_test {
namespace {

TEST_F(EnemiesTest, TheJournalListsHurtsAsAppliedWithTheirSourceButNotThoseOfADeadCharacter) {
  Object* saw = scene->CreateObject("Saw");
  mechanics::Hurt(red, 1, saw);
  blue->isCheckDead = true;
  mechanics::Hurt(blue, 1, saw);  // ignored by the dead-check
  hm->HurtPlayer(1, TypePlayer::Red);  // no source given
  // Without the health rule a hurt of 1 is applied as 10, and the journal shows the applied
  // amount.
  FirebaseRemote::Instance()->gameRemote.hasHealth = false;
  mechanics::Hurt(red, 1, saw);  // every hurt is fatal: 10 applied
  // Four hurts are dealt but three are listed, since the one on the dead Blue leaves no entry.
  // Player 0 is Red and player 1 is Blue.
  ASSERT_EQ(Hurts().size(), 3u);
  EXPECT_EQ(Hurts()[0].player, 0);
  EXPECT_EQ(Hurts()[0].by, "Saw");
  EXPECT_EQ(Hurts()[1].by, "");
  EXPECT_FLOAT_EQ(Hurts()[2].damage, 10);
  // The shared health goes from 3 to 2 to 1 with Red's first two hurts, so only the last one, of
  // 10, kills.
  ASSERT_EQ(Deaths().size(), 1u);
  EXPECT_EQ(Deaths()[0].player, 0);
  // The remote settings are a shared instance outside the scene, so the flag is put back for the
  // tests that follow.
  FirebaseRemote::Instance()->gameRemote.hasHealth = true;
}

}  // namespace
}  // namespace hazards_test
