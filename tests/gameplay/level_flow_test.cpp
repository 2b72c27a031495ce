// Scenario tests of one attempt at a level: control, swapping, deaths, coins, endings.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "GameplayFixture.h"
#include "foundation/SaveKeys.h"
#include "gameplay/level/LevelPageButton.h"

using namespace engine;
namespace gameplay_test {
namespace {

// Adds one to the counter for each post of the event. The listener keeps the raw pointer, so the
// counter must outlive any post that can still reach it. The result is true in every case and says
// nothing about whether an event was seen.
bool Posted(GameTool::EventID id, int* counter) {
  GameTool::EventDispatcher::RegisterListener(
      id, GameTool::EventCallback(counter, "count", [counter](Component*, const GameTool::EventParam&) { ++*counter; }));
  return true;
}

namespace {
// Runs `f` from a component's Update, as the game does: a scene load it asks for then
// happens at the end of that frame instead of under the caller's feet.
struct CallInUpdate : engine::Component {
  TR_COMPONENT(CallInUpdate)
  std::function<void()> f;
  // The function is moved out and the member cleared before the call, so it runs once only, and a
  // function that sets a new one for a later frame does not have it wiped afterwards.
  void Update() override {
    if (!f) return;
    auto g = std::move(f);
    f = nullptr;
    g();
  }
};
// Runs exactly one frame, so the function has finished when this returns and may capture the
// caller's locals by reference. If it asked for a scene load, the old scene's objects may be gone
// by then: copy what you need from them inside the function.
void CallInFrame(engine::Engine& e, std::function<void()> f) {
  e.scenes().activeScene()->CreateObject("CallInFrame")->AddComponent<CallInUpdate>()->f = std::move(f);
  e.Frame(1.f / 60.f);
}
}  // namespace

// Blue is in control at the start, so the first swap gives Red and the second returns to Blue.
// Each swap posts one event and moves the arrow along with the selection.
TEST_F(GameplayTest, LevelStartsWithBlueControlledAndFirstSwapSelectsRed) {
  LoadLevel(3);
  ASSERT_TRUE(lm && red && blue && setup && hm);
  Run(0.1);
  EXPECT_EQ(lm->typePlayerSelect, TypePlayer::Blue);
  EXPECT_TRUE(blue->arrowObj->activeSelf());
  EXPECT_FALSE(red->arrowObj->activeSelf());
  // Set-up put both on their start marks.
  EXPECT_NEAR(Pos(red).x, -3, 0.05);
  EXPECT_NEAR(Pos(blue).x, 3, 0.05);

  int swaps = 0;
  Posted(GameTool::EventID::SwapPlayer, &swaps);
  lm->SwitchPlayer();
  EXPECT_EQ(lm->typePlayerSelect, TypePlayer::Red);
  EXPECT_TRUE(red->arrowObj->activeSelf());
  EXPECT_FALSE(blue->arrowObj->activeSelf());
  lm->SwitchPlayer();
  EXPECT_EQ(lm->typePlayerSelect, TypePlayer::Blue);
  EXPECT_EQ(swaps, 2);
}

TEST_F(GameplayTest, KeyboardRightRollsOnlyTheControlledCharacter) {
  LoadLevel(3);
  Settle();
  Vec2 red0 = Pos(red), blue0 = Pos(blue);
  Key("right", true);
  Run(1.0);
  Key("right", false);
  EXPECT_GT(Pos(blue).x - blue0.x, 2.0f);
  // Read after the key is released but before another frame runs, so this is still the speed under
  // drive. It serves below as the measure for how far Blue has braked.
  float blue_top = Vel(blue).x;
  EXPECT_GT(blue_top, 2.0f);
  EXPECT_NEAR(Pos(red).x, red0.x, 0.05f);

  // After a swap the keyboard drives Red and Blue brakes to a halt.
  lm->SwitchPlayer();
  // A fresh starting point for Red, so that its roll is measured from the swap on.
  Vec2 red1 = Pos(red);
  Key("left", true);
  Run(1.0);
  Key("left", false);
  EXPECT_LT(Pos(red).x - red1.x, -2.0f);
  // Blue, no longer controlled, braked hard and rests.
  EXPECT_LT(std::fabs(Vel(blue).x), 0.1f * blue_top);
}

TEST_F(GameplayTest, HoldingLeftAndRightTogetherBrakes) {
  LoadLevel(3);
  Settle();
  Key("right", true);
  Run(0.8);
  ASSERT_GT(Vel(blue).x, 3.0f);
  Key("left", true);
  Run(0.1);
  // State 1 is the braking state, and on normal ground it sets the drag to 7. The state is checked
  // after 0.1 s, the standstill only after another full second.
  EXPECT_EQ(blue->state, 1);
  EXPECT_FLOAT_EQ(blue->rigidBody->drag(), 7.f);
  Run(1.0);
  EXPECT_NEAR(Vel(blue).x, 0, 0.3f);
}

TEST_F(GameplayTest, JumpsOnlyWhenGrounded) {
  LoadLevel(3);
  Settle();
  ASSERT_TRUE(blue->isGrounded);
  Key("up", true);
  // Two frames are about 0.033 s, longer than the 0.02 s fixed step, so at least one physics step
  // sees the key held.
  Run(2.0 / 60);
  Key("up", false);
  // Gravity and drag have already taken something off by the time the speed is read, hence three
  // quarters of JumpHeight and not the full value.
  EXPECT_GT(Vel(blue).y, 0.75f * blue->JumpHeight);
  EXPECT_EQ(gameplay::Journal::Current().sounds.back(), "jump");
  // High in the air: the key does nothing.
  Run(0.2);
  ASSERT_FALSE(blue->isGrounded);
  // A second jump would lift the speed back towards JumpHeight; a value below this one shows that
  // only gravity and drag were at work.
  float vy = Vel(blue).y;
  Key("up", true);
  Run(2.0 / 60);
  Key("up", false);
  EXPECT_LT(Vel(blue).y, vy);
  // Red, not controlled, never jumps.
  EXPECT_NEAR(Vel(red).y, 0, 0.1f);
}

// A press must reach the physics step even when the key is up again before any frame or fixed step
// has looked at it, and it must be used up by one jump. The cases cover two keys, the on-screen
// button and a frame too short to hold a fixed step.
TEST_F(GameplayTest, AQuickTapStillJumpsOnceAndATapInTheAirIsNotKept) {
  struct Tap {
    const char* name;
    float dt;                              // frame length (fixed steps are 0.02 s)
    std::function<void()> press, release;
    int framesHeld;                        // frames between the press and the release
  };
  // These return closures holding copies of the key name and direction, so the table can store
  // them and run them later, once the level of each round is loaded.
  auto key = [this](const char* k, bool down) { return [=, this] { Key(k, down); }; };
  auto button = [this](bool down) { return [=, this] { e->Module<Input>().SetVirtualButton("Jump", down); }; };
  const Tap taps[] = {
      {"space down and up between two frames", 1.f / 60, key("space", true), key("space", false), 0},
      {"up down and up between two frames", 1.f / 60, key("up", true), key("up", false), 0},
      {"up held one short frame with no fixed step in it", 1.f / 240, key("up", true), key("up", false), 1},
      {"on-screen button pressed and released between frames", 1.f / 60, button(true), button(false), 0},
  };
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.name);
    LoadLevel(3);
    Settle();
    ASSERT_TRUE(blue->isGrounded);
    tap.press();
    // With framesHeld at 0 the press and release both arrive before the next frame. With 1 the key
    // is held for 1/240 s, about 0.004 s, while fixed steps come every 0.02 s.
    for (int i = 0; i < tap.framesHeld; ++i) e->Frame(tap.dt);
    tap.release();
    float peak = 0;
    // Ten frames of 1/240 s make about 0.042 s, enough for two fixed steps even in the short-frame
    // case. The highest speed is kept because the jump may start in any of these frames.
    for (int i = 0; i < 10; ++i) {
      e->Frame(tap.dt);
      peak = std::max(peak, Vel(blue).y);
    }
    EXPECT_GT(peak, 0.75f * blue->JumpHeight);
    EXPECT_EQ(gameplay::Journal::Current().sounds.back(), "jump");
    // Once only: back on the ground it stays there.
    Run(1.5);
    EXPECT_TRUE(blue->isGrounded);
    EXPECT_NEAR(Vel(blue).y, 0, 0.5f);
  }
  // A tap high in the air is dropped, not kept for the landing.
  LoadLevel(3);
  Settle();
  Key("up", true);
  Run(2.0 / 60);
  Key("up", false);
  Run(0.2);
  ASSERT_FALSE(blue->isGrounded);
  // Pressed and released with no frame in between, the same tap that does cause a jump on the
  // ground.
  Key("space", true);
  Key("space", false);
  Run(2.0);
  EXPECT_TRUE(blue->isGrounded);
  EXPECT_NEAR(Vel(blue).y, 0, 0.5f);
}

TEST_F(GameplayTest, KnockbackForcesVerticalSpeedWithinTheLimit) {
  LoadLevel(3);
  Settle();
  // The counter is filled by hand, so the knock-back starts without a hazard or a loss of health.
  blue->knockbackCounter = blue->knockbackLength;
  Run(2.0 / 60);
  // Set to `knockback` before each step; the step's gravity and drag then take a little off.
  EXPECT_GT(Vel(blue).y, 0.6f * blue->knockback);
  EXPECT_LE(Vel(blue).y, blue->knockback);
  // The counter runs down at twice the step length: 0.2 s of budget lasts 0.1 s.
  Run(0.15);
  EXPECT_LE(blue->knockbackCounter, 0.f);
  // A knock-back stronger than the limit is clamped to maxjump x jumpScale.
  blue->knockback = 100;
  blue->knockbackCounter = 1;
  // Ten rounds of two frames take about 0.33 s. A counter of 1 running down at double speed lasts
  // 0.5 s, so the knock-back is still pushing at each check.
  for (int i = 0; i < 10; ++i) {
    Run(2.0 / 60);
    EXPECT_LE(std::fabs(Vel(blue).y), blue->maxjump * blue->jumpScale + 1e-3f);
  }
}

// Follows one death through its timers: the hurt blocks input and hides the controls at once, the
// heart is spent after 0.5 s, and the character returns 0.3 s later. A further death with a single
// heart left opens the revive screen and spends nothing.
TEST_F(GameplayTest, DeathWithTwoHeartsSpendsOneAndRespawnsAtTheCheckpoint) {
  LoadLevel(3, 2);
  Settle();
  Object* cp = e->scenes().activeScene()->CreateObject("Checkpoint");
  cp->transform().SetPosition(Vec2{6, 1});
  // The flag picks the character: false sets Blue's mark, true would set Red's.
  setup->SetCheckPoint(false, &cp->transform());
  // Two coins at 50 points each give the 100 expected below as the reward carried over the death.
  lm->AddPoints(2);
  int updates = 0;
  Posted(GameTool::EventID::UpdateData, &updates);

  // The pool holds 3, so this one hurt empties it and kills.
  hm->HurtPlayer(3, TypePlayer::Blue);
  EXPECT_TRUE(blue->isCheckDead);
  EXPECT_FALSE(PlayerController::canMovePlayer());
  EXPECT_TRUE(SetupLevel::isRevive());
  EXPECT_FALSE(lm->controlUIGameplayObject->activeSelf());
  EXPECT_EQ(TrackingManager::Count("Lv_Failed3"), 1u);
  // A second hurt of the dead character is ignored.
  hm->HurtPlayer(3, TypePlayer::Blue);
  EXPECT_EQ(TrackingManager::Count("Lv_Failed3"), 1u);

  // At 0.55 s the death sequence has ended but the revive has not, as that falls at about 0.8 s.
  // The next wait reaches 0.9 s, past both.
  Run(0.55);  // the death sequence's 0.5 s
  EXPECT_EQ(gd->Heart(), 1);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(LevelManager::coinReward(), 100);
  EXPECT_FLOAT_EQ(hm->currentHealth, 3);
  EXPECT_TRUE(blue->isCheckDead);  // still waiting the revive's 0.3 s
  Run(0.35);
  EXPECT_FALSE(blue->isCheckDead);
  EXPECT_NEAR(Pos(blue).x, 6, 0.1f);
  EXPECT_TRUE(PlayerController::canMovePlayer());
  EXPECT_FALSE(SetupLevel::isRevive());
  EXPECT_TRUE(lm->controlUIGameplayObject->activeSelf());
  EXPECT_FALSE(lm->isReviveBlue);
  // Only the last two sounds are compared, in order, because earlier ones may be in the journal as
  // well.
  std::vector<std::string> want = {"splat", "deadSfx"};
  EXPECT_EQ(std::vector<std::string>(gameplay::Journal::Current().sounds.end() - 2, gameplay::Journal::Current().sounds.end()), want);

  // The next death finds one heart: the revive screen opens.
  hm->HurtPlayer(3, TypePlayer::Red);
  Run(0.6);
  EXPECT_TRUE(lm->isShowRevive);
  ASSERT_FALSE(gameplay::Journal::Current().pages.empty());
  EXPECT_EQ(gameplay::Journal::Current().pages.back(), "RewinPage");
  EXPECT_EQ(gd->Heart(), 1);
  EXPECT_TRUE(red->isCheckDead);

  // The revive page's "Respawn" button brings the dead character back.
  auto* respawn = e->scenes().activeScene()->CreateObject("ReviveButton")->AddComponent<LevelPageButton>();
  // The button's action is called directly, without a click. The wait after it covers the revive's
  // 0.3 s, and the heart count stays at 1.
  respawn->Run();
  Run(0.4);
  EXPECT_FALSE(red->isCheckDead);
  EXPECT_FALSE(lm->isShowRevive);
  EXPECT_EQ(gd->Heart(), 1);
}

// One heart would open the revive screen on level 3; on level 1 the character comes back by itself
// and keeps the heart. With no checkpoint touched, Red returns to its start mark at -3.
TEST_F(GameplayTest, DeathWithOneHeartOnTheFirstLevelRespawnsFree) {
  LoadLevel(1, 1);
  // Level 1 has build index 2: the index is the level number plus one.
  ASSERT_EQ(e->scenes().activeScene()->buildIndex(), 2);
  Settle();
  hm->HurtPlayer(10, TypePlayer::Red);
  Run(1.0);
  EXPECT_FALSE(red->isCheckDead);
  EXPECT_FALSE(lm->isShowRevive);
  EXPECT_EQ(gd->Heart(), 1);
  for (auto& p : gameplay::Journal::Current().pages) EXPECT_NE(p, "RewinPage");
  EXPECT_NEAR(Pos(red).x, -3, 0.1f);
}

// Both characters draw on one pool: 3 less 1 from Red and 1 from Blue leaves 1, and the next hurt
// kills whoever takes it, here Red. The failure is counted at the death, not at each hurt.
TEST_F(GameplayTest, HurtsDrainTheSharedPoolOrKillAtOnceWithoutHealth) {
  LoadLevel(3);
  Settle();
  hm->HurtPlayer(1, TypePlayer::Red);
  hm->HurtPlayer(1, TypePlayer::Blue);
  EXPECT_FLOAT_EQ(hm->currentHealth, 1);
  EXPECT_EQ(TrackingManager::Count("Lv_Failed3"), 0u);
  hm->HurtPlayer(1, TypePlayer::Other);  // not a character: ignored
  EXPECT_FLOAT_EQ(hm->currentHealth, 1);
  hm->HurtPlayer(1, TypePlayer::Red);
  EXPECT_FLOAT_EQ(hm->currentHealth, 0);
  EXPECT_EQ(TrackingManager::Count("Lv_Failed3"), 1u);
  EXPECT_TRUE(red->isCheckDead);
  // Lets Red's death sequence and revive run out before the rule is switched.
  Run(1.0);

  FirebaseRemote::Instance()->gameRemote.hasHealth = false;
  // With health turned off the amount no longer matters: 0.1 empties the pool and kills at once.
  hm->HurtPlayer(0.1f, TypePlayer::Blue);
  EXPECT_FLOAT_EQ(hm->currentHealth, 0);
  EXPECT_TRUE(blue->isCheckDead);
}

