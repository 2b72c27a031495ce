/*
 * Checks how score and coins are earned and shown: pickup by touch or magnet, rewards for emptied
 * groups, the bonus effect, the displays and the checkpoints. A pickup reaches the score through
 * the level controller at 50 per unit of worth, while haptics and pooled effects are read back
 * from the journal. Contacts need physics, so a test puts a character in place and steps before it
 * checks. Scores and sounds are compared as exact totals, which makes double counting visible.
 */
#include "CollectFixture.h"
#include "gameplay/hud/AddCoin.h"
#include "gameplay/hud/AddItem.h"
#include "gameplay/pickups/CoinEffect.h"
#include "gameplay/pickups/CheckPoint.h"
#include "gameplay/pickups/CoinPickup.h"
#include "gameplay/pickups/DesBonusEffActiveStep.h"
#include "gameplay/pickups/GroupCoin.h"
#include "gameplay/hud/ScoreManager.h"
#include "platform/render/TextRenderer.h"

namespace collect_test {
namespace {

class CoinTest : public CollectTest {
 protected:
  // Builds a coin with a trigger circle and a separate child for its look, so that a test can see
  // the look vanish while the coin object lives on. The child and the worth are filled in after
  // the component has been added.
  CoinPickup* MakeCoin(Vec2 pos, Transform* parent = nullptr, int worth = 1) {
    Object* o = Make("Coin", pos, parent);
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->SetTrigger(true);
    Object* look = Make("Look", pos, &o->transform());
    auto* coin = o->AddComponent<CoinPickup>();
    coin->child.Reset(look);
    coin->numberOfCoins = worth;
    return coin;
  }
};

TEST_F(CoinTest, EachCoinAddsFiftyThroughTheLevelController) {
  CoinPickup* a = MakeCoin({3, 0});
  // Worth 2, so it adds 100 and brings the total from 50 to 150.
  MakeCoin({6, 0}, nullptr, 2);
  Put(red, {3, 0});
  Step(2);
  EXPECT_TRUE(a->taken());
  EXPECT_EQ(lm->score, 50);
  EXPECT_FALSE(a->child->activeSelf());
  EXPECT_FALSE(a->circleTrigger->enabled());
  EXPECT_EQ(Sounds("star"), 1);
  EXPECT_EQ(gameplay::Journal::Current().haptics, std::vector<int>{4});  // light impact
  ASSERT_EQ(gameplay::Journal::Current().pooled.size(), 1u);
  // A result of 0 from rfind with start 0 means that the entry begins with this text, so the
  // remaining digits of the position do not matter.
  EXPECT_EQ(gameplay::Journal::Current().pooled[0].rfind("EffPickCoin@3.0", 0), 0u);
  Put(red, {6, 0});
  Step(2);
  EXPECT_EQ(lm->score, 150);
}

// Both characters stand 0.4 from the centre of a coin of radius 0.5, so both contacts arrive
// together. The first must mark the coin as taken before the second is handled, or the score would
// be 100.
TEST_F(CoinTest, BothCharactersTouchingInOneStepCountOnce) {
  CoinPickup* coin = MakeCoin({0, 0});
  Put(red, {-0.4f, 0});
  Put(blue, {0.4f, 0});
  Step(1);
  Step(1);
  EXPECT_TRUE(coin->taken());
  EXPECT_EQ(lm->score, 50);
  EXPECT_EQ(Sounds("star"), 1);
  EXPECT_EQ(gameplay::Journal::Current().pooled.size(), 1u);
}

// A coin has two ways to be collected, and they may overlap: the magnet starts a flight that
// counts on arrival, and a touch counts directly. Whichever finishes first must shut out the
// other.
TEST_F(CoinTest, MagnetPullsTheCoinInAndATouchMeanwhileCountsOnce) {
  CoinPickup* coin = MakeCoin({5, 0});
  Object* magnet = TriggerBox("Magnet", {0, 0}, {12, 2});
  magnet->SetTag("Magnet");
  auto* magnetBody = magnet->AddComponent<Rigidbody2D>();
  magnetBody->SetGravityScale(0);  // the aura rides on a character's (dynamic) body
  // Touched by a character in the same step the magnet reaches it.
  Put(red, {5, 0});
  Step(2);
  EXPECT_TRUE(coin->isCollect || coin->taken());
  Run(0.5);
  EXPECT_TRUE(coin->taken());
  EXPECT_EQ(lm->score, 50);
  EXPECT_EQ(Sounds("star"), 1);

  // A second coin only pulled: it travels to the magnet at 100 units per second.
  CoinPickup* pulled = MakeCoin({-5, 0});
  magnetBody->WakeUp();  // a resting aura sleeps; a coin placed over it now needs a waking body
  Step(2);
  // Either state is right here. At 100 units per second the coin covers 2 units per step, so after
  // two steps it may still be flying or, with a shorter way, may already have been counted.
  EXPECT_TRUE(pulled->isCollect || pulled->taken());
  Run(0.2);
  EXPECT_TRUE(pulled->taken());
  EXPECT_FALSE(pulled->isCollect);
  // The flight ends within 0.1 of the magnet and not exactly on it; the small extra term absorbs
  // float rounding.
  EXPECT_LT(Vec2::Distance(pulled->transform().position().xy(), {0, 0}), 0.1f + 1e-4f);
  EXPECT_EQ(lm->score, 100);
}

// The 400 are paid once, with the first step, and not per figure. The figures then appear one
// after another, each with its own star sound, so three sounds go with an unchanged score.
TEST_F(CoinTest, BonusEffectPaysFourHundredAndShowsItsFigures) {
  Object* fx = Make("Bonus", {0, 0});
  // The list of figures must be complete before the component wakes, hence the bracket around the
  // loop.
  e->BeginConstruction();
  auto* bonus = fx->AddComponent<DesBonusEffActiveStep>();
  for (int i = 0; i < 3; ++i) {
    Object* t = Make("Figure" + std::to_string(i), {0, 0}, &fx->transform());
    t->SetActive(false);
    bonus->coinTexts.emplace_back(t);
  }
  e->EndConstruction();
  Step(1);
  EXPECT_EQ(lm->score, 400);
  EXPECT_TRUE(bonus->coinTexts[0]->activeSelf());
  EXPECT_FALSE(bonus->coinTexts[2]->activeSelf());
  Run(0.3);
  EXPECT_TRUE(bonus->coinTexts[2]->activeSelf());
  EXPECT_EQ(Sounds("star"), 3);
  EXPECT_EQ(lm->score, 400);
}

struct GroupCase {
  int coins;  // plus the effect and the reward object
  TypeReward reward;
  const char* shown;
};

// Takes the parameter through WithParamInterface because CoinTest is already a test fixture;
// TestWithParam would bring in a second fixture base.
class GroupCoinTest : public CoinTest, public ::testing::WithParamInterface<GroupCase> {};

// Follows a group from counting its children to showing its reward. The count includes the effect
// and the reward object, so 28 coins give 30 and a heart, 22 give 24 and a magnet, 13 give 15 and
// coins, and 3 give 5 and a text.
TEST_P(GroupCoinTest, EmptiedGroupRevealsItsReward) {
  const GroupCase& c = GetParam();
  Object* g = Make("Group", {0, 0});
  std::vector<CoinPickup*> coins;
  // A row of coins above the characters' reach.
  for (int i = 0; i < c.coins; ++i) coins.push_back(MakeCoin({static_cast<float>(i) * 2.f, 10}, &g->transform()));
  Object* allFx = Make("CollectAllFx", {0, 0}, &g->transform());
  allFx->SetActive(false);
  Object* reward = Make("Reward", {0, 0}, &g->transform());
  reward->SetActive(false);
  auto child = [&](const char* n) {
    Object* o = Make(n, {0, 0}, &reward->transform());
    o->SetActive(false);
    return o;
  };
  Object* heart = child("Heart");
  Object* magnet = child("Magnet");
  Object* coin = child("CoinReward");
  Object* textObj = child("Text");
  auto* text = textObj->AddComponent<TextRenderer>();
  auto* group = g->AddComponent<GroupCoin>();
  group->collectAllFx.Reset(allFx);
  group->rewardObj.Reset(reward);
  group->heart.Reset(heart);
  group->magnet.Reset(magnet);
  group->coin.Reset(coin);
  group->text.Reset(text);
  // The group counts its children and picks its reward here, so the coins, the effect and the
  // reward object must already be attached.
  Step(1);
  EXPECT_EQ(group->numberCoinInGroup, c.coins + 2);
  EXPECT_EQ(group->typeReward, c.reward);

  // Collects every coin but the last. Writing i + 1 < size avoids subtracting from an unsigned
  // size.
  for (size_t i = 0; i + 1 < coins.size(); ++i) coins[i]->Collect();
  Step(1);
  EXPECT_FALSE(allFx->activeSelf()) << "one coin is still there";
  coins.back()->Collect();
  // The effect and the reward object are what remains, so a count of 2 means that no coin is left.
  // The group reacts within the Collect call, without a step.
  EXPECT_EQ(group->numberCoinInGroup, 2);
  EXPECT_TRUE(allFx->activeSelf());
  EXPECT_EQ(Sounds("BonusCoin2"), 1);
  EXPECT_FALSE(reward->activeSelf());
  // The reward follows about one second after the last coin, then grows to its full scale within
  // the next 0.3 s.
  Run(1.02);
  EXPECT_EQ(Sounds("BonusCoin"), 1);
  EXPECT_TRUE(reward->activeSelf());
  Run(0.3);
  EXPECT_FLOAT_EQ(reward->transform().localScale().x, 1);
  std::map<std::string, bool> shown = {{"Heart", heart->activeSelf()},
                                       {"Magnet", magnet->activeSelf()},
                                       {"CoinReward", coin->activeSelf()},
                                       {"Text", textObj->activeSelf()}};
  // Exactly one of the four children may be on, the one named by the case.
  for (auto& [name, on] : shown) EXPECT_EQ(on, name == c.shown) << name;
  if (c.reward == TypeReward::Text) {
    // Any of the three words is accepted, but the sound must carry the same name as the word
    // shown.
    std::string word = text->text;
    EXPECT_TRUE(word == "Great" || word == "Good" || word == "Excellent") << word;
    EXPECT_EQ(Sounds(word), 1);
    Run(3.0);
    EXPECT_FALSE(textObj->activeSelf());
  }
  EXPECT_EQ(lm->score, 50 * c.coins);
}

INSTANTIATE_TEST_SUITE_P(BySize, GroupCoinTest,
                         ::testing::Values(GroupCase{28, TypeReward::Heart, "Heart"},
                                           GroupCase{22, TypeReward::Magnet, "Magnet"},
                                           GroupCase{13, TypeReward::Coin, "CoinReward"},
                                           GroupCase{3, TypeReward::Text, "Text"}));

// Checks both sides of each limit: hearts from 27, magnets from 22 to 26, coins from 12 to 21,
// text below that. For the praise, 3 gives Great, 4 to 6 Good and 7 Excellent.
TEST(GroupCoinRewards, BoundariesOfTheChildCount) {
  const std::pair<int, TypeReward> cases[] = {{27, TypeReward::Heart},  {26, TypeReward::Magnet}, {22, TypeReward::Magnet},
                                              {21, TypeReward::Coin},   {12, TypeReward::Coin},   {11, TypeReward::Text},
                                              {0, TypeReward::Text}};
  for (auto [n, r] : cases) EXPECT_EQ(GroupCoin::RewardFor(n), r) << n;
  EXPECT_STREQ(GroupCoin::PraiseFor(3), "Great");
  EXPECT_STREQ(GroupCoin::PraiseFor(4), "Good");
  EXPECT_STREQ(GroupCoin::PraiseFor(6), "Good");
  EXPECT_STREQ(GroupCoin::PraiseFor(7), "Excellent");
}

// A refused advert must leave the purse, the figure and the button as they were. A paid one adds
// the score of 300 to the purse, giving 1300, shows the doubled 600 and hides the button so that
// it cannot be used again.
TEST_F(CoinTest, DoubleCoinsPaysTheScoreOnceMoreOnlyWhenTheAdvertPays) {
  lm->score = 300;
  gd->SetCoin(1000);
  Object* o = Make("AddCoin", {0, 0});
  Object* btn = Make("Button", {0, 0});
  auto* text = Make("Figure", {0, 0})->AddComponent<Text>();
  auto* add = o->AddComponent<AddCoin>();
  add->text.Reset(text);
  add->btn.Reset(btn);
  Step(1);
  EXPECT_EQ(text->text, "300");
  API::Instance()->rewardAnswer = false;
  add->DoubleCoin();
  EXPECT_EQ(gd->Coin(), 1000);
  EXPECT_TRUE(btn->activeSelf());
  EXPECT_EQ(text->text, "300");
  API::Instance()->rewardAnswer = true;
  add->DoubleCoin();
  EXPECT_EQ(gd->Coin(), 1300);
  EXPECT_EQ(text->text, "600");
  EXPECT_FALSE(btn->activeSelf());
  // The refused request is recorded too, so the paid one is at index 1.
  ASSERT_EQ(API::Instance()->rewardRequests.size(), 2u);
  EXPECT_EQ(API::Instance()->rewardRequests[1], RewardPlaceID::GetCoinAds);
}

// The score is static and outlives a display, so 75 stands for a leftover that the new display
// must reset to 0.
TEST_F(CoinTest, ScoreDisplayStartsAtZeroAndNeverShowsANegativeScore) {
  ScoreManager::score() = 75;
  auto* text = Make("Score", {0, 0})->AddComponent<Text>();
  auto* sm = Make("ScoreManager", {0, 0})->AddComponent<ScoreManager>();
  sm->text.Reset(text);
  Step(1);
  EXPECT_EQ(text->text, "0");
  ScoreManager::AddPoints(120);
  Step(1);
  EXPECT_EQ(text->text, "120");
  // 120 - 500 would be -380; after the step both the stored score and the text must read 0.
  ScoreManager::AddPoints(-500);
  Step(1);
  EXPECT_EQ(ScoreManager::score(), 0);
  EXPECT_EQ(text->text, "0");
}

// The banner stays opaque for the given second, then sends UpdateData once and fades. The probes
// fall at 0.9 s, 1.2 s and 1.7 s: before the fade, during it and after it has hidden both objects.
TEST_F(CoinTest, ItemBannerShowsPlusCountThenFadesAndHides) {
  Object* panelObj = Make("ChildPanel", {0, 0});
  panelObj->SetActive(false);
  auto* panel = panelObj->AddComponent<Image>();
  Object* bg = Make("BG", {0, 0});
  bg->SetActive(false);
  auto* text = Make("ItemText", {0, 0}, &panelObj->transform())->AddComponent<Text>();
  auto* item = Make("AddItem", {0, 0})->AddComponent<AddItem>();
  item->childPanel.Reset(panel);
  item->BG.Reset(bg);
  item->itemText.Reset(text);
  int updates = 0;
  GameTool::EventDispatcher::RegisterListener(GameTool::EventID::UpdateData,
                                              GameTool::EventCallback(item, "count", [&](Component*, const GameTool::EventParam&) { ++updates; }));
  // Set to a low value so that the check for 1 proves ShowItem restores the opacity left by an
  // earlier fade.
  panel->color.a = 0.2f;
  item->ShowItem(2, 1.0f);
  EXPECT_TRUE(panelObj->activeSelf());
  EXPECT_TRUE(bg->activeSelf());
  EXPECT_EQ(text->text, "+2");
  EXPECT_FLOAT_EQ(panel->color.a, 1);
  Run(0.9);
  EXPECT_FLOAT_EQ(text->color.a, 1);
  EXPECT_EQ(updates, 0);
  Run(0.3);
  EXPECT_EQ(updates, 1);
  EXPECT_LT(panel->color.a, 1);
  EXPECT_TRUE(panelObj->activeSelf());
  Run(0.5);
  EXPECT_FLOAT_EQ(panel->color.a, 0);
  EXPECT_FLOAT_EQ(text->color.a, 0);
  EXPECT_FALSE(panelObj->activeSelf());
  EXPECT_FALSE(bg->activeSelf());
}

// The flight takes 0.4 s. The probes at 0.22 s and 0.52 s fall between start and target and after
// the arrival, where the position must match exactly and the object must be inactive.
TEST_F(CoinTest, FlyingCoinReachesItsTargetAndGoesBackToThePool) {
  Object* counter = Make("Counter", {6, 4});
  Object* fly = Make("EffCoinFly", {0, 0});
  e->BeginConstruction();
  auto* fx = fly->AddComponent<CoinEffect>();
  fx->time = 0.4f;
  fx->target.Reset(counter);
  e->EndConstruction();
  Step(1);
  EXPECT_EQ(Sounds("star"), 1);
  Run(0.2);
  EXPECT_TRUE(fly->activeSelf());
  Vec2 mid = fly->transform().position().xy();
  EXPECT_GT(mid.x, 0);
  EXPECT_LT(mid.x, 6);
  Run(0.3);
  EXPECT_EQ(fly->transform().position(), (Vec3{6, 4, 0}));
  EXPECT_FALSE(fly->activeSelf());
  // Taken from the pool again, it flies again.
  fly->transform().SetPosition(Vec2{0, 0});
  // Activating the object has to restart the flight, since a pooled object is not created again.
  fly->SetActive(true);
  Step(1);
  EXPECT_EQ(Sounds("star"), 2);
}

class CheckPointTest : public CollectTest {
 protected:
  CheckPoint* MakeCheckPoint(Vec2 pos) {
    Object* o = TriggerBox("CheckPoint", pos, {2, 2});
    o->SetTag("Checkpoints");
    return o->AddComponent<CheckPoint>();
  }
};

// Each character has its own respawn mark, read with true for Red and false for Blue. A checkpoint
// moves the mark in the setup and the static position in the level manager together, and leaves
// those of the other character alone.
TEST_F(CheckPointTest, MovesTheRespawnMarkOfTheCharacterThatReachedIt) {
  CheckPoint* cp = MakeCheckPoint({8, 0});
  const Vec3 blueBefore = LevelManager::currentPosBlue();
  Put(red, {8, 0});
  Step(2);
  EXPECT_EQ(setup->GetCheckPointPos(true).xy(), (Vec2{8, 0}));
  EXPECT_EQ(setup->GetCheckPointPos(false).xy(), kBlueStart);
  EXPECT_EQ(LevelManager::currentPosRed().xy(), (Vec2{8, 0}));
  EXPECT_EQ(LevelManager::currentPosBlue(), blueBefore);
  EXPECT_EQ(Sounds("checkPoint"), 1);
  // Leaving and entering the same checkpoint again does not replay the sound.
  Put(red, {-20, 0});
  Step(2);
  Put(red, {8, 0});
  Step(2);
  EXPECT_EQ(Sounds("checkPoint"), 1);

  // Blue reaching a later checkpoint moves only the water mark.
  MakeCheckPoint({14, 0});
  Put(blue, {14, 0});
  Step(2);
  EXPECT_EQ(setup->GetCheckPointPos(false).xy(), (Vec2{14, 0}));
  EXPECT_EQ(setup->GetCheckPointPos(true).xy(), (Vec2{8, 0}));
  EXPECT_EQ(LevelManager::currentPosBlue().xy(), (Vec2{14, 0}));
  EXPECT_EQ(Sounds("checkPoint"), 2);
  (void)cp;
}

}  // namespace
}  // namespace collect_test
