/*
 * Drives the camera code through a small running engine and checks what comes out: orthographic
 * size, follow target, object activity and positions. The first tests use the shared collect
 * level, where Step advances single fixed steps of 0.02 s and Run advances seconds, so delayed
 * effects can be probed before and after they are due. The screen-fitting tests at the end build
 * an engine of their own, set the static Screen size and call the fit directly. Where a component
 * needs its references on waking, it is wired between BeginConstruction and EndConstruction.
 */
#include <cmath>

#include "CollectFixture.h"
#include "gameplay/camera/BackgroundScroll.h"
#include "gameplay/camera/Background_Parallax.h"
#include "gameplay/camera/CameraManager.h"
#include "gameplay/camera/CanvasFollowDevice.h"
#include "gameplay/camera/CinematicsTrigger.h"
#include "gameplay/camera/DisableCameraRoom.h"
#include "platform/camera/CameraCinematics.h"
#include "platform/camera/CameraShake.h"
#include "platform/camera/ZoomTrigger.h"

namespace collect_test {
namespace {

// Adds a zoom controller to the shared level, with joystick, forward focus and numeric bounds. The
// bounds sit on the camera's own object before the controller wakes, because the controller is
// expected to find them itself: no test assigns _numericBoundaries.
class CameraControllerTest : public CollectTest {
 protected:
  void SetUp() override {
    CollectTest::SetUp();
    Object* camObj = cam->object();
    focus = camObj->AddComponent<ForwardFocus>();
    bounds = camObj->AddComponent<NumericBoundaries>();
    bounds->left = -30;
    bounds->right = 30;
    bounds->bottom = -10;
    bounds->top = 10;
    // Holds back the waking of new components until EndConstruction, so the controller starts with
    // its follow camera, focus and joystick already set.
    e->BeginConstruction();
    ctrl = Make("CameraController", {0, 0})->AddComponent<CameraController>();
    ctrl->followCamera.Reset(follow);
    ctrl->forwardFocus.Reset(focus);
    // The size to zoom out to. The camera starts at 5, so the tests see it travel from 5 to 9 and
    // back.
    ctrl->amountOfChangeCameraSize = 9;
    ctrl->moveCamZoom = 10;
    joystick = Make("Joystick", {0, 0})->AddComponent<SingleJoystick>();
    ctrl->singleJoystick.Reset(joystick);
    e->EndConstruction();
  }
  SingleJoystick* joystick = nullptr;
  ForwardFocus* focus = nullptr;
  NumericBoundaries* bounds = nullptr;
  CameraController* ctrl = nullptr;
};

// Creation alone must record the size and build the look-around object, since no step runs before
// these checks.
TEST_F(CameraControllerTest, CreationRecordsTheSizeAndMakesTheLookAroundObjectAtBlue) {
  EXPECT_FLOAT_EQ(ctrl->primitiveCameraSize, 5);
  EXPECT_EQ(ctrl->_numericBoundaries.get(), bounds);
  ASSERT_TRUE(ctrl->go);
  EXPECT_EQ(ctrl->go->name(), "CAM FOLLOW OBJECT");
  EXPECT_EQ(ctrl->go->transform().position().xy(), kBlueStart);
  // The level controller reaches the forward focus through the camera controller.
  lm->SetForwardFocus(false);
  EXPECT_FALSE(focus->enabled());
  lm->SetForwardFocus(true);
  EXPECT_TRUE(focus->enabled());
}

// Covers one full round trip. Zooming out hands the camera from Blue's ground check to the
// look-around object and turns forward focus off; zooming in undoes both. The targets are switched
// within the button call, while the size changes over the following seconds.
TEST_F(CameraControllerTest, ZoomOutLooksAroundInsideTheInsetBoundsAndZoomInReturns) {
  Step(1);
  ctrl->ButtonZoomSetCameraSize(true);
  EXPECT_TRUE(CameraController::isZoom());
  EXPECT_TRUE(ctrl->isIncrease);
  EXPECT_TRUE(ctrl->isFirstClickCamZoom);
  EXPECT_FALSE(focus->enabled());
  EXPECT_FLOAT_EQ(ctrl->startZoomCameraSize, 5);
  EXPECT_EQ(follow->FirstTarget(), &ctrl->go->transform());
  EXPECT_EQ(ctrl->go->transform().position().xy(), blue->GroundCheck->transform().position().xy());
  Run(2);
  float mid = cam->orthographicSize;
  // Two seconds in, the size must have clearly left 5 but not yet reached 9, which rules out a
  // jump.
  EXPECT_GT(mid, 5.5f);
  EXPECT_LT(mid, 9);
  // Full joystick up-right for long enough: clamped 4 units inside the right and top bounds.
  joystick->inputVector = {1, 1, 0};
  Run(8.5);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 9);
  EXPECT_EQ(ctrl->go->transform().position(), (Vec3{26, 6, 0}));
  joystick->inputVector = {-1, -1, 0};
  // From 26 to -26 is 52 units in 8 s, so the look-around must do at least 6.5 units per second
  // for the next check to hold. The limits mirror the upper ones: -30 + 4 and -10 + 4.
  Run(8);
  EXPECT_EQ(ctrl->go->transform().position(), (Vec3{-26, -6, 0}));

  ctrl->ButtonZoomSetCameraSize(false);
  EXPECT_FALSE(CameraController::isZoom());
  EXPECT_TRUE(focus->enabled());
  EXPECT_EQ(follow->FirstTarget(), &blue->GroundCheck->transform());
  EXPECT_FLOAT_EQ(follow->horizontalFollowSmoothness, 0.05f);
  EXPECT_FLOAT_EQ(follow->verticalFollowSmoothness, 0.05f);
  Run(10.1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
  // Zoomed in, the look-around object stays where it was.
  Vec3 parked = ctrl->go->transform().position();
  joystick->inputVector = {1, 0, 0};
  Run(0.5);
  EXPECT_EQ(ctrl->go->transform().position(), parked);
}

// The target follows the character under control and is not fixed at creation: after the switch to
// Red, zooming out starts at Red's ground check and zooming in follows it.
TEST_F(CameraControllerTest, RetargetsOnTheSelectedCharacter) {
  lm->SwitchPlayer();  // Red under control
  ctrl->ButtonZoomSetCameraSize(true);
  EXPECT_EQ(ctrl->TargetTransform.get(), red->GroundCheck.get());
  EXPECT_EQ(ctrl->go->transform().position().xy(), red->GroundCheck->transform().position().xy());
  ctrl->ButtonZoomSetCameraSize(false);
  EXPECT_EQ(follow->FirstTarget(), &red->GroundCheck->transform());
  // The death sequence forces the zoom back in through the hooks once the button was used.
  ASSERT_TRUE(CameraHooks::isFirstClickCamZoom());
  // The first call fetches the installed function and the second runs it. The assertion before it
  // stops the test if nothing is installed, as an empty function must not be called.
  EXPECT_TRUE(CameraHooks::isFirstClickCamZoom()());
  CameraHooks::ButtonZoomSetCameraSize()(true);
  EXPECT_TRUE(ctrl->isIncrease);
}

// The zone is switched off by the zoom-out and on again by the zoom-in, unless enabledTriggerZoom
// is set. The size is checked against 8.9 and not exactly 9, because the animation may end within
// 0.1 of its target; stopCam and canSetCam are set by then.
TEST_F(CameraControllerTest, TriggerZoomZoneIsHiddenWhileZoomedOutAndEndsTheAnimationNearTheTarget) {
  Object* zoneObj = Make("Zone", {200, 0});
  ctrl->triggerZoomZone.Reset(zoneObj->AddComponent<ZoomTrigger>());
  ctrl->ButtonZoomSetCameraSize(true);
  EXPECT_FALSE(zoneObj->activeSelf());
  Run(10.1);
  EXPECT_TRUE(ctrl->stopCam);
  EXPECT_TRUE(ctrl->canSetCam);
  EXPECT_GE(cam->orthographicSize, 9 - 0.1f);
  ctrl->ButtonZoomSetCameraSize(false);
  EXPECT_TRUE(zoneObj->activeSelf());
  // With the zone kept active while zoomed out it stays shown.
  ctrl->enabledTriggerZoom = true;
  ctrl->ButtonZoomSetCameraSize(true);
  EXPECT_TRUE(zoneObj->activeSelf());
}

// A start size of 3.5 is 1.5 below the recorded 5. The button then starts no size animation, so
// 3.5 must survive two seconds, a time in which the normal case has already grown by more than
// half a unit.
TEST_F(CameraControllerTest, NoSizeAnimationWhenTheZoomStartedFarFromTheNormalSize) {
  cam->orthographicSize = 3.5f;  // e.g. inside a zoom zone of the package
  ctrl->ButtonZoomSetCameraSize(true);
  Run(2);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 3.5f);
}

// The view starts a short while after the entry, not on it: counting the two steps, it is still
// off at 0.64 s and on at 0.84 s. A second entry must not start it again, so the started count
// stays 1.
TEST_F(CollectTest, CinematicsPlayOnceAfterTheFirstEntry) {
  auto* cine = Make("Cinematics", {0, 0})->AddComponent<CameraCinematics>();
  CinematicPoint p;
  p.position = {5, 5};
  // Long enough that the sequence cannot end by itself before the test stops it.
  p.holdDuration = 30;
  cine->points.push_back(p);
  int started = 0;
  cine->onCinematicStarted = [&] { ++started; };
  Object* zone = TriggerBox("CinematicsZone", {4, 0}, {2, 2});
  auto* trig = zone->AddComponent<CinematicsTrigger>();
  trig->cinematics.Reset(cine);
  Put(red, {4, 0});
  Step(2);
  Run(0.6);
  EXPECT_FALSE(trig->isCameraView);
  Run(0.2);
  EXPECT_TRUE(trig->isCameraView);
  EXPECT_TRUE(cine->isPlaying());
  cine->Stop();
  Put(red, {-20, 0});
  Step(2);
  Put(red, {4, 0});
  Step(2);
  // Longer than the delay seen above, so a second start would have shown up by now.
  Run(1);
  EXPECT_FALSE(cine->isPlaying());
  EXPECT_EQ(started, 1);
}

// Red entering makes the count 1 and a rock tagged Dangers makes it 2. Reaching 2 plays the sound
// and shakes the camera at once, and switches the room off roughly two seconds later.
TEST_F(CollectTest, CameraRoomSwitchesOffOnTheSecondEntryWithTheBridgeExempt) {
  Object* room = Make("CameraRoom", {0, 0});
  Object* stone = Make("Stone", {0, 0});
  bool exempt = true;
  // The hook is static and the lambda refers to locals of this test, so it has to be cleared
  // before the test returns.
  DisableCameraRoom::IsBridgeExempt() = [&](Object* o) { return o == stone && exempt; };
  auto* shake = cam->object()->AddComponent<CameraShake>();
  Object* zone = TriggerBox("RoomZone", {6, 0}, {4, 2});
  auto* dcr = zone->AddComponent<DisableCameraRoom>();
  dcr->cameraRoom.Reset(room);
  dcr->stone.Reset(stone);
  Put(red, {6, 0});
  Step(2);
  EXPECT_EQ(dcr->count, 1);
  // Created outside the zone and stepped once before it is moved in, so that its entry is an event
  // of its own. Without gravity it stays at the height of the zone.
  Object* rock = Make("Rock", {20, 0});
  rock->SetTag("Dangers");
  rock->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  rock->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
  Step(1);
  rock->transform().SetPosition(Vec2{6.5f, 0});
  Step(2);
  EXPECT_EQ(dcr->count, 2);
  EXPECT_EQ(Sounds("bossJump"), 1);
  EXPECT_TRUE(shake->isShaking());
  Run(1.9);
  EXPECT_TRUE(room->activeSelf());
  Run(0.2);
  EXPECT_FALSE(room->activeSelf());
  DisableCameraRoom::IsBridgeExempt() = {};
  // Red leaves while the rock stays, so the count falls to 1 and not to 0.
  Put(red, {-20, 0});
  Step(2);
  EXPECT_EQ(dcr->count, 1);
}

TEST_F(CollectTest, ParallaxLayersEaseAgainstTheCameraByTheirDepth) {
  Object* near = Make("Near", {0, 0});
  // The depth of -0.5 gives the factor 0.5: a camera move of (2, 1) sets the goal (-1, -0.5). An
  // object at depth 0 gets the factor 0 and stays put.
  near->transform().SetPosition(Vec3{0, 0, -0.5f});
  Object* flat = Make("Flat", {0, 0});
  auto* para = Make("Parallax", {0, 0})->AddComponent<Background_Parallax>();
  para->mainCam.Reset(cam);
  para->backgrounds = {Ref<Object>(near), Ref<Object>(flat)};
  para->xParallax = true;
  para->yParallax = true;
  follow->SetEnabled(false);  // the test moves the camera itself
  Step(1);
  // Read after the first step, so that the move below is the one camera motion the layers react
  // to.
  Vec3 c0 = cam->transform().position();
  cam->transform().SetPosition(Vec2{c0.x + 2, c0.y + 1});
  Step(1);
  // factor 0.5: x eases towards -1 by 0.8 x 0.02, y towards -0.5 by 0.2 x 0.02.
  EXPECT_NEAR(near->transform().position().x, -1.f * 0.016f, 1e-5);
  EXPECT_NEAR(near->transform().position().y, -0.5f * 0.004f, 1e-5);
  EXPECT_EQ(flat->transform().position().xy(), (Vec2{0, 0}));
  // No camera motion, no drift.
  Vec3 before = near->transform().position();
  Step(3);
  EXPECT_EQ(near->transform().position(), before);
  // The camera manager switches a disabled parallax back on.
  para->SetEnabled(false);
  auto* mgr = Make("CameraManager", {0, 0})->AddComponent<CameraManager>();
  // Switched off while its reference is filled in, so that enabling it afterwards is what turns
  // the parallax back on.
  mgr->SetEnabled(false);
  mgr->parallax.Reset(para);
  mgr->SetEnabled(true);
  EXPECT_TRUE(para->enabled());
}

// The strip moves by speed once per step and is put back by one tile when it has gone further than
// that: -9 - 3 = -12 becomes -2 after adding 10.
TEST_F(CollectTest, ScrollingBackgroundWrapsByOneTile) {
  Object* strip = Make("Strip", {0, 3});
  auto* scroll = strip->AddComponent<BackgroundScroll>();
  scroll->speed = -3;
  scroll->tileSize = 10;
  scroll->pos = 0;
  const float expected[] = {-3, -6, -9, -2, -5};
  for (float x : expected) {
    Step(1);
    EXPECT_FLOAT_EQ(strip->transform().position().x, x);
  }
  EXPECT_FLOAT_EQ(strip->transform().position().y, 3);
}

// ---- screen fitting -------------------------------------------------------------------

struct FitCase {
  const char* name;
  int w, h;
  // The camera size and canvas match expected after the fit, not inputs to it.
  float camSize, match;
};

// Works on an engine with an empty scene: the builder registered here creates nothing and just
// reports success, which is enough for LoadScene to provide an active scene.
class ScreenFitTest : public ::testing::TestWithParam<FitCase> {
 protected:
  void SetUp() override {
    Screen::width = 1920;
    Screen::height = 1080;
    e.scenes().RegisterBuilder("UI", [](Scene&, const BuildEntry&, std::string&) { return true; });
    e.scenes().LoadScene("UI");
    Scene* s = e.scenes().activeScene();
    Object* camObj = s->CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 7;
    Object* ui = s->CreateObject("Canvas");
    e.BeginConstruction();
    canvas = ui->AddComponent<Canvas>();
    // Together with the camera size 7 this serves as a marker. No table row holds 7 or 0.3, so
    // finding them afterwards shows that the fit left the scene values alone.
    canvas->matchWidthOrHeight = 0.3f;
    fit = ui->AddComponent<CanvasFollowDevice>();
    fit->changeCamSize = true;
    // One entry per row, in rising order of aspect. Index 2 is the 16:9 row and index 3 the XS Max
    // row; their sizes 5.0 and 4.4 average to the 4.7 expected halfway between them.
    const float sizes[] = {6.0f, 5.8f, 5.0f, 4.4f, 4.3f, 3.8f};
    const float matches[] = {1, 1, 0.5f, 0, 0.2f, 0};
    for (size_t i = 0; i < fit->Resolutions.size(); ++i) {
      fit->Resolutions[i].CamSize = sizes[i];
      fit->Resolutions[i].Scaler = matches[i];
    }
    fit->SetEnabled(false);  // the test runs the fit itself
    e.EndConstruction();
    // Needed because the fit does nothing on a disabled component.
    fit->SetEnabled(true);
  }
  Engine e;
  Camera* cam = nullptr;
  Canvas* canvas = nullptr;
  CanvasFollowDevice* fit = nullptr;
};

TEST_P(ScreenFitTest, CameraSizeAndCanvasMatchFollowTheAspect) {
  const FitCase& c = GetParam();
  Screen::width = c.w;
  Screen::height = c.h;
  fit->FixCamSizeFollowScreen();
  EXPECT_NEAR(fit->Aspect, static_cast<float>(c.w) / c.h, 1e-6);
  EXPECT_NEAR(cam->orthographicSize, c.camSize, 1e-4) << c.name;
  EXPECT_NEAR(canvas->matchWidthOrHeight, c.match, 1e-4) << c.name;
}

// Between rows i and i+1, t = (aspect - a_i) / (a_{i+1} - a_i).
INSTANTIATE_TEST_SUITE_P(
    Devices, ScreenFitTest,
    ::testing::Values(FitCase{"16:9 is the Iphone 7 row", 1920, 1080, 5.0f, 0.5f},
                      FitCase{"4:3 lies just below the Ipad row", 1440, 1080,
                              6.0f - 0.2f * (4.f / 3.f - 1.2488688f) / (1.333984375f - 1.2488688f), 1.0f},
                      FitCase{"19.5:9 lies just above the XS Max row", 2340, 1080,
                              4.4f - 0.1f * (2340.f / 1080.f - 2.1662223f) / (2.2222223f - 2.1662223f),
                              0.2f * (2340.f / 1080.f - 2.1662223f) / (2.2222223f - 2.1662223f)},
                      FitCase{"halfway between 16:9 and XS Max is the mean", 19720, 10000, 4.7f, 0.25f},
                      FitCase{"below the first row keeps the scene values", 1000, 1000, 7.0f, 0.3f},
                      FitCase{"above the last row keeps the scene values", 3000, 1000, 7.0f, 0.3f},
                      FitCase{"the last row itself is never matched", 2768750, 1000000, 7.0f, 0.3f}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return "Case" + std::to_string(info.index); });

// The steps build on each other, since each fit leaves its camera size and match for the next
// check.
TEST_F(ScreenFitTest, NoRowRecordsTheCameraSizeAndInvertAndDisableWork) {
  Screen::width = 1000;
  Screen::height = 1000;
  fit->FixCamSizeFollowScreen();
  EXPECT_FLOAT_EQ(fit->CurCamSize, 7);
  // A portrait screen with IsInvert reads height / width.
  fit->IsInvert = true;
  Screen::width = 1080;
  Screen::height = 1920;
  fit->FixCamSizeFollowScreen();
  EXPECT_NEAR(fit->Aspect, 1920.f / 1080.f, 1e-6);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
  // Without changeCamSize only the match moves; disabled, nothing does.
  fit->IsInvert = false;
  // At 4:3 the size would become about 5.8. It must stay at the 5 of the previous fit while the
  // match goes to 1.
  fit->changeCamSize = false;
  Screen::width = 1440;
  Screen::height = 1080;
  fit->FixCamSizeFollowScreen();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
  EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1);
  fit->SetEnabled(false);
  // Back to 16:9, which would bring the match to 0.5 if the fit ran.
  Screen::width = 1920;
  fit->FixCamSizeFollowScreen();
  EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1);
}

// There is no construction bracket here, so the component wakes as it is added. The fit, the
// lookup of canvas and camera and the log line must therefore be done when AddComponent returns.
TEST(ScreenFitCreation, FitsOnCreationAndLogsTheResolution) {
  Engine e;
  e.scenes().RegisterBuilder("UI", [](Scene&, const BuildEntry&, std::string&) { return true; });
  e.scenes().LoadScene("UI");
  Log::Clear();
  Object* camObj = e.scenes().activeScene()->CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  Camera* cam = camObj->AddComponent<Camera>();
  Screen::width = 2340;  // after the camera: the render backend it brings sets the screen
  Screen::height = 1080;
  Object* ui = e.scenes().activeScene()->CreateObject("Canvas");
  Canvas* canvas = ui->AddComponent<Canvas>();
  auto* fit = ui->AddComponent<CanvasFollowDevice>();
  ASSERT_EQ(fit->Resolutions.size(), 6u);
  EXPECT_EQ(fit->Resolutions[3].Name, "Iphone XS Max");
  EXPECT_FLOAT_EQ(fit->Resolutions[0].PerspectiveSize, 60);
  EXPECT_EQ(fit->canvasScaler.get(), canvas);
  EXPECT_EQ(fit->camera.get(), cam);
  EXPECT_NEAR(fit->Aspect, 2340.f / 1080.f, 1e-6);
  bool logged = false;
  for (auto& line : Log::Lines()) logged |= line.text == "Resolution: 2340/1080";
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace collect_test
