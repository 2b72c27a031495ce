// Scene files with absurd physics values (zero, negative, huge sizes, masses and drags,
// degenerate or enormous outlines, far-away or collapsed transforms) must load and step
// without crashing, hanging or growing without bound; where a value cannot be used the
// physics module clamps it and says so in the log.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Physics2D.h"

namespace engine {
namespace {

// Feeds scene text with extreme physics values through the real loader, one test for each table
// entry, and checks that the engine survives them. Small helpers assemble the JSON for a falling
// ball plus the object under test. Each test wraps that text in an objects list, loads it into an
// empty scene, steps the engine, runs two world queries, and then requires finite positions and
// velocities and, where the entry names one, a log line. Out-of-range numbers must therefore be
// absorbed during loading or stepping, because a failed load fails the test.
struct Case {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string objects;     // the scene's "objects" list, without the brackets
  const char* log = "";    // a log line the physics module must have written ("" = none asked for)
};

// Returns a JSON array of n points spread evenly round a circle, counterclockwise from the
// positive x axis. With n = 4 and radius 2 the points are about (2,0), (0,2), (-2,0) and (0,-2); n
// = 0 gives an empty array.
std::string Points(int n, float radius, bool comb) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    // For a comb, each odd point is pulled in to 40 percent of the radius. With 1000 points and
    // radius 2, 500 tips at 2 alternate with 500 notches at 0.8, a strongly concave outline.
    float r = comb && (i % 2) ? radius * 0.4f : radius;
    if (i) s += ",";
    // to_string writes six decimals. Neighbours on the 1000-point circle of radius 2 are about
    // 0.0126 apart, so they stay distinct in the text.
    s += "[" + std::to_string(r * std::cos(a)) + "," + std::to_string(r * std::sin(a)) + "]";
  }
  return s + "]";
}

// A falling ball above the object under test, so contacts with it are exercised too.
const std::string kBall =
    R"({"name":"Ball","position":[0,3],"components":[{"type":"Rigidbody2D"},{"type":"CircleCollider2D","radius":0.3}]},)";

// Builds the ball followed by the object under test. The rb and transform arguments are bare JSON
// members without braces or a leading comma, since both are added here. An empty rb leaves the
// Rigidbody2D out altogether instead of adding one with default values. The collider text may hold
// several components separated by commas, as the ScaleZero entry does.
std::string Body(const std::string& rb, const std::string& collider, const std::string& transform = "") {
  return kBall + R"({"name":"Thing")" + (transform.empty() ? "" : "," + transform) +
         R"(,"components":[)" + (rb.empty() ? "" : R"({"type":"Rigidbody2D",)" + rb + "},") + collider + "]}";
}
std::string Static(const std::string& collider, const std::string& transform = "") { return Body("", collider, transform); }

