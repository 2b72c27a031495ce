/*
 * Steps a follow camera through an engine without a window and compares where it ends up with
 * positions worked out by hand. The shared fixture builds one camera that follows one player; a
 * test adds the component it is about, moves the player, runs a number of frames and reads the
 * camera back. Most tests set the smoothness to zero, so that following lands on its target within
 * one frame and whatever is left comes from the component under test. Positions and sizes change
 * only when frames run, so a check has to come after a run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/CameraCinematics.h"
#include "platform/camera/CameraModule.h"
#include "platform/camera/CameraShake.h"
#include "platform/camera/FollowCamera.h"
#include "platform/camera/ZoomTrigger.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderModule.h"

namespace engine::test {
namespace {

// The view is 10 units high (orthographic size 5) and 10 * 1280 / 720 = 17.78 wide, which the
// bounds and forward focus tests rely on. The player starts at the origin.
class CameraRig : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().RegisterBuilder("Test", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("Test");
    engine.Module<RenderModule>().SetBackend(std::make_unique<NullBackend>(1280, 720));
    camObj = Create("Main Camera");
    camObj->SetTag("MainCamera");
    cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;
    follow = camObj->AddComponent<FollowCamera>();
    player = Create("Player");
    follow->SetFirstTarget(&player->transform());
  }
  Object* Create(const std::string& n) { return engine.scenes().activeScene()->CreateObject(n); }
  void Run(float seconds, float dt = 1.f / 60.f) {
    // Rounded to the nearest count, because 0.1 s divided by a float 1/60 may come out just below
    // 6 and a plain cast would lose a frame.
    int n = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // The final position, with any shake offset in it; the unshaken centre has to be asked from
  // CameraModule.
  Vec2 CamPos() const { return camObj->transform().position().xy(); }
  Engine engine;
  Object* camObj = nullptr;
  Camera* cam = nullptr;
  FollowCamera* follow = nullptr;
  Object* player = nullptr;
};

TEST_F(CameraRig, FirstTargetIsReadAndReplaced) {
  EXPECT_EQ(follow->FirstTarget(), &player->transform());
  Object* other = Create("Other");
  follow->SetFirstTarget(&other->transform());
  EXPECT_EQ(follow->FirstTarget(), &other->transform());
  // Setting the first target replaces the entry instead of adding a second one to follow.
  EXPECT_EQ(follow->targets.size(), 1u);
  Object::Destroy(other);
  // Once the object is destroyed and frames have passed, the target reads as null and not as a
  // stale pointer.
  Run(2.f / 60.f);
  EXPECT_EQ(follow->FirstTarget(), nullptr);
}

TEST_F(CameraRig, ZeroSmoothnessSnapsAndOffsetApplies) {
  follow->SetSmoothness(0);
  follow->offset = {1, 2};
  player->transform().SetPosition(Vec2{10, -3});
  // A single frame is enough: 10 + 1 = 11 and -3 + 2 = -1. The next move gives -4 + 1 = -3.
  Run(1.f / 60.f);
  EXPECT_FLOAT_EQ(CamPos().x, 11);
  EXPECT_FLOAT_EQ(CamPos().y, -1);
  player->transform().SetPosition(Vec2{-4, 0});
  Run(1.f / 60.f);
  EXPECT_FLOAT_EQ(CamPos().x, -3);
}

TEST_F(CameraRig, SmoothingLagsAndDoesNotDependOnFrameRate) {
  follow->horizontalFollowSmoothness = 0.3f;
  follow->verticalFollowSmoothness = 0;
  Run(1.f / 60.f);  // centred on the start
  player->transform().SetPosition(Vec2{10, 4});
  // Puts the camera back to the origin before each run, so both cover the same 0.3 s from the same
  // start, once in 9 frames and once in 36.
  auto after = [&](float dt) {
    camObj->transform().SetPosition(Vec2{0, 0});
    Run(0.3f, dt);
    return CamPos();
  };
  Vec2 a = after(1.f / 30.f), b = after(1.f / 120.f);
  // The smoothness is the time constant, and 0.3 s equals it, so the camera has covered 1 - 1/e of
  // the 10 units, about 6.32.
  EXPECT_NEAR(a.x, 10 * (1 - std::exp(-1.f)), 0.05f);  // one time constant
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_FLOAT_EQ(a.y, 4);  // vertical snaps
}

TEST_F(CameraRig, BoundariesKeepTheWholeViewInside) {
  auto* nb = camObj->AddComponent<NumericBoundaries>();
  nb->left = -20;
  nb->right = 30;
  nb->bottom = -10;
  nb->top = 10;
  follow->SetSmoothness(0);
  float hw = 5 * 1280.f / 720.f;
  struct Case { Vec2 target, want; };
  // The centre may go no nearer to an edge than half the view, 8.89 across and 5 up. So a target
  // at 100 stops at 30 - 8.89 = 21.11, one at (-100, -100) stops at (-11.11, -5), and (3, 2) is
  // left alone.
  for (Case c : {Case{{100, 0}, {30 - hw, 0}}, Case{{-100, -100}, {-20 + hw, -5}}, Case{{3, 2}, {3, 2}}}) {
    player->transform().SetPosition(c.target);
    Run(1.f / 60.f);
    EXPECT_NEAR(CamPos().x, c.want.x, 1e-4) << c.target.x;
    EXPECT_NEAR(CamPos().y, c.want.y, 1e-4) << c.target.y;
  }
  // An area narrower than the view: centred.
  nb->right = -15;
  // From -20 to -15 is only 5 wide against a view of 17.78. Both limits cannot hold, and the
  // middle is -17.5.
  Run(1.f / 60.f);
  EXPECT_NEAR(CamPos().x, -17.5f, 1e-4);
  nb->useBounds = false;
  // The player still stands at (3, 2) from the last case, so without bounds the camera returns
  // there.
  Run(1.f / 60.f);
  EXPECT_NEAR(CamPos().x, 3, 1e-4);
}

TEST_F(CameraRig, ZoomZoneEasesInWhileInsideAndBackOut) {
  follow->SetSmoothness(0);
  Object* zoneObj = Create("Zoom");
  zoneObj->transform().SetPosition(Vec2{20, 0});
  auto* zone = zoneObj->AddComponent<ZoomTrigger>();
  // Around (20, 0) the zone reaches from 17 to 23 across and from -3 to 3 up, so (21, 1) is inside
  // and (40, 0) is outside.
  zone->size = {6, 6};
  zone->targetSize = 3;
  zone->zoomSmoothness = 0.2f;
  Run(0.5f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
  player->transform().SetPosition(Vec2{21, 1});
  // Half a time constant, which catches the size on its way between 5 and 3.
  Run(0.1f);
  EXPECT_LT(cam->orthographicSize, 5);
  EXPECT_GT(cam->orthographicSize, 3);
  Run(2);
  EXPECT_NEAR(cam->orthographicSize, 3, 1e-3);
  EXPECT_EQ(follow->activeZoom(), zone);
  player->transform().SetPosition(Vec2{40, 0});
  Run(3);
  // An exact match after 15 time constants: the easing has to finish on the original size, and
  // zooming() then reports false.
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
  EXPECT_FALSE(follow->zooming());
  // A hidden zone does nothing.
  zoneObj->SetActive(false);
  player->transform().SetPosition(Vec2{20, 0});
  Run(1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
}

TEST_F(CameraRig, CinematicsVisitPointsHoldAndHandBack) {
  follow->SetSmoothness(0);
  auto* cine = camObj->AddComponent<CameraCinematics>();
  // The second point holds 0.5 s after a 1 s move. With a 1 s way home the timeline is: arrive at
  // 1, leave at 2, arrive at 3, leave at 3.5, home at 4.5.
  cine->points = {{{10, 0}, {}, 1.0f, 1.0f, 0}, {{10, 10}, {}, 0.5f, 1.0f, 3}};
  cine->endDuration = 1;
  int done = 0;
  cine->onCinematicFinished = [&] { ++done; };
  Run(0.1f);
  cine->Play();
  EXPECT_TRUE(cine->isPlaying());
  Run(1.5f);  // arrived at the first point (1 s), holding
  EXPECT_NEAR(CamPos().x, 10, 1e-3);
  EXPECT_NEAR(CamPos().y, 0, 1e-3);
  Run(1.5f);  // 3.0 s: at the second point, zoomed to 3
  EXPECT_NEAR(CamPos().y, 10, 1e-3);
  EXPECT_NEAR(cam->orthographicSize, 3, 1e-3);
  EXPECT_TRUE(cine->isPlaying());
  Run(0.4f);  // still holding (ends at 3.5 s)
  EXPECT_NEAR(CamPos().y, 10, 1e-3);
  Run(0.5f);  // 3.9 s: on the way home
  EXPECT_TRUE(cine->isPlaying());
  EXPECT_LT(CamPos().y, 10);
  Run(0.75f);  // 4.65 s: home at 4.5 s
  EXPECT_FALSE(cine->isPlaying());
  EXPECT_EQ(done, 1);
  // The zoom of the last point is undone on the way home, from 3 back to 5.
  EXPECT_NEAR(cam->orthographicSize, 5, 1e-3);
  // Following is back in charge.
  player->transform().SetPosition(Vec2{-7, 0});
  Run(1.f / 60.f);
  EXPECT_FLOAT_EQ(CamPos().x, -7);
}

TEST_F(CameraRig, ShakePresetsOffsetOnlyTheFinalPositionAndDieAway) {
  follow->SetSmoothness(0);
  auto* shake = camObj->AddComponent<CameraShake>();
  player->transform().SetPosition(Vec2{2, 3});
  Run(0.1f);
  // An unknown name or an index out of range is refused with false.
  EXPECT_FALSE(shake->Shake("NoSuchPreset"));
  EXPECT_FALSE(shake->Shake(99));
  for (const char* name : {"LargeExplosion", "SmallExplosion"}) {
    ASSERT_TRUE(shake->Shake(name));
    float biggest = 0;
    for (int i = 0; i < 20; ++i) {
      Run(1.f / 60.f);
      // The largest distance over 20 frames is kept, since a shake may pass through its centre in
      // any single frame.
      biggest = std::max(biggest, Vec2::Distance(CamPos(), {2, 3}));
      // Following still sees the unshaken centre.
      EXPECT_EQ(engine.Module<CameraModule>().BasePosition(camObj), Vec2(2, 3));
    }
    EXPECT_GT(biggest, 0.05f) << name;
    Run(1.0f);
    EXPECT_FALSE(shake->isShaking()) << name;
    // Exact equality, so no part of the offset may stay behind in the position.
    EXPECT_EQ(CamPos(), Vec2(2, 3)) << name;
  }
  ASSERT_GE(shake->ShakePresets.size(), 2u);
  EXPECT_TRUE(shake->Shake(1));
  Run(1);
  EXPECT_EQ(shake->offset(), Vec2(0, 0));
}

TEST_F(CameraRig, ConstantShakeRunsUntilStoppedAndFadesOut) {
  follow->SetSmoothness(0);
  auto* shake = camObj->AddComponent<CameraShake>();
  ASSERT_GE(shake->ConstantShakePresets.size(), 3u);
  // Without a duration it must outlast the 3 s run.
  ASSERT_TRUE(shake->StartConstantShake(2));
  Run(3);
  EXPECT_TRUE(shake->isConstantShaking());
  EXPECT_GT(shake->offset().Length(), 0);
  // The stop fades over 0.3 s: still shaking after 0.2 s, finished after 0.4 s.
  shake->StopConstantShake(0.3f);
  Run(0.2f);
  EXPECT_TRUE(shake->isConstantShaking());
  Run(0.2f);
  EXPECT_FALSE(shake->isConstantShaking());
  EXPECT_EQ(CamPos(), Vec2(0, 0));
  // With a duration it ends by itself.
  shake->StartConstantShake(0, 0.5f);
  Run(0.6f);
  // isShaking is checked here after a constant shake with a 0.5 s duration.
  EXPECT_FALSE(shake->isShaking());
}

TEST_F(CameraRig, ForwardFocusLooksAheadAndCanBeSwitchedOff) {
  follow->SetSmoothness(0);
  auto* ff = camObj->AddComponent<ForwardFocus>();
  ff->rightFocus = 0.25f;
  ff->transitionSmoothness = 0.1f;
  float viewW = 10 * 1280.f / 720.f;
  // The player has to move between frames for there to be a velocity to look along. Two seconds
  // are 20 time constants, so the view settles 0.25 * 17.78 = 4.44 units ahead.
  for (int i = 0; i < 120; ++i) {
    player->transform().Translate(Vec2{0.1f, 0});  // 6 units per second to the right
    engine.Frame(1.f / 60.f);
  }
  float px = player->transform().position().x;
  EXPECT_NEAR(CamPos().x - px, 0.25f * viewW, 0.05f);
  ff->SetEnabled(false);
  Run(2);
  EXPECT_NEAR(CamPos().x, player->transform().position().x, 1e-3);
}

TEST_F(CameraRig, MovedCameraIsFollowedFromWhereItWasPut) {
  follow->SetSmoothness(0.5f);
  player->transform().SetPosition(Vec2{0, 0});
  Run(0.1f);
  camObj->transform().SetPosition(Vec2{50, 0});  // a teleport by game code
  // One frame at smoothness 0.5 covers about 3 percent of the way, from 50 to about 48.4. A camera
  // that kept its own old position would jump back near 0.
  Run(1.f / 60.f);
  EXPECT_GT(CamPos().x, 45);
  EXPECT_LT(CamPos().x, 50);
}

}  // namespace
}  // namespace engine::test
