// The same scene run twice gives the same poses and the same callback sequence.
#include <gtest/gtest.h>

#include "PhysicsTestFixture.h"

using namespace engine;
using namespace engine::testing_physics;

namespace {

struct Outcome {
  std::vector<std::string> events;
  std::vector<float> poses;
};

// Each call builds its own Engine, so the second run starts from a new scene instead of the first
// one's end state.
Outcome RunPile() {
  Engine engine;
  engine.scenes().RegisterBuilder("pile", [](Scene&, const BuildEntry&, std::string&) { return true; });
  engine.scenes().LoadScene("pile");
  Scene* s = engine.scenes().activeScene();
  Outcome out;
  std::vector<ContactLog*> logs;
  Object* ground = s->CreateObject("ground");
  ground->transform().SetPosition(Vec2{0, -0.5f});
  ground->AddComponent<BoxCollider2D>()->SetSize({30, 1});
  for (int i = 0; i < 4; ++i) {
    Object* z = s->CreateObject("zone" + std::to_string(i));
    // Trigger zones at x = -6, -2, 2 and 6 lie below the spawn rows, so falling bodies add trigger
    // events to the log.
    z->transform().SetPosition(Vec2{-6.f + 4 * i, 2});
    auto* b = z->AddComponent<BoxCollider2D>();
    b->SetSize({2, 1});
    b->SetTrigger(true);
  }
  std::vector<Object*> bodies;
  for (int i = 0; i < 24; ++i) {
    Object* o = s->CreateObject("b" + std::to_string(i));
    // Three staggered rows of eight: i = 9 is column 1, row 1, at x = -6 + 1.6 + 0.3 = -4.1, y =
    // 5.2.
    o->transform().SetPosition(Vec2{-6.f + (i % 8) * 1.6f + (i / 8) * 0.3f, 4.f + (i / 8) * 1.2f});
    o->transform().SetRotation(i * 7.f);
    o->AddComponent<Rigidbody2D>();
    if (i % 2) o->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    else o->AddComponent<BoxCollider2D>()->SetSize({0.7f, 0.7f});
    auto* log = o->AddComponent<ContactLog>();
    log->onEvent = [&out, o](const std::string& k, Collider2D* other) {
      // The second letter is the phase: Stay events are dropped, Enter and Exit kept, as in
      // "b3CEground".
      if (k[1] != 'S') out.events.push_back(o->name() + k + other->object()->name());
    };
    bodies.push_back(o);
  }
  // A constant step, not the wall clock, keeps both runs comparable.
  for (int f = 0; f < 200; ++f) engine.Frame(0.02f);
  for (Object* o : bodies) {
    out.poses.push_back(o->transform().position().x);
    out.poses.push_back(o->transform().position().y);
    out.poses.push_back(o->transform().rotation());
  }
  return out;
}

TEST(PhysicsDeterminism, SameSceneSameResult) {
  Outcome a = RunPile();
  Outcome b = RunPile();
  // Without this, two empty logs would compare equal and pass.
  EXPECT_GT(a.events.size(), 40u);
  EXPECT_EQ(a.events, b.events);
  ASSERT_EQ(a.poses.size(), b.poses.size());
  // Exact equality is intended, with no tolerance. A failing index of 7 means body 7 / 3 = 2,
  // value 1, its y.
  for (size_t i = 0; i < a.poses.size(); ++i) EXPECT_EQ(a.poses[i], b.poses[i]) << i;
}

}  // namespace
