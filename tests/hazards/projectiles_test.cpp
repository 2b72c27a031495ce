// Turrets and bullets, bombs, the falling-spike zone and the hammer.
#include <gtest/gtest.h>

#include "HazardFixture.h"
#include "gameplay/hud/ScoreManager.h"
#include "mechanics/Effects.h"
#include "mechanics/projectiles/Arrow.h"
#include "mechanics/projectiles/Bomb.h"
#include "mechanics/projectiles/Hammer.h"
#include "mechanics/projectiles/SpawnObj.h"
#include "mechanics/projectiles/Turret.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/data/Prefabs.h"

namespace hazards_test {
namespace {

// Builds a turret from parts and counts its shots through the pool journal, which records each
// bullet taken even after it has broken and gone back.
class ProjectilesTest : public HazardTest {
 protected:
  /// A jungle turret at `pos` firing left, with its real skeleton.
  Turret* MakeTurret(Vec2 pos) {
    Object* o = scene->CreateObject("Turret");
    o->transform().SetPosition(pos);
    Object* bodyObj = scene->CreateObject("TurretBody", &o->transform());
    auto* sa = bodyObj->AddComponent<SkeletonAnimation>();
    sa->dataName = "turret_jungle";
    Object* fp = scene->CreateObject("FirePoint", &o->transform());
    // The muzzle sits 1.4 to the left of the turret, on the side it fires to.
    fp->transform().SetLocalPosition(Vec2{-1.4f, 0});
    auto* t = o->AddComponent<Turret>();
    t->listSkeleton = {Ref<SkeletonAnimation>(sa)};
    t->firePoint.Reset(fp);
    t->Awake();  // the body was given after creation
    return t;
  }
  // Counts journal entries that start with the bullet kind's name. The count covers the whole test
  // so far, not just the last run.
  int BulletsTaken() const {
    int n = 0;
    for (const auto& p : gameplay::Journal::Current().pooled) n += p.rfind("BulletJungle@", 0) == 0;
    return n;
  }
};

TEST_F(ProjectilesTest, TurretFiresAtMostOncePerSecondWithinTenUnitsAndIdlesOutOfRange) {
  Pool({PoolKind::BulletJungle, PoolKind::FxDestroyBulletJungle});
  Turret* t = MakeTurret({14.5f, 1.2f});  // Blue at x = 3: 11.5 away, out of range
  Run(3);
  EXPECT_FALSE(t->playerInRange);
  EXPECT_EQ(BulletsTaken(), 0) << "no character within 10 units: the turret stays idle";

  // The shield spans x = 6.5 to 7.5, between the muzzle at 9.6 and Blue at 3, so Blue stays unhurt
  // and in place while shots are counted.
  Box("Shield", {7, 2}, {1, 4}, false, "Ground", 12);  // the bullets break on it
  t->transform().SetPosition(Vec2{11.f, 1.2f});  // 8 units from Blue
  // Shots at about 0, 1, 2 and 3 s fit into 3.05 s, which gives four at most.
  Run(3.05);
  EXPECT_TRUE(t->playerInRange);
  int shots = BulletsTaken();
  EXPECT_GE(shots, 3);
  EXPECT_LE(shots, 4) << "at most one shot per second (the first at once)";
  EXPECT_EQ(t->animShoot, "shoot") << "the jungle body uses its own animation names";
  EXPECT_TRUE(Hurts().empty());
}

TEST_F(ProjectilesTest, BulletHurtsACharacterWithKnockbackAndBreaksOnAWallWithoutHarm) {
  Pool({PoolKind::BulletJungle, PoolKind::FxDestroyBulletJungle});
  // The wall's near face is at x = -7.5. The first shot starts at x = -5, already past Red at -3,
  // so it meets nothing else on its way left.
  Box("Wall", {-8, 2}, {1, 4}, false, "Ground", 12);
  Run(0.1);  // the pool sets up on its first frame

  auto fire = [&](Vec2 at, Arrow::Direction d) {
    Object* b = mechanics::TakePooled(PoolKind::BulletJungle, Vec3{at.x, at.y, 0});
    Arrow* a = b->GetComponent<Arrow>();
    a->ChangeDirection(d);
    a->isBecameVisible = true;
    return b;
  };
  // At a wall: no hurt, a destroy effect returned later, the map's destroy sound.
  Object* b1 = fire({-5.f, 2.f}, Arrow::Direction::Left);
  Run(0.5);
  EXPECT_FALSE(b1->activeSelf()) << "the bullet is back in the pool";
  EXPECT_TRUE(Hurts().empty());
  EXPECT_EQ(Sounds("BulletDestroy"), 1);
  EXPECT_EQ(Sounds("dameSfx"), 0);
  bool fx = false;
  for (const auto& p : gameplay::Journal::Current().pooled) fx |= p.rfind("FxDestroyBulletJungle@", 0) == 0;
  EXPECT_TRUE(fx);

  // At Blue (x = 3), from the right and above its centre.
  Object* b2 = fire({8.f, 1.3f}, Arrow::Direction::Left);
  Run(0.5);
  EXPECT_FALSE(b2->activeSelf());
  // The shot at the wall left no hurt, so this single entry belongs to the second bullet.
  ASSERT_EQ(Hurts().size(), 1u);
  EXPECT_EQ(Hurts()[0].player, 1);
  EXPECT_FLOAT_EQ(Hurts()[0].damage, 1);
  EXPECT_EQ(Hurts()[0].by, "BulletJungle");
  // One point off the shared health of 3.
  EXPECT_FLOAT_EQ(hm->currentHealth, 2);
  EXPECT_TRUE(blue->knockFromRight) << "Blue is left of the bullet";
  EXPECT_TRUE(blue->knockFromUp) << "Blue is below the bullet";
  EXPECT_EQ(Sounds("dameSfx"), 1);
}

TEST_F(ProjectilesTest, ABulletBreaksOnAPushableBoxAndLeavesItWhereItStood) {
  Pool({PoolKind::BulletJungle, PoolKind::FxDestroyBulletJungle});
  // A wooden box on the ground between the gun and Red (x = -3): dynamic, like a level's box.
  Object* box = Box("WoodBox", {0, 0.7f}, {1.4f, 1.4f}, false, "Box", 17);
  box->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
  box->GetComponent<Rigidbody2D>()->SetMass(1.5f);
  box->GetComponent<Rigidbody2D>()->SetGravityScale(3);
  Run(0.5);  // the pool sets up and the box settles
  // Measured after the box has settled, so that only a push by the bullet counts.
  const float x0 = box->transform().position().x;

  // The bullet starts 0.8 to the right of the box's near face at x = 0.7, with Red behind the box
  // in the line of fire.
  Object* b = mechanics::TakePooled(PoolKind::BulletJungle, Vec3{1.5f, 0.6f, 0});
  b->GetComponent<Arrow>()->ChangeDirection(Arrow::Direction::Left);
  Run(1.0);
  EXPECT_FALSE(b->activeSelf()) << "the bullet is back in the pool";
  EXPECT_TRUE(Hurts().empty()) << "the box took the shot";
  EXPECT_NEAR(box->transform().position().x, x0, 0.1f) << "a spent bullet does not keep pressing the box";
}

TEST_F(ProjectilesTest, BossBulletFallsWithAWholeGravityScaleBetweenOneAndSix) {
  Pool({PoolKind::BulletJungle});
  Run(0.1);
  // The gravity scale is drawn at random, so twenty bullets are checked. Comparing with the
  // rounded value shows that it is a whole number.
  for (int i = 0; i < 20; ++i) {
    Object* b = gameplay::GetPooled(PoolKind::BulletJungle, Vec3{0, 8, 0});
    Arrow* a = b->GetComponent<Arrow>();
    a->isLevelBoss = true;
    a->ChangeGravity();
    float g = a->R2->gravityScale();
    EXPECT_GE(g, 1);
    EXPECT_LE(g, 6);
    EXPECT_FLOAT_EQ(g, std::round(g));
  }
}

TEST_F(ProjectilesTest, CountdownBombBlinksFasterPushesAndHurtsItsTargetOnce) {
  // The score is static and outlives a scene, so it is cleared for the check of exactly 100.
  ScoreManager::Reset();
  Object* crate = Box("Crate", {-1.5f, 0.5f}, {1, 1});
  crate->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
  crate->SetTag("Box");
  Object* bombObj = scene->CreateObject("Bomb");
  bombObj->transform().SetPosition(Vec2{0.5f, 1.f});
  auto* bomb = bombObj->AddComponent<Bomb_Count_Down>();
  // The bomb waits disabled until its trigger zone enables it; its countdown is measured from that
  // moment.
  bomb->SetEnabled(false);
  bomb->timeLeft = 5;
  // Red, 3.5 away, is also within this distance, yet only the chosen target, Blue, may be hurt.
  bomb->distanceToBomb = 4;
  Object* zone = Box("BombZone", {0, 1}, {12, 4}, true);
  zone->AddComponent<Bomb_Trigger>()->TheBomb.Reset(bombObj);
  Wake();
  double woke = 0;
  // The comma joins two statements in the loop body, so woke ends up as the time just after the
  // frame that enabled the bomb.
  for (int f = 0; f < 30 && !bomb->enabled(); ++f) e->Frame(1.f / 60.f), woke = Now();
  ASSERT_TRUE(bomb->enabled()) << "a character inside the zone woke the bomb";
  EXPECT_EQ(bomb->Player.get(), blue) << "Blue (2.5 away) is nearer than Red (3.5 away)";

  std::vector<double> blinks;
  // 330 frames are 5.5 s, a little more than the fuse of 5 s. Each rise of the sound count stores
  // one time, and the gaps between these times are compared below.
  for (int f = 0, seen = 0; f < 330; ++f) {
    e->Frame(1.f / 60.f);
    if (Sounds("blink") > seen) seen = Sounds("blink"), blinks.push_back(Now());
  }
  ASSERT_GE(blinks.size(), 4u);
  EXPECT_NEAR(blinks[0] - woke, 1.0, 0.1) << "the first blink after about timeLeft / 5";
  // Each gap is compared with the one before it. The small allowance lets equal gaps pass, since
  // blinks fall on whole frames.
  for (size_t i = 2; i < blinks.size(); ++i)
    EXPECT_LT(blinks[i] - blinks[i - 1], blinks[i - 1] - blinks[i - 2] + 1e-6) << "blinking quickens";
  EXPECT_EQ(Sounds("boom"), 1);
  EXPECT_FALSE(scene->Find("Bomb")) << "the bomb is gone";
  EXPECT_EQ(HurtsOf(TypePlayer::Blue), 1) << "its target is hurt once";
  EXPECT_EQ(HurtsOf(TypePlayer::Red), 0);
  EXPECT_EQ(ScoreManager::score(), 100);
  // The crate began at x = -1.5, left of the bomb at 0.5, so a push away from the bomb lowers its
  // x.
  EXPECT_LT(crate->transform().position().x, -2.f) << "the crate was pushed away from the bomb";
}

TEST_F(ProjectilesTest, TwoCharactersInASpikeZoneRunTwoSequencesAndOneLeavingStopsBoth) {
  Pool({PoolKind::SpikeFall});
  Object* from = scene->CreateObject("From");
  from->transform().SetPosition(Vec2{-4, 12});
  Object* to = scene->CreateObject("To");
  to->transform().SetPosition(Vec2{4, 12});
  Object* zoneObj = Box("SpikeZone", {0, 2}, {10, 4}, true);
  auto* zone = zoneObj->AddComponent<SpawnObj>();
  zone->pos1.Reset(from);
  zone->pos2.Reset(to);
  zone->time = 0.5f;
  Wake();
  // One sequence alone could spawn at most three spikes in 1.2 s (at 0, 0.5 and 1.0 s), so the
  // four expected below need both.
  Run(1.2);
  EXPECT_TRUE(zone->isSpawn);
  EXPECT_EQ(zone->runningSequences(), 2) << "one spawn sequence per character inside";
  int spikes = 0;
  for (const auto& p : gameplay::Journal::Current().pooled) spikes += p.rfind("SpikeFall@", 0) == 0;
  EXPECT_GE(spikes, 4) << "both sequences spawn";

  // Red's exit clears the state shared by both sequences, so Blue's stops too, although Blue never
  // left.
  Place(red, {-20, 1});  // Red leaves the zone
  Run(1.5);
  EXPECT_FALSE(zone->isSpawn);
  EXPECT_EQ(zone->runningSequences(), 0) << "spawning stops for both, though Blue stays";
}

TEST_F(ProjectilesTest, HammerReturnsOneSecondAfterTheCharacterLeavesEvenIfItComesBack) {
  Object* hammer = scene->CreateObject("Hammer");
  hammer->transform().SetPosition(Vec2{20, 10});
  Object* up = scene->CreateObject("Up");
  up->transform().SetPosition(Vec2{20, 10});
  Object* down = scene->CreateObject("Down");
  down->transform().SetPosition(Vec2{20, 0});
  Object* plate = Box("EventPoint", {3, 1}, {2, 2}, true);
  auto* ev = plate->AddComponent<EventPointForHammer>();
  ev->hammer.Reset(hammer);
  ev->startPos.Reset(up);
  ev->endPos.Reset(down);
  ev->moveSpeed = 2;
  Wake();
  // The hammer goes from y = 10 towards 0 at 2 units per second, so it is near 8 after one second.
  Run(1.0);
  ASSERT_TRUE(ev->moveOn) << "Blue stands on the event point";
  float y0 = hammer->transform().position().y;
  EXPECT_NEAR(y0, 8.f, 0.15f) << "out at moveSpeed";

  Place(blue, {10, 1});  // leaves
  Run(0.5);
  EXPECT_TRUE(ev->moveOn) << "still going out within the second";
  Place(blue, {3, 1});  // comes back within that second
  // With the earlier 0.5 s this makes 1.2 s since Blue left, past the one-second delay, so the
  // return has begun although Blue is on the plate again.
  Run(0.7);
  EXPECT_FALSE(ev->moveOn) << "the pending return is not cancelled";
  // The way back is measured from here, when the hammer is already returning, so the outward path
  // does not blur the speed.
  float y1 = hammer->transform().position().y;
  Run(1.0);
  EXPECT_NEAR(hammer->transform().position().y - y1, 2.f / 3.f, 0.1f) << "back at a third of the speed";
}

// The shipped hammer: its head is harmless while it hangs (a ball rolls under it) and to a ball
// that waits on the plate, but a head that comes down on a ball hurts it by 5.
TEST_F(ProjectilesTest, TheHammerPrefabHurtsTheBallItComesDownOn) {
  // A hurt of 5 would use up the normal health of 3; with 100 the ball survives and the hurts can
  // be counted.
  hm->currentHealth = 100;
  Object* root = Prefabs::Instantiate(*e, "level/Hammer", *scene, nullptr, {20, 0});
  ASSERT_NE(root, nullptr);
  Transform* headAt = root->transform().Find("HammerHead");
  ASSERT_NE(headAt, nullptr);

  Place(red, {-3, 1});
  Place(blue, {20, 1});
  Run(1.0);
  EXPECT_EQ(HurtsOf(TypePlayer::Blue), 0) << "a hanging head is no harm to a ball below";
  EXPECT_NEAR(headAt->position().y, 3.2f, 0.05f) << "nobody on the plate";

  // The plate lies at x = 16, 4 to the left of the hammer, so one ball can hold it down while the
  // other waits under the head.
  Place(red, {16, 1});  // on the plate, the head comes down on Blue
  Run(1.2);
  EXPECT_EQ(HurtsOf(TypePlayer::Red), 0) << "waiting on the plate is safe";
  // Exactly one hurt, although the run goes on for 1.2 s after Red steps on the plate. Red has
  // none, so the last journal entry is Blue's.
  ASSERT_EQ(HurtsOf(TypePlayer::Blue), 1);
  EXPECT_FLOAT_EQ(Hurts().back().damage, 5.f);
  EXPECT_EQ(Hurts().back().by, "HammerHead");
}
}  // namespace
}  // namespace hazards_test
