// Camera packages read from scene files with absurd values (shake vibrato, strength and
// duration, follow smoothness, bounds, zooms, cinematic legs) must not hang the frame,
// throw the camera to infinity or pile up shakes without bound.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/camera/CameraCinematics.h"
#include "platform/camera/CameraModule.h"
#include "platform/camera/CameraShake.h"
#include "platform/camera/FollowCamera.h"
#include "platform/camera/ZoomTrigger.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderModule.h"

namespace engine::test {
namespace {

// The name becomes the test's suffix, so it may hold only letters, digits and underscores.
struct Case {
  const char* name;
  std::string components;  // extra components of the camera object
};

// Each row carries a CameraShake with a preset named x, because the test body fetches that
// component and shakes x in every frame. 3e38 still fits a float, but doubling it gives infinity;
// 1e-30, zero and negative values try the divisions and the time steps from the other end.
const Case kCases[] = {
    {"ShakeVibratoHuge", R"({"type":"CameraShake","ShakePresets":[{"name":"x","vibrato":1e30,"duration":2}]})"},
    {"ShakeEverythingHuge",
     R"({"type":"CameraShake","ShakePresets":[{"name":"x","vibrato":3e38,"duration":3e38,"strength":[3e38,-3e38]}],
         "ConstantShakePresets":[{"name":"c","frequency":3e38,"intensity":[3e38,3e38]}]})"},
    {"ShakeVibratoNegative", R"({"type":"CameraShake","ShakePresets":[{"name":"x","vibrato":-5,"duration":1e-30}]})"},
    {"FollowSmoothnessAbsurd",
     R"({"type":"CameraShake","ShakePresets":[{"name":"x"}]},
        {"type":"FollowCamera","targets":["@Player"],"horizontalFollowSmoothness":1e-30,"verticalFollowSmoothness":3e38,
         "offset":[3e38,-3e38]})"},
    {"BoundsInverted",
     R"({"type":"CameraShake","ShakePresets":[{"name":"x"}]},{"type":"FollowCamera","targets":["@Player"]},
        {"type":"NumericBoundaries","useBounds":true,"left":3e38,"right":-3e38,"bottom":1e30,"top":-1e30})"},
    {"FocusAbsurd",
     R"({"type":"CameraShake","ShakePresets":[{"name":"x"}]},{"type":"FollowCamera","targets":["@Player"]},
        {"type":"ForwardFocus","leftFocus":3e38,"rightFocus":-3e38,"velocityThreshold":-1,"transitionSmoothness":0})"},
    {"CinematicsAbsurd",
     R"({"type":"CameraShake","ShakePresets":[{"name":"x"}]},
        {"type":"CameraCinematics","speed":3e38,"endDuration":-1,
         "points":[{"position":[3e38,3e38],"holdDuration":1e-30,"moveDuration":0,"zoom":0},
                   {"position":[-3e38,0],"holdDuration":-5,"moveDuration":1e-30,"zoom":-3e38}]})"},
};

class AbsurdCamera : public ::testing::TestWithParam<Case> {
 protected:
  // Runs once before the first row. The names must match the type strings in the JSON texts, since
  // the loader creates components by them.
  static void SetUpTestSuite() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<FollowCamera>("FollowCamera");
    ComponentRegistry::Register<NumericBoundaries>("NumericBoundaries");
    ComponentRegistry::Register<ForwardFocus>("ForwardFocus");
    ComponentRegistry::Register<CameraShake>("CameraShake");
    ComponentRegistry::Register<CameraCinematics>("CameraCinematics");
    ComponentRegistry::Register<ZoomTrigger>("ZoomTrigger");
  }
  // The builder leaves the scene empty; the objects come from the JSON text in the test. The null
  // backend supplies a 1280 by 720 view without opening a window.
  void SetUp() override {
    engine.scenes().RegisterBuilder("Test", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("Test");
    engine.Module<RenderModule>().SetBackend(std::make_unique<NullBackend>(1280, 720));
  }
  Engine engine;
};

TEST_P(AbsurdCamera, FramesStayShortAndTheCameraFinite) {
  // The row's text is spliced in behind the Camera entry and its comma, so it must be one or more
  // complete JSON objects separated by commas, with no comma at either end. The player at (1, 1)
  // is what the rows refer to as @Player.
  std::string text = R"({"objects":[{"name":"Player","position":[1,1]},
      {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","orthographicSize":5},)" +
                     GetParam().components + "]}]}";
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadSceneText(*engine.scenes().activeScene(), "absurd.json", text, errors))
      << (errors.empty() ? "" : errors.front());
  Object* cam = engine.Find("Main Camera");
  ASSERT_NE(cam, nullptr);
  auto* shake = cam->GetComponent<CameraShake>();
  ASSERT_NE(shake, nullptr);
  // Only the cinematics row has this component; the other rows go on with just the follow camera
  // or the shake.
  if (auto* cin = cam->GetComponent<CameraCinematics>()) cin->Play();
  // Measures real time, not game time: a loop that runs once per vibration or per tiny duration
  // would show up here.
  auto t0 = std::chrono::steady_clock::now();
  // Twelve frames last 0.5 s and the other 108 last 1/60 s, about 7.8 s of game time in all. The
  // long ones take big steps through shakes and cinematic legs, and 120 Shake calls give
  // overlapping shakes a chance to pile up.
  for (int i = 0; i < 120; ++i) {
    shake->Shake("x");  // a script shaking every frame
    // Started once, from preset 0 for one second, so that it overlaps the one-off shakes.
    if (i == 0) shake->StartConstantShake(0, 1);
    engine.Frame(i % 10 == 0 ? 0.5f : 1.f / 60.f);  // some long frames
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(seconds, 10.0);
  Vec3 p = cam->transform().position();
  // isfinite rejects infinity and NaN alike, for the position that includes following, bounds and
  // shake together.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
  Vec2 o = shake->offset();
  // The shake offset has its own, tighter limit, so a huge sum that is still finite fails too. NaN
  // fails as well, because any comparison with it is false.
  EXPECT_TRUE(std::fabs(o.x) < 1e6f && std::fabs(o.y) < 1e6f) << o.x << ", " << o.y;
}

INSTANTIATE_TEST_SUITE_P(Files, AbsurdCamera, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine::test
