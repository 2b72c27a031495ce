// Scene files with absurd render values (segment counts, particle counts and rates, text
// sizes, outline widths, far or collapsed shapes, degenerate or enormous outlines) and
// sprite names that point outside the sprites folder: nothing may crash, hang or allocate
// without bound. Runs on the null backend, and on the SDL backend too when a display is
// there (the backend turns sizes into pixels, fonts and textures).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextRenderer.h"

namespace engine::test {
namespace {

// Turns each row of a table into the text of a one-object scene, loads it through the registered
// component types and steps the engine 30 frames. A row runs once with the null backend and once
// with SDL. It passes when the load succeeds, the time, particle and command counts stay within
// limits, and the log line it names was written. A last test puts bad names straight to the sprite
// lookup, without a scene.
struct Case {
  const char* name;
  std::string components;  // the "components" list of one object, without the brackets
  const char* log = "";    // a log line the render module must have written
  // Further members of the object itself, such as its scale, written without a leading comma; the
  // test adds the comma only when this is not empty.
  std::string transform = "";
  bool logOnlyWhenDrawn = false;  // the name is only resolved by a real backend
};

// Writes n points around a circle of radius r as a JSON array. With comb, every odd point is
// pulled in to 0.4 of the radius, so r = 3 alternates between 3 and 1.2 and gives an outline full
// of notches. With three, each point gets a z of 0, the form the line rows use. n = 0 gives an
// empty array, as the division is only reached inside the loop.
std::string Points(int n, float r, bool comb, bool three = false) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    float k = comb && (i % 2) ? r * 0.4f : r;
    if (i) s += ",";
    s += "[" + std::to_string(k * std::cos(a)) + "," + std::to_string(k * std::sin(a)) + (three ? ",0]" : "]");
  }
  return s + "]";
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores. Raw strings keep the JSON escapes as they stand: the double backslashes in
// SpriteBackslash reach the JSON parser and mean single ones.
const Case kCases[] = {
    // Shapes.
    {"ShapeSegmentsHuge", R"({"type":"ShapeRenderer","shape":3,"radius":0.3,"segments":1000000000})", "segments"},
    {"ShapeSegmentsNegative", R"({"type":"ShapeRenderer","shape":3,"radius":0.3,"segments":-7})"},
    {"ShapeCircleRadiusFloatMax", R"({"type":"ShapeRenderer","shape":0,"radius":3.4e38})"},
    {"ShapeRoundedBoxRadiusFloatMax", R"({"type":"ShapeRenderer","shape":3,"radius":3.4e38,"size":[3e38,3e38]})"},
    {"ShapeBoxSizeZero", R"({"type":"ShapeRenderer","shape":1,"size":[0,0]})"},
    {"ShapeBoxSizeNegative", R"({"type":"ShapeRenderer","shape":1,"size":[-2,-1]})"},
    {"ShapeOutlineHuge", R"({"type":"ShapeRenderer","shape":1,"outlineWidth":1e30})"},
    {"ShapeTypeOutOfRange", R"({"type":"ShapeRenderer","shape":9})"},
    {"ShapeScaleZero", R"({"type":"ShapeRenderer","shape":1})", "", R"("scale":0)"},
    {"ShapeScaleFloatMax", R"({"type":"ShapeRenderer","shape":2,"points":[[0,0],[1,0],[0,1]]})", "", R"("scale":3.4e38)"},
    {"PolygonNoPoints", R"({"type":"ShapeRenderer","shape":2,"points":[]})"},
    {"PolygonOnePoint", R"({"type":"ShapeRenderer","shape":2,"points":[[1,1]]})"},
    {"PolygonAllSame", R"({"type":"ShapeRenderer","shape":2,"points":[[1,1],[1,1],[1,1]]})"},
    {"PolygonCollinear", R"({"type":"ShapeRenderer","shape":2,"points":[[0,0],[1,0],[2,0],[3,0]]})"},
    {"PolygonBowTie", R"({"type":"ShapeRenderer","shape":2,"points":[[0,0],[2,2],[2,0],[0,2]]})"},
    {"PolygonThousandComb", R"({"type":"ShapeRenderer","shape":2,"points":)" + Points(1000, 3, true) + "}"},
    {"PolygonHugeCoordinates", R"({"type":"ShapeRenderer","shape":2,"points":[[-3e38,-3e38],[3e38,-3e38],[0,3e38]]})"},
    // Particles.
    {"ParticlesMaxHuge", R"({"type":"ParticleSystem","maxParticles":1000000000,"rateOverTime":3e38,"startLifetime":[3e38,3e38]})",
     "maxParticles"},
    {"ParticlesMaxNegative", R"({"type":"ParticleSystem","maxParticles":-5,"rateOverTime":-100})"},
    {"ParticlesBurstHuge", R"({"type":"ParticleSystem","bursts":[{"time":0,"count":2000000000},{"time":0,"count":-9}]})"},
    {"ParticlesDurationTiny", R"({"type":"ParticleSystem","duration":1e-30,"rateOverTime":1000})"},
    {"ParticlesDurationNegative", R"({"type":"ParticleSystem","duration":-5,"looping":true})"},
    {"ParticlesDurationHuge", R"({"type":"ParticleSystem","duration":3e38,"rateOverTime":50})"},
    {"ParticlesFastAndBig", R"({"type":"ParticleSystem","startSpeed":[3e38,3e38],"startSize":[3e38,3e38],
        "endSizeMultiplier":3e38,"gravityModifier":3e38,"shapeRadius":3e38,"simulationSpace":1})"},
    {"ParticlesDragNegative", R"({"type":"ParticleSystem","drag":-3e38,"simulationSpace":7,"shapeType":5})"},
    // Text.
    {"TextSizeZero", R"({"type":"TextRenderer","text":"Hello","fontSize":0})"},
    {"TextSizeNegative", R"({"type":"TextRenderer","text":"Hello","fontSize":-3})"},
    {"TextSizeBillion", R"({"type":"TextRenderer","text":"Hello","fontSize":1e9})"},
    {"TextSizeFloatMax", R"({"type":"TextRenderer","text":"Hello","fontSize":3.4e38,"outlineWidth":3.4e38})"},
    {"TextOutlineHuge", R"({"type":"TextRenderer","text":"Hello","fontSize":1,"outlineWidth":1e9})"},
    {"TextVeryLong", R"({"type":"TextRenderer","fontSize":1,"text":")" + std::string(100000, 'W') + "\"}"},
    {"TextAlignOutOfRange", R"({"type":"TextRenderer","text":"Hi","alignment":42})"},
    // Lines.
    {"LineNoPoints", R"({"type":"LineRenderer","positions":[]})"},
    {"LineOnePoint", R"({"type":"LineRenderer","positions":[[0,0,0]]})"},
    {"LineSamePoints", R"({"type":"LineRenderer","positions":[[1,1,0],[1,1,0],[1,1,0]],"loop":true})"},
    {"LineThousand", R"({"type":"LineRenderer","loop":true,"positions":)" + Points(1000, 3, true, true) + "}"},
    {"LineWidthHuge", R"({"type":"LineRenderer","startWidth":3e38,"endWidth":-3e38,"positions":[[-3e38,0,0],[3e38,0,0]]})"},
    // Sprites: names must stay inside the sprites folder.
    {"SpriteParentPath", R"({"type":"SpriteRenderer","sprite":"../../CMakeLists"})", "outside the sprites folder"},
    {"SpriteNestedParent", R"({"type":"SpriteRenderer","sprite":"ui/../../assets/sprites/x"})", "outside the sprites folder"},
    {"SpriteAbsolute", R"({"type":"SpriteRenderer","sprite":"/etc/hostname"})", "outside the sprites folder"},
    {"SpriteBackslash", R"({"type":"SpriteRenderer","sprite":"..\\..\\secret"})", "outside the sprites folder"},
    {"SpriteHugeSize", R"({"type":"SpriteRenderer","sprite":"missing-sprite","size":[3e38,3e38],"pivot":[3e38,-3e38]})"},
    {"SpriteParticles", R"({"type":"ParticleSystem","sprite":"../../../etc/passwd","rateOverTime":20})", "outside the sprites folder", "", true},
};

