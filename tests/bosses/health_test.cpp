// The shared health manager of the boss families: half-health change, death show timing,
// a carried-over health, and which families take a stomp only while resting.
#include <gtest/gtest.h>

#include "bosses/Boss1_Movement.h"
#include "bosses/Boss_5_Movement.h"
#include "gameplay/level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace engine;

namespace {

// Each test gets its own engine and one empty scene, whose builder only reports success, so
// everything a boss can find there was put in by SetUp or MakeBoss.
class BossHealthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Random::Seed(3);
    e = std::make_unique<Engine>();
    e->scenes().SetBuildList({{"Arena", ""}});
    e->scenes().RegisterBuilder("Arena", [](Scene&, const BuildEntry&, std::string&) { return true; });
    e->scenes().LoadScene("Arena");
    s = e->scenes().activeScene();
    player = s->CreateObject("Player");
    // Six children P0 to P5, of which only index 5 starts hidden. The half-health test reads that
    // child again to see it switched on together with the coins.
    for (int i = 0; i < 6; ++i) s->CreateObject("P" + std::to_string(i), &player->transform())->SetActive(i != 5);
    coinHalf = s->CreateObject("CoinHalf");
    coinHalf->SetActive(false);
  }
  // Builds a boss of any family from its three component types. Full health is 4, so a
  // carried-over 1.5 reads 1.5 / 4 = 0.375 on the bar and the second single hit reaches half.
  template <class Health, class Giver, class Hurt>
  Health* MakeBoss() {
    Object* boss = s->CreateObject("Boss");
    s->CreateObject("BossSkin", &boss->transform());
    auto* h = boss->AddComponent<Health>();
    h->enemyHealth = 4;
    h->coinHalf.Reset(coinHalf);
    boss->AddComponent<Giver>()->damageToGiveToEnemy = 1;
    boss->AddComponent<Hurt>();
    return h;
  }
  void Run(double seconds) {
    // Fifty frames make a second. Adding 0.5 before the cast rounds to the nearest frame, so 0.46
    // s gives 23 frames even if the product lands just under 23.
    for (int i = 0, n = static_cast<int>(seconds * 50 + 0.5); i < n; ++i) e->Frame(0.02f);
  }
  std::unique_ptr<Engine> e;
  Scene* s = nullptr;
  Object* player = nullptr;
  Object* coinHalf = nullptr;
};

TEST_F(BossHealthTest, HalfCoinsHalfASecondAfterTheSecondHitAndDeathShowOnTheNextStepAfterTheFourth) {
  auto* h = MakeBoss<BossHeathManager, BossGiveDamage, BossHurtPlayer>();
  Run(0.1);
  EXPECT_FLOAT_EQ(h->BarValue(), 1.f);
  h->GiveDamage(1);
  h->GiveDamage(1);
  EXPECT_TRUE(h->wasSet);
  // 23 frames end before the 0.5 s wait is over; the 5 frames of the next run bring the total to
  // 0.56 s, just past it.
  Run(0.46);
  EXPECT_FALSE(coinHalf->activeSelf()) << "the half coins wait 0.5 s";
  Run(0.1);
  EXPECT_TRUE(coinHalf->activeSelf());
  EXPECT_TRUE(bosses::Child(player, 5)->activeSelf());
  h->GiveDamage(1);
  h->GiveDamage(1);
  // The fourth hit empties the health, but the end is noticed in a frame and not inside
  // GiveDamage, hence the single 0.02 s step.
  EXPECT_FALSE(h->isEnd);
  Run(0.02);
  EXPECT_TRUE(h->isEnd);
}

TEST_F(BossHealthTest, CarriedOverHealthStartsAtItsShareWithoutHalfCoinsAndIsConsumed) {
  // Has to be set before the boss runs its first frame, as the saved share is taken up and cleared
  // when the fight starts.
  LevelManager::headBossSave() = 1.5f;
  auto* h = MakeBoss<BossHeathManager, BossGiveDamage, BossHurtPlayer>();
  Run(1.0);
  EXPECT_FLOAT_EQ(h->BarValue(), 0.375f);
  EXPECT_TRUE(h->wasSet);
  EXPECT_FALSE(coinHalf->activeSelf());
  EXPECT_EQ(LevelManager::headBossSave(), 0.f);
  h->SaveMyHeath();
  EXPECT_EQ(LevelManager::headBossSave(), 1.5f);
}

TEST_F(BossHealthTest, LaterFamiliesTakeDamageOnlyWhileTheBossRests) {
  // The mover sits on an object of its own and is not linked to the boss by the test.
  Object* mover = s->CreateObject("Mover");
  auto* m = mover->AddComponent<Boss_5_Movement>();
  auto* h = MakeBoss<Boss5HeathManager, Boss5GiveDamage, Boss5HurtPlayer>();
  Run(0.1);
  h->GiveDamage(1);
  EXPECT_FLOAT_EQ(h->startHeath, 4.f) << "not resting: no damage";
  m->isResting = true;
  m->canMove = true;
  h->GiveDamage(1);
  EXPECT_FLOAT_EQ(h->startHeath, 3.f);
  Run(1.0);
  EXPECT_FALSE(coinHalf->activeSelf()) << "only the first boss drops half coins";
}

}  // namespace