// Must stay below kBall: objects in one file are initialised from top to bottom, and these entries
// copy its text while they are built. Entries without a log text only have to load and step,
// because their values may be legal or handled silently. Some sit just short of degenerate: the
// PolygonNearlyCollinear triangle is 20 long but 0.0001 high, an area of only 0.001.
const Case kCases[] = {
    {"CircleRadiusZero", Static(R"({"type":"CircleCollider2D","radius":0})")},
    {"CircleRadiusNegative", Static(R"({"type":"CircleCollider2D","radius":-5})")},
    {"CircleRadiusHuge", Body(R"("bodyType":0)", R"({"type":"CircleCollider2D","radius":1e30})"), "clamped"},
    {"CircleRadiusFloatMax", Static(R"({"type":"CircleCollider2D","radius":3.4e38})"), "clamped"},
    {"CircleFarOffsetTiny", Body(R"("bodyType":0)", R"({"type":"CircleCollider2D","radius":0.001,"offset":[1e30,0]})"), "clamped"},
    {"CircleTinyAtDistance", Body(R"("bodyType":0)", R"({"type":"CircleCollider2D","radius":0.001,"offset":[5000,0]})")},
    {"BoxSizeZero", Body(R"("bodyType":0)", R"({"type":"BoxCollider2D","size":[0,0]})")},
    {"BoxSizeNegative", Body(R"("bodyType":0)", R"({"type":"BoxCollider2D","size":[-1,-2]})")},
    {"BoxSizeThinSliver", Body(R"("bodyType":0)", R"({"type":"BoxCollider2D","size":[1e-7,50]})")},
    {"BoxSizeHuge", Static(R"({"type":"BoxCollider2D","size":[1e30,1e30]})"), "clamped"},
    {"BoxEdgeRadiusHuge", Static(R"({"type":"BoxCollider2D","edgeRadius":1e30})"), "clamped"},
    {"DensityNegative", Body(R"("useAutoMass":true)", R"({"type":"CircleCollider2D","density":-3})"), "clamped"},
    {"DensityHuge", Body(R"("useAutoMass":true)", R"({"type":"CircleCollider2D","density":3e38})"), "clamped"},
    {"FrictionNegative", Body("", R"({"type":"BoxCollider2D","friction":-1,"bounciness":-1})"), "clamped"},
    {"BouncinessHuge", Body("", R"({"type":"BoxCollider2D","bounciness":1e30,"friction":1e30})"), "clamped"},
    {"MassNegative", Body(R"("mass":-10)", R"({"type":"CircleCollider2D"})")},
    {"MassHuge", Body(R"("mass":3e38)", R"({"type":"CircleCollider2D"})"), "clamped"},
    {"DragNegative", Body(R"("drag":-5,"angularDrag":-5)", R"({"type":"CircleCollider2D"})"), "clamped"},
    {"DragHuge", Body(R"("drag":3e38,"angularDrag":3e38)", R"({"type":"CircleCollider2D"})"), "clamped"},
    {"GravityScaleHuge", Body(R"("gravityScale":3e38)", R"({"type":"CircleCollider2D"})"), "clamped"},
    {"BodyTypeOutOfRange", Body(R"("bodyType":7)", R"({"type":"CircleCollider2D"})"), "bodyType"},
    {"BodyTypeNegative", Body(R"("bodyType":-1)", R"({"type":"CircleCollider2D"})"), "bodyType"},
    {"ConstraintsAllBits", Body(R"("constraints":-1)", R"({"type":"CircleCollider2D"})")},
    {"PositionFloatMax", Body("", R"({"type":"CircleCollider2D"})", R"("position":[3.4e38,-3.4e38])"), "clamped"},
    {"PositionFarAway", Body("", R"({"type":"BoxCollider2D"})", R"("position":[1e9,1e9])"), "clamped"},
    {"ScaleHuge", Body("", R"({"type":"BoxCollider2D"})", R"("scale":1e30)"), "clamped"},
    {"ScaleZero", Body("", R"({"type":"BoxCollider2D"},{"type":"CircleCollider2D"},{"type":"PolygonCollider2D"})", R"("scale":0)")},
    {"ScaleNegative", Body("", R"({"type":"PolygonCollider2D"})", R"("scale":[-1,2])")},
    {"RotationHuge", Body("", R"({"type":"BoxCollider2D"})", R"("rotation":3e38)")},
    {"PolygonNoPoints", Static(R"({"type":"PolygonCollider2D","points":[]})")},
    {"PolygonOnePoint", Static(R"({"type":"PolygonCollider2D","points":[[1,1]]})")},
    {"PolygonAllSame", Static(R"({"type":"PolygonCollider2D","points":[[1,1],[1,1],[1,1],[1,1]]})")},
    {"PolygonDuplicates", Static(R"({"type":"PolygonCollider2D","points":[[0,0],[0,0],[2,0],[2,0],[2,2],[0,2],[0,2]]})")},
    {"PolygonCollinear", Static(R"({"type":"PolygonCollider2D","points":[[0,0],[1,0],[2,0],[3,0]]})")},
    {"PolygonNearlyCollinear", Static(R"({"type":"PolygonCollider2D","points":[[0,0],[10,0.0001],[20,0]]})")},
    {"PolygonNearlyCollinearFar", Static(R"({"type":"PolygonCollider2D","points":[[10000,0],[10010,0.002],[10020,0]]})")},
    {"PolygonBowTie", Static(R"({"type":"PolygonCollider2D","points":[[0,0],[2,2],[2,0],[0,2]]})")},
    {"PolygonThousandConvex", Static(R"({"type":"PolygonCollider2D","points":)" + Points(1000, 2, false) + "}")},
    {"PolygonThousandComb", Static(R"({"type":"PolygonCollider2D","points":)" + Points(1000, 2, true) + "}")},
    {"PolygonHugeCoordinates", Static(R"({"type":"PolygonCollider2D","points":[[-1e30,-1e30],[1e30,-1e30],[0,1e30]]})"), "clamped"},
    {"EdgeNoPoints", Static(R"({"type":"EdgeCollider2D","points":[]})")},
    {"EdgeOnePoint", Static(R"({"type":"EdgeCollider2D","points":[[0,0]]})")},
    {"EdgeDuplicates", Static(R"({"type":"EdgeCollider2D","points":[[0,0],[0,0],[1,0],[1,0]]})")},
    {"EdgeThousand", Static(R"({"type":"EdgeCollider2D","points":)" + Points(1000, 3, true) + "}")},
    {"EdgeHugeCoordinates", Static(R"({"type":"EdgeCollider2D","points":[[-3e38,0],[3e38,0]],"edgeRadius":1e30})"), "clamped"},
    {"HingeAbsurd",
     kBall + R"({"name":"Arm","components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D"},
        {"type":"HingeJoint2D","anchor":[1e30,-1e30],"useLimits":true,"lowerAngle":1e30,"upperAngle":-1e30,
         "useMotor":true,"motorSpeed":3e38,"maxMotorTorque":-5}]})",
     "clamped"},
    {"HingeToItself",
     kBall + R"({"name":"Arm","components":[{"type":"Rigidbody2D"},{"type":"BoxCollider2D"},
        {"type":"HingeJoint2D","connectedBody":"@Arm"}]})"},
};