// Adds the parameter through WithParamInterface, because RenderFixture already derives from
// testing::Test and TestWithParam would bring in a second copy of it.
class AbsurdRender : public RenderFixture, public ::testing::WithParamInterface<std::tuple<Case, bool>> {
 protected:
  // Runs once, before the first test of the suite. The strings must match the "type" values used
  // in the rows.
  static void SetUpTestSuite() {
    ComponentRegistry::Register<ShapeRenderer>("ShapeRenderer");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<TextRenderer>("TextRenderer");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  }
  // The skip comes first, so an SDL run without a display returns before any scene or backend is
  // set up, and GoogleTest then leaves out the test body too.
  void SetUp() override {
    bool sdl = std::get<1>(GetParam());
    if (sdl) {
      const char* display = std::getenv("DISPLAY");
      // A variable that is set but empty counts as no display.
      if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    }
    RenderFixture::SetUp();
    if (sdl) {
      SdlOptions o;
      o.width = 320;
      o.height = 180;
      // Without this, the 30 frames could wait for the display's refresh and add to the measured
      // time.
      o.vsync = false;
      std::string err;
      auto b = SdlBackend::Create(o, &err);
      // Ends the setup here on failure, so a null backend pointer never reaches SetBackend.
      ASSERT_NE(b, nullptr) << err;
      render->SetBackend(std::move(b));
    }
    SpriteAssets::SetRoot(SpriteAssets::Root());  // forget names looked up by earlier cases
    // The log outlives a single test, so a line left by an earlier row could otherwise satisfy the
    // check of this one.
    Log::Clear();
  }
};