TEST_F(GameplayTest, CoinsAddFiftyEachAndReachTheVictoryPanel) {
  LoadLevel(1);
  lm->AddPoints(1);
  lm->AddPoints(1);
  EXPECT_EQ(lm->GetCoinCollect(), 100);
  // Starts as the opposite of the expected value, so the check fails if the function in the frame
  // never ran.
  bool failed = true;
  // Completing the level may load another scene. Inside an Update that load waits for the end of
  // the frame, so the level manager can still be used after the call.
  CallInFrame(*e, [&] {
    lm->Completed();
    failed = lm->isGameFailed;
    // A coin count from the level data large enough to pass the 32-bit range stops at its top.
    lm->AddPoints(std::numeric_limits<int>::max() / 10);
    EXPECT_EQ(lm->GetCoinCollect(), std::numeric_limits<int>::max());
  });
  // The panel's figure was taken when the level was completed, so the huge coin count added
  // afterwards does not show in it.
  EXPECT_EQ(VictoryPanelValues::coinCollectOfLevel(), 100);
  EXPECT_FALSE(VictoryPanelValues::isLose());
  EXPECT_FALSE(failed);
}

TEST_F(GameplayTest, CarriedScoreStartsTheNextLevel) {
  // Set before the level loads, because the new level takes its starting score from this carried
  // value.
  LevelManager::coinReward() = 250;
  LoadLevel(2);
  EXPECT_EQ(lm->score, 250);
}