class AbsurdPhysics : public ::testing::TestWithParam<Case> {
 protected:
  // Runs once before the first case. The loader finds component types by these names, so they must
  // match the "type" strings in the scene text.
  static void SetUpTestSuite() {
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    ComponentRegistry::Register<EdgeCollider2D>("EdgeCollider2D");
    ComponentRegistry::Register<HingeJoint2D>("HingeJoint2D");
  }
  void SetUp() override {
    // The builder adds nothing and reports success, which gives an empty scene for the test's own
    // text to fill.
    engine.scenes().RegisterBuilder("absurd", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("absurd");
    // The log is shared between cases, and many of them look for the same word, so a line left by
    // an earlier case would let a later one pass wrongly. Clearing comes last so that messages
    // from setting up the scene are dropped too.
    Log::Clear();
  }
  // The framework creates a new fixture for each case, so every case gets its own engine and no
  // bodies carry over.
  Engine engine;
};

TEST_P(AbsurdPhysics, LoadsAndStepsWithoutHarm) {
  const Case& c = GetParam();
  std::vector<std::string> errors;
  std::string text = R"({"objects":[)" + c.objects + "]}";
  // Timing starts before the load, so the cost of turning a 1000-point outline into shapes counts
  // towards the limit.
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(LoadSceneText(*engine.scenes().activeScene(), "absurd.json", text, errors))
      << (errors.empty() ? "" : errors.front());
  // A hundred steps of 0.02 make two simulated seconds, enough under ordinary gravity for a ball 3
  // units up to reach the object at the origin.
  for (int i = 0; i < 100; ++i) engine.Frame(0.02f);
  // Queries over the whole world still work with whatever was built.
  Physics2D::Raycast({-50, 0.1f}, {1, 0}, 100);
  // The result is ignored; what matters is that both queries return when odd shapes are in the
  // world.
  Physics2D::OverlapCircleAll({0, 0}, 5);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(seconds, 20.0) << "a scene of a few objects should not take this long";

  auto& world = engine.Module<PhysicsWorld>();
  for (PhysicsBody* b : world.bodies()) {
    b2Vec2 p = b->body->GetPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << b->object->name();
    EXPECT_TRUE(b->body->GetLinearVelocity().IsValid()) << b->object->name();
    // The transform is checked apart from the body, since a finite body position could still turn
    // non-finite on its way back to the scene object.
    Vec3 tp = b->object->transform().position();
    EXPECT_TRUE(std::isfinite(tp.x) && std::isfinite(tp.y)) << b->object->name();
  }
  // The test ball lands on or falls past the thing under test; it never goes non-finite.
  Object* ball = engine.Find("Ball");
  // Stops the test here if the ball was not created, because the next line dereferences it.
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(std::isfinite(ball->transform().position().y));
  // An empty string starts with the terminating zero, so entries that ask for no log line skip
  // this check.
  if (*c.log) {
    EXPECT_TRUE(Log::Contains(c.log)) << "expected a log line with '" << c.log << "'";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, AbsurdPhysics, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine
