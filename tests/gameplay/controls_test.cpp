// Touch controls, the swap button picture, the zoom joystick and the home controller.
#include <gtest/gtest.h>

#include <limits>

#include "GameplayFixture.h"
#include "gameplay/controls/Controls.h"
#include "gameplay/level/ThemeComponents.h"
#include "gameplay/controls/UIController.h"
#include "gameplay/controls/changeImage.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
namespace gameplay_test {
namespace {

// Presses go to the controls directly, without a canvas or a pointer. The link object joins the
// two pads and the button, and the character reads the result during the following frames.
TEST_F(GameplayTest, OnScreenPadAndButtonDriveTheControlledCharacter) {
  LoadLevel(3);
  Settle();
  Scene* s = e->scenes().activeScene();
  auto* right = s->CreateObject("Right")->AddComponent<OnScreenPad>();
  right->value = 1;
  auto* left = s->CreateObject("Left")->AddComponent<OnScreenPad>();
  left->value = -1;
  auto* jumpBtn = s->CreateObject("JumpBtn")->AddComponent<OnScreenButton>();
  auto* link = s->CreateObject("Link")->AddComponent<Controlinking>();
  link->button.Reset(jumpBtn);
  link->padLeft.Reset(left);
  link->padRight.Reset(right);

  // Distance is measured from where blue came to rest, not from its start mark.
  float x0 = Pos(blue).x;
  right->OnPointerDown({});
  Run(0.5);
  EXPECT_GT(Pos(blue).x - x0, 0.5f);
  EXPECT_TRUE(blue->rightMove);
  jumpBtn->OnPointerDown({});
  // Three frames are enough for the jump to start and few enough that blue is still rising fast.
  Run(3.0 / 60);
  EXPECT_GT(Vel(blue).y, 5.f);
  link->ResetAll();
  // The controls are let go within ResetAll itself, but the character's own flags change only when
  // it next reads them, which is why a frame runs before they are checked.
  EXPECT_FALSE(right->held());
  EXPECT_FALSE(jumpBtn->held());
  Run(1.0 / 60);
  EXPECT_FALSE(blue->rightMove);
  EXPECT_FALSE(blue->jump);

  // Hiding the pad (a death, the victory) lets go of whatever was held.
  left->OnPointerDown({});
  Run(1.0 / 60);
  EXPECT_TRUE(blue->leftMove);
  // The pad is never released by hand here. Hiding it through the level manager must do that, or
  // blue would keep rolling left with no finger down.
  lm->SetActiveControlUIGameplay(false);
  Run(1.0 / 60);
  EXPECT_FALSE(blue->leftMove);
}

TEST_F(GameplayTest, SwapPictureIsSilentOnlyTheFirstTime) {
  LoadLevel(3);
  Scene* s = e->scenes().activeScene();
  Object* btn = s->CreateObject("SwapButton");
  auto* anim = btn->AddComponent<FrameAnimator>();
  btn->AddComponent<changeImage>();
  btn->AddComponent<Button>();
  btn->AddComponent<SwapButton>();
  Run(1.0 / 60);
  // The whole journal is searched, since a sound from any earlier moment of the level would also
  // count as a failure.
  EXPECT_TRUE(std::find(gameplay::Journal::Current().sounds.begin(), gameplay::Journal::Current().sounds.end(), "SwapBtn") ==
              gameplay::Journal::Current().sounds.end());
  // The first update still picks the picture for blue, the character under control at the start;
  // just the sound is left out.
  EXPECT_TRUE(anim->IsTriggerSet("swapblu"));
  btn->GetComponent<Button>()->Press();
  EXPECT_EQ(lm->typePlayerSelect, TypePlayer::Red);
  EXPECT_EQ(gameplay::Journal::Current().sounds.back(), "SwapBtn");
  EXPECT_TRUE(anim->IsTriggerSet("swapred"));
  // Called without the button. The picture follows the level manager, so the sound comes again and
  // the total is 2: one for the press and one for this call.
  lm->SwitchPlayer();
  EXPECT_EQ(std::count(gameplay::Journal::Current().sounds.begin(), gameplay::Journal::Current().sounds.end(), "SwapBtn"), 2);
}

// Fixture with a canvas, a pad and a knob. It records what the joystick sends out: zooms holds the
// camera zoom requests and told the directions, both in order.
class JoystickTest : public GameplayTest {
 protected:
  // Each test calls this first, because it needs a loaded level. The scene is built from the
  // canvas down, and the joystick comes last.
  void Build() {
    LoadLevel(3);
    Scene* s = e->scenes().activeScene();
    Object* canvas = s->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    Object* pad = s->CreateObject("Joystick", &canvas->transform());
    auto* rt = pad->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->sizeDelta = {200, 200};
    rt->SetAnchoredPosition({300, 300});
    pad->AddComponent<Image>();
    Object* knob = s->CreateObject("Knob", &pad->transform());
    knob->AddComponent<RectTransform>()->sizeDelta = {80, 80};
    knobImg = knob->AddComponent<Image>();
    zoomBtn = s->CreateObject("ZoomButton");
    // Added after the pad's image and the knob, which it looks for. Without them it stays unready,
    // as JoystickWithoutImagesStaysInert shows.
    joy = pad->AddComponent<SingleJoystick>();
    joy->buttonZoom.Reset(zoomBtn);
    joy->startScale = {1, 1};
    joy->endScale = {1.3f, 1.3f};
    // true asks for the wide view and false for the normal one, so a complete press leaves the
    // pair true, false.
    CameraHooks::ButtonZoomSetCameraSize() = [this](bool out) { zooms.push_back(out); };
    SingleJoystick::GetInputDirection() = [this](Vec3 v) { told.push_back(v); };
    Run(1.0 / 60);
    ASSERT_TRUE(joy->ready());
    // Read back from the layout after a frame, because pointer events use screen positions and the
    // canvas may scale the units set above.
    centre = pad->GetComponent<RectTransform>()->ScreenCenter();
  }
  // The direction callback is static and holds this fixture's address, so it is emptied before the
  // fixture goes away. The base class comes last because it destroys the engine.
  void TearDown() override {
    SingleJoystick::GetInputDirection() = {};
    GameplayTest::TearDown();
  }
  PointerEvent At(Vec2 p, Vec2 delta = {}) {
    PointerEvent ev;
    ev.position = p;
    ev.delta = delta;
    return ev;
  }
  // Counts the level 3 check events whose Zoom_Button value matches. A record without that
  // parameter, or with one that is not a string, would throw and fail the test.
  size_t Count(const std::string& what) {
    size_t n = 0;
    for (auto& r : TrackingManager::Recorded())
      if (r.name == "Lv3_Check" && std::get<std::string>(r.params.at("Zoom_Button")) == what) ++n;
    return n;
  }
  SingleJoystick* joy = nullptr;
  Image* knobImg = nullptr;
  Object* zoomBtn = nullptr;
  std::vector<bool> zooms;
  std::vector<Vec3> told;
  Vec2 centre;
};

// Dragging starts only after a longer hold. Released at 0.2 s, the press zooms out and back, and
// "End_Drag" is not sent because no drag had begun.
TEST_F(JoystickTest, ShortPressZoomsOutAndBackAndSendsOnlyStart) {
  Build();
  joy->OnPointerDown(At(centre));
  Run(0.2);
  EXPECT_NEAR(zoomBtn->transform().localScale().x, 1.3f, 1e-3f);
  joy->OnPointerUp(At(centre));
  // By now 0.8 s have passed since the press, more than the 0.6 s after which a held press may
  // drag in the next test.
  Run(0.6);  // the cancelled SetDrag never fires
  EXPECT_FALSE(joy->canDrag);
  EXPECT_EQ(zooms, (std::vector<bool>{true, false}));
  EXPECT_EQ(Count("Start_Drag"), 1u);
  EXPECT_EQ(Count("End_Drag"), 0u);
  EXPECT_NEAR(zoomBtn->transform().localScale().x, 1.f, 1e-3f);
}

TEST_F(JoystickTest, DragBeyondTheRimKeepsUnitInputAndReleaseRecentres) {
  Build();
  joy->OnPointerDown(At(centre));
  // Held long enough for dragging to be switched on; the moves below depend on it.
  Run(0.6);
  EXPECT_TRUE(joy->canDrag);
  // Halfway to the right edge: x = 0.5.
  float halfWidth = joy->GetComponent<RectTransform>()->ScreenRect().w / 2;
  // The input is the distance from the centre divided by half the width. On a pad 200 wide, 50 to
  // the right gives 50 / 100 = 0.5.
  joy->OnDrag(At(centre + Vec2{halfWidth / 2, 0}));
  EXPECT_NEAR(joy->inputVector.x, 0.5f, 0.02f);
  EXPECT_NEAR(joy->inputVector.y, 0.f, 0.02f);
  // Far beyond the rim: length 1, and the pad follows the finger.
  Vec2 padBefore = joy->GetComponent<RectTransform>()->ScreenPosition();
  joy->OnDrag(At(centre + Vec2{400, 0}, {30, 0}));
  EXPECT_NEAR(joy->inputVector.Length(), 1.f, 1e-3f);
  // The raw value is kept beside the limited one, so how far the finger went past the rim is not
  // lost.
  EXPECT_GT(joy->unNormalizedInput.Length(), 1.f);
  // The pad moves by the event's delta of 30, not by the 400 between finger and centre, so it
  // trails the finger without jumping to it.
  EXPECT_NEAR(joy->GetComponent<RectTransform>()->ScreenPosition().x - padBefore.x, 30.f, 0.5f);
  ASSERT_FALSE(told.empty());
  EXPECT_NEAR(told.back().Length(), 1.f, 1e-3f);
  EXPECT_NE(knobImg->GetComponent<RectTransform>()->anchoredPosition(), Vec2{});

  joy->OnPointerUp(At(centre));
  EXPECT_EQ(Count("End_Drag"), 1u);
  EXPECT_EQ(joy->inputVector, Vec3{});
  // The listener is told about the zero as well. Without that last call it would go on using the
  // direction of the drag.
  EXPECT_EQ(told.back(), Vec3{});
  EXPECT_EQ(knobImg->GetComponent<RectTransform>()->anchoredPosition(), Vec2{});
  EXPECT_EQ(zooms.back(), false);
}

TEST_F(GameplayTest, JoystickWithoutImagesStaysInert) {
  LoadLevel(3);
  Object* o = e->scenes().activeScene()->CreateObject("BadJoystick");
  auto* joy = o->AddComponent<SingleJoystick>();
  Run(1.0 / 60);
  EXPECT_FALSE(joy->ready());
  EXPECT_TRUE(Log::Contains("There is no joystick image attached to this script."));
  EXPECT_TRUE(Log::Contains("There is no joystick handle image attached to this script."));
  joy->OnPointerDown({});
  // The press is ignored completely: not even the start of a drag is tracked.
  EXPECT_EQ(TrackingManager::Count("Lv3_Check"), 0u);
}

// Fixture for the home screen. The controller keeps some state in statics that outlive a scene,
// and the tests use this to play a first and a later visit.
class HomeTest : public GameplayTest {
 protected:
  // Loads the Home scene again on each call, so a test that calls it twice acts as a player coming
  // back. Work with the pointer from the latest call.
  UIController* MakeHome() {
    e->scenes().LoadScene("Home");
    Scene* s = e->scenes().activeScene();
    Object* o = s->CreateObject("UIController");
    auto text = [&](const char* n) { return Ref<Text>(s->CreateObject(n)->AddComponent<Text>()); };
    e->BeginConstruction();
    auto* ui = o->AddComponent<UIController>();
    ui->livesTXT = text("Lives");
    ui->watchAdsCoin = text("AdsCoin");
    ui->timeRewardCoin = text("TimeCoin");
    e->EndConstruction();
    Run(1.0 / 60);
    return ui;
  }
  void SetUp() override {
    GameplayTest::SetUp();
    // Both values are static and would carry over from an earlier test. Reset, each test starts as
    // a first visit with no page asked for.
    UIController::fistOpen() = true;
    UIController::PageOpen().clear();
  }
};

TEST_F(HomeTest, FirstVisitShowsTheDefaultPageLaterVisitsTheTitle) {
  gd->SetHeart(7);
  UIController* ui = MakeHome();
  // The UTF-8 bytes of the infinity sign: with 7 hearts saved, the label shows this instead of the
  // number.
  EXPECT_EQ(ui->livesTXT->text, "\xE2\x88\x9E");
  EXPECT_EQ(ui->watchAdsCoin->text, "1000");
  EXPECT_EQ(ui->timeRewardCoin->text, "300");
  EXPECT_EQ(gameplay::Journal::Current().pages, (std::vector<std::string>{"<default>"}));
  MakeHome();
  EXPECT_EQ(gameplay::Journal::Current().pages.back(), "GameTitle");
  UIController::PageOpen() = "SkinPage";
  MakeHome();
  // Searched for anywhere in the list, because the order of this page and others opened on the
  // same visit is not part of the check.
  EXPECT_NE(std::find(gameplay::Journal::Current().pages.begin(), gameplay::Journal::Current().pages.end(), "SkinPage"),
            gameplay::Journal::Current().pages.end());
}

// Hearts go from 1 to 2 with the refill, stay at 2 for id 1, and reach 4 with the 2 lives from the
// advert.
TEST_F(HomeTest, AdvertRewardsOnlyOnSuccess) {
  UIController* ui = MakeHome();
  gd->SetHeart(1);
  int coins = gd->Coin();
  ui->OnPressRefill(0);
  EXPECT_EQ(gd->Heart(), 2);
  EXPECT_EQ(gameplay::Journal::Current().toasts.back(), "You Got 1 Life");
  ui->OnPressRefill(1);  // only id 0 asks for an advert
  EXPECT_EQ(gd->Heart(), 2);
  ui->OnPressWatchAdsGetLife();
  EXPECT_EQ(gd->Heart(), 4);
  EXPECT_EQ(gameplay::Journal::Current().toasts.back(), "You Got 2 Live");
  // The coin reward is the built-in default even when the values in force differ.
  FirebaseRemote::Instance()->gameRemote.coinReward = 5;
  ui->OnPressWatchAdsGetCoin();
  EXPECT_EQ(gd->Coin(), coins + FirebaseRemote::Instance()->gameRemoteDF.coinReward);
  EXPECT_EQ(gameplay::Journal::Current().toasts.back(),
            "You Got " + std::to_string(FirebaseRemote::Instance()->gameRemoteDF.coinReward) + " Gold");
  // From here on the adverts report failure, so hearts and messages must both stay as they are.
  // The fixture sets the answer back to true for the next test.
  API::Instance()->rewardAnswer = false;
  size_t toasts = gameplay::Journal::Current().toasts.size();
  ui->OnPressWatchAdsGetLife();
  ui->OnPressWatchAdsGetCoin();
  EXPECT_EQ(gd->Heart(), 4);
  EXPECT_EQ(gameplay::Journal::Current().toasts.size(), toasts);
}

TEST_F(HomeTest, RewardsStopAtTheLargestCountInsteadOfWrapping) {
  UIController* ui = MakeHome();
  const int32_t top = std::numeric_limits<int32_t>::max();
  // One below the limit, so adding 2 would give 2147483648, one more than an int32 can hold. The
  // count must stop at 2147483647.
  gd->SetHeart(top - 1);
  ui->OnPressWatchAdsGetLife();  // +2
  EXPECT_EQ(gd->Heart(), top);
  // Already at the limit, where even a single heart must change nothing.
  ui->OnPressRefill(0);  // +1
  EXPECT_EQ(gd->Heart(), top);
  // Leaves room for 10 coins, fewer than the reward, so the sum has to be cut off in the same way.
  gd->SetCoin(top - 10);
  ui->OnPressWatchAdsGetCoin();
  EXPECT_EQ(gd->Coin(), top);
}

TEST_F(HomeTest, PlayAndLevelButtonsLoadThroughTheLoadingScene) {
  UIController* ui = MakeHome();
  gd->SetCurrentLevel(4);
  ui->BtnPlay();
  // The play button turns the saved level number into a scene name, so level 4 loads "LEVEL_4".
  EXPECT_EQ(gameplay::Journal::Current().sceneLoads.back(), "name:LEVEL_4");
  EXPECT_EQ(e->scenes().activeScene()->name(), "LEVEL_4");  // outside a frame the load is immediate
  ui = MakeHome();
  // Level ids count from 0 and two scenes come before the levels: index 0 is Splash, 1 is Home, 2
  // is LEVEL_1 and 3 is LEVEL_2.
  ui->OnPressClickLevel(1);  // level id 1 is build index 3
  EXPECT_EQ(gameplay::Journal::Current().sceneLoads.back(), "name:LEVEL_2");
  EXPECT_EQ(e->scenes().activeScene()->name(), "LEVEL_2");
  EXPECT_FALSE(Log::Contains("is loading...")) << "the loading scene loads without the scene loader's log line";
}

// Creates each component from its name alone, with no engine or scene, and expects the same name
// back. A type that is not registered, or is registered under another type's name, fails here and
// not while a scene is being loaded.
TEST(GameplayRegistry, EveryComponentTypeIsRegistered) {
  for (const char* name :
       {"LevelManager", "SetupLevel", "PlayerController", "HealthManager", "PlayerAnimationController",
        "ModifyPlayerRigidbody", "DebugPlayer", "PlayerControl", "ReloadSceneKey", "ChangeSpriteByTheme",
        "SetSpriteArrowDirection", "TimeLevel", "changeImage", "OnScreenButton", "OnScreenPad", "Controlinking",
        "SwapButton", "SingleJoystick", "InputSelectVertical", "AndroidBackButton", "PressHandler", "UIController",
        "UIControllerButton"}) {
    auto c = ComponentRegistry::Create(name);
    // Stops at the first missing name and prints it, since the next line needs the object.
    ASSERT_TRUE(c) << name;
    EXPECT_STREQ(c->TypeName(), name);
  }
}

// Fractions are cut off, not rounded, so 59.9 still shows 59 seconds. 3725 is 1 * 3600 + 2 * 60 +
// 5, which gives 01:02:05.
TEST(GameplayClock, FormatsHoursMinutesSeconds) {
  EXPECT_EQ(TimeLevel::Format(0), "00:00:00");
  EXPECT_EQ(TimeLevel::Format(59.9), "00:00:59");
  EXPECT_EQ(TimeLevel::Format(3725), "01:02:05");
}

}  // namespace
}  // namespace gameplay_test