TEST_F(GameplayTest, CompletedBelowMergeLevelLoadsTheNextLevelAtOnce) {
  FirebaseRemote::Instance()->gameRemote.mergeLevel = 3;
  LoadLevel(1);
  // Completion first moves the current level from 1 to 2 and then compares: 2 is below mergeLevel
  // 3, so level 2 loads directly, at build index 3.
  lm->Completed();
  EXPECT_EQ(gd->CurrentLevel(), 2);
  EXPECT_EQ(TrackingManager::Count("Lv_Com1"), 1u);
  ASSERT_FALSE(gameplay::Journal::Current().sceneLoads.empty());
  EXPECT_EQ(gameplay::Journal::Current().sceneLoads.back(), "index:3");
  EXPECT_TRUE(gameplay::Journal::Current().pages.empty() ||
              std::find(gameplay::Journal::Current().pages.begin(), gameplay::Journal::Current().pages.end(), "VictoryPage") ==
                  gameplay::Journal::Current().pages.end());
  Run(1.0 / 60);
  EXPECT_EQ(e->scenes().activeScene()->name(), "LEVEL_2");

  // Level 2 -> 3 reaches mergeLevel: the victory page instead of a load.
  Bind();
  // Cleared after rebinding to the new scene's objects, so the load recorded for level 1 cannot be
  // mistaken for one made by this second completion.
  gameplay::Journal::Current() = {};
  lm->Completed();
  EXPECT_EQ(gd->CurrentLevel(), 3);
  EXPECT_TRUE(gameplay::Journal::Current().sceneLoads.empty());
  ASSERT_FALSE(gameplay::Journal::Current().pages.empty());
  EXPECT_EQ(gameplay::Journal::Current().pages.back(), "VictoryPage");
}

// The start event is sent only for a level above the highest unlocked one. With 2 unlocked, level
// 2 is silent; level 3 sends it and raises the mark to 3, so loading level 3 again sends nothing
// more.
TEST_F(GameplayTest, LvStartOnlyWhenTheLevelExceedsLevelUnlocked) {
  gd->SetLevelUnlocked(2);
  LoadLevel(2);
  EXPECT_EQ(TrackingManager::Count("Lv_Start2"), 0u);
  LoadLevel(3);
  EXPECT_EQ(TrackingManager::Count("Lv_Start3"), 1u);
  EXPECT_EQ(gd->LevelUnlocked(), 3);
  LoadLevel(3);
  EXPECT_EQ(TrackingManager::Count("Lv_Start3"), 1u);
  EXPECT_TRUE(gd->CheckSkinUnlock(0));
}

TEST_F(GameplayTest, WinCountStopsGrowingOnceRated) {
  // With the threshold at 0 each completion opens the victory page instead of loading a scene, so
  // the same level manager stays alive for all three calls.
  FirebaseRemote::Instance()->gameRemote.mergeLevel = 0;
  LoadLevel(1);
  lm->Completed();
  lm->Completed();
  EXPECT_EQ(KeyValueStore::GetInt(SaveKeys::WinCount, 0), 2);
  gd->SetRated(true);
  lm->Completed();
  EXPECT_EQ(KeyValueStore::GetInt(SaveKeys::WinCount, 0), 2);
}

// Giving up marks the attempt as lost: the three coins collected show as 0 on the panel, while the
// current level and the heart stay as they were.
TEST_F(GameplayTest, GameOverGoesHomeWithoutSpending) {
  LoadLevel(4, 1);
  lm->AddPoints(3);
  // Set by hand so that the test can see GameOver clear it.
  lm->isShowRevive = true;
  bool failed = false, showRevive = true;
  // The load of Home replaces this level at the end of the frame, so the manager's fields are
  // copied while it still exists.
  CallInFrame(*e, [&] {
    lm->GameOver();
    failed = lm->isGameFailed;
    showRevive = lm->isShowRevive;
  });
  EXPECT_TRUE(failed);
  EXPECT_TRUE(VictoryPanelValues::isLose());
  EXPECT_EQ(VictoryPanelValues::coinCollectOfLevel(), 0);
  EXPECT_FALSE(showRevive);
  EXPECT_EQ(gd->CurrentLevel(), 4);
  EXPECT_EQ(gd->Heart(), 1);
  EXPECT_EQ(gameplay::Journal::Current().sceneLoads.back(), "name:Home");
}

TEST_F(GameplayTest, SelectKeyFollowsTheTableAndIgnoresOtherValues) {
  LoadLevel(3);
  Scene* s = e->scenes().activeScene();
  auto img = [&](const char* n) {
    auto* i = s->CreateObject(n)->AddComponent<Image>();
    return Ref<Image>(i);
  };
  lm->keyRedUI = img("KeyRed");
  lm->keyBlueUI = img("KeyBlue");
  lm->keyFullUI = img("KeyFull");
  lm->keyRedInUI.Reset(s->CreateObject("RedIcon"));
  lm->keyBlueInUI.Reset(s->CreateObject("BlueIcon"));
  // The order is red key, blue key, full key, red icon, blue icon; the expected lists below follow
  // it.
  auto shown = [&] {
    return std::vector<bool>{lm->keyRedUI->object()->activeSelf(), lm->keyBlueUI->object()->activeSelf(),
                             lm->keyFullUI->object()->activeSelf(), lm->keyRedInUI->activeSelf(),
                             lm->keyBlueInUI->activeSelf()};
  };
  lm->SelectKey(0);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, false}));
  lm->SelectKey(1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false, true}));  // red icon unchanged (hidden)
  lm->SelectKey(2);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true, false}));
  // Going from 2 back to 1 shows that these states swap the key images but only ever switch on
  // their own icon, so the result depends on the state before.
  lm->SelectKey(1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true, true}));  // red icon kept from state 2
  lm->SelectKey(3);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, true}));
  // The full key starts transparent and fades in, reaching full opacity within the 0.6 s run
  // below.
  EXPECT_FLOAT_EQ(lm->keyFullUI->color.a, 0.f);
  Run(0.6);
  EXPECT_NEAR(lm->keyFullUI->color.a, 1.f, 1e-3f);
  // Tried while everything is visible, so a fallback that hid something for an unknown value would
  // be noticed.
  for (int bad : {-1, 4, 99}) {
    lm->SelectKey(bad);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, true})) << bad;
  }
}

TEST_F(GameplayTest, ReviveOfACharacterAlreadyRevivingIsIgnored) {
  LoadLevel(3);
  Settle();
  // Red is put into the dead state by hand: a real hurt would start the death sequence, which asks
  // for a revive of its own and would blur the count.
  red->isCheckDead = true;
  red->SetActiveDead();
  lm->ReviveEff(TypePlayer::Red);
  EXPECT_TRUE(lm->isReviveRed);
  lm->ReviveEff(TypePlayer::Red);
  Run(0.5);
  EXPECT_FALSE(red->isCheckDead);
  EXPECT_FALSE(lm->isReviveRed);
  // Exactly one failure haptic: the second request started nothing.
  EXPECT_EQ(std::count(gameplay::Journal::Current().haptics.begin(), gameplay::Journal::Current().haptics.end(), 3), 1);
}

TEST_F(GameplayTest, CheckpointTriggerReplacesTheRightMark) {
  LoadLevel(3);
  Settle();
  Object* cp = e->scenes().activeScene()->CreateObject("CP");
  cp->SetTag("Checkpoints");
  cp->transform().SetPosition(Vec2{0, 1});
  auto* box = cp->AddComponent<BoxCollider2D>();
  box->SetTrigger(true);
  // The trigger is 4 units tall and stands in Red's path, so a rolling character has to pass
  // through it.
  box->SetSize({0.5f, 4});
  lm->SwitchPlayer();
  Key("right", true);  // Red rolls from -3 through the checkpoint at 0
  Run(1.5);
  Key("right", false);
  ASSERT_GT(Pos(red).x, 0.5f);
  // Only the mark of the character that touched the checkpoint changes; Blue keeps its own.
  EXPECT_EQ(setup->starPosRed.get(), cp);
  EXPECT_NE(setup->starPosBlue.get(), cp);
  EXPECT_EQ(setup->GetCheckPointPos(true), cp->transform().position());
  // A missing mark gives the origin instead of failing.
  setup->starPosBlue.Reset(nullptr);
  EXPECT_EQ(setup->GetCheckPointPos(false), Vec3{});
}

TEST_F(GameplayTest, VictoryMakesBothCharactersJumpForASecondWithoutInput) {
  LoadLevel(3);
  Settle();
  // Input is blocked for both characters through one shared flag, so all movement from here on
  // comes from the victory animation.
  PlayerController::canMovePlayer() = false;
  red->PlayVictoryAnim();
  blue->PlayVictoryAnim();
  float peakRed = 0, peakBlue = 0;
  int landings = 0;
  bool wasUp = false;
  // 150 frames are 2.5 s: one second of jumping and the rest for the last landing.
  for (int i = 0; i < 150; ++i) {
    Run(1.0 / 60);
    peakRed = std::max(peakRed, Pos(red).y);
    peakBlue = std::max(peakBlue, Pos(blue).y);
    // A landing is counted when Red drops from above to below half a unit over its resting height,
    // so small bounces on the ground do not count.
    bool up = Pos(red).y > tuning.radius + 0.5f;
    if (wasUp && !up) ++landings;
    wasUp = up;
  }
  EXPECT_GT(peakRed, tuning.radius + 1.5f);
  EXPECT_GT(peakBlue, tuning.radius + 1.5f);
  EXPECT_GE(landings, 1);
  EXPECT_FALSE(red->isVictory);
  EXPECT_NE(std::find(gameplay::Journal::Current().sounds.begin(), gameplay::Journal::Current().sounds.end(), "redWin"),
            gameplay::Journal::Current().sounds.end());
  EXPECT_NE(std::find(gameplay::Journal::Current().sounds.begin(), gameplay::Journal::Current().sounds.end(), "blueWin"),
            gameplay::Journal::Current().sounds.end());
  // Afterwards nothing moves them.
  Run(1.0);
  // Two heights a second apart are compared, so a jump still repeating would have to be at the
  // same height both times to pass.
  float y = Pos(red).y;
  Run(1.0);
  EXPECT_NEAR(Pos(red).y, y, 0.05f);
}

TEST_F(GameplayTest, ARescuedSkinWaitsThroughRescueLevelsAndIsDroppedByAnyOtherLevel) {
  using Type = SetupLevel::LevelType;
  struct Case {
    Type type;
    int waiting;  // rescueSkinID once the level has started
  };
  for (const Case& c : {Case{Type::RescueLevel, 11}, Case{Type::CoinLevel, -1}, Case{Type::BossLevel, -1}}) {
    // Replaces the builder of LEVEL_2 so the level type can differ per round. The case is captured
    // by copy because the builder runs later, during the load.
    e->scenes().RegisterBuilder("LEVEL_2", [this, c](engine::Scene& s, const engine::BuildEntry&, std::string&) {
      BuildTestLevel(s, tuning);
      // The type has to be in place before the component wakes, as the level's start decides from
      // it whether the waiting skin is kept.
      s.Find("SetupLevel")->GetComponent<SetupLevel>()->levelType = c.type;  // before it wakes
      return true;
    });
    // Set again in each round, since a level of another type resets it to -1.
    gd->SetRescueSkinID(11);
    LoadLevel(2);
    Run(0.1);
    EXPECT_EQ(gd->RescueSkinID(), c.waiting) << static_cast<int>(c.type);
  }
}

}  // namespace
}  // namespace gameplay_test