TEST_P(AbsurdRender, LoadsAndDrawsWithoutHarm) {
  const Case& c = std::get<0>(GetParam());
  // For ShapeScaleZero this builds
  // {"name":"Thing","scale":0,"components":[{"type":"ShapeRenderer","shape":1}]}.
  std::string obj = R"({"name":"Thing")" + (c.transform.empty() ? "" : "," + c.transform) + R"(,"components":[)" +
                    c.components + "]}";
  std::vector<std::string> errors;
  auto t0 = std::chrono::steady_clock::now();
  // Absurd values must still load. A failure stops the test, since the object looked up below
  // would not be there, and shows the loader's first error.
  ASSERT_TRUE(LoadSceneText(*engine.scenes().activeScene(), "absurd.json", R"({"objects":[)" + obj + "]}", errors))
      << (errors.empty() ? "" : errors.front());
  // 30 steps of 1/60 s make half a second of scene time, so a rate of 1000 per second asks for
  // about 500 particles.
  Frames(30);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(seconds, 20.0) << "one object should not take this long to draw";
  // Only the particle rows get here. ParticlesMaxHuge asks for 1000000000 particles, yet the count
  // must stay within the class's own limit.
  if (auto* ps = engine.Find("Thing")->GetComponent<ParticleSystem>()) {
    EXPECT_LE(ps->particleCount(), ParticleSystem::kMaxParticles);
  }
  // Also holds for the 1000-point outlines and the text of 100000 letters: one command per point
  // or letter would fail here.
  EXPECT_LT(render->stats().commands, 1000);
  // A row without a log text claims nothing about the log. SpriteParticles is checked only in its
  // SDL run, because the null backend does not resolve the name.
  if (*c.log && (std::get<1>(GetParam()) || !c.logOnlyWhenDrawn)) {
    EXPECT_TRUE(Log::Contains(c.log)) << "expected a log line with '" << c.log << "'";
  }
}

// Combine pairs every row with false and with true, the flag that SetUp reads as the choice of
// SDL.
INSTANTIATE_TEST_SUITE_P(Files, AbsurdRender, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Case, bool>>& i) {
                           // The suffix keeps the two runs of a row apart, as in
                           // ShapeScaleZero_Null and ShapeScaleZero_Sdl; GoogleTest does not
                           // accept duplicate names.
                           return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "_Sdl" : "_Null");
                         });

// The sprite lookup itself: names that leave the folder are refused before any file is
// opened, names inside it still work.
TEST(SpriteNames, OnlyNamesInsideTheSpritesFolderAreLookedUp) {
  // Setting the same root again drops remembered names. A name refused in an earlier test would
  // otherwise write no new line, and the log check below could fail.
  SpriteAssets::SetRoot(SpriteAssets::Root());
  Log::Clear();
  // Climbs at the start, in the middle and at the end of a name, with either kind of slash,
  // besides an absolute path.
  for (const char* bad : {"../x", "a/../../x", "/etc/hostname", "..", "a\\..\\b", "./../x", "x/..", ""})
    EXPECT_EQ(SpriteAssets::Find(bad), nullptr) << bad;
  EXPECT_TRUE(Log::Contains("outside the sprites folder"));
  // Emptied so that only a line written by the repeated lookup could show up.
  Log::Clear();
  SpriteAssets::Find("../x");  // refused names are remembered: one line per name
  EXPECT_FALSE(Log::Contains("outside the sprites folder"));
  // Names in the folder and its sub-folders are found as before.
  EXPECT_NE(SpriteAssets::Find("coin"), nullptr);
  EXPECT_NE(SpriteAssets::Find("jungle/bg_far"), nullptr);
}

}  // namespace
}  // namespace engine::test
