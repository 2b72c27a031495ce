// The bridge visits only the bodies that can have changed: sleepers cost nothing, yet every
// body that wakes, however it is woken, is written back to its transform, and every
// transform a script moves reaches its body.
#include <gtest/gtest.h>

#include "PhysicsTestFixture.h"

using namespace engine;
using namespace engine::testing_physics;

namespace {

class SleepingTest : public PhysicsTest {
 protected:
  Object* Box(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
    Object* o = Make(name, pos, parent);
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    return o;
  }
  // After every step each body's transform shows its Box2D pose. (A body that falls
  // asleep keeps the pose of the step before: within the sleep tolerance.)
  void RunChecked(int frames, const char* what) {
    for (int f = 0; f < frames; ++f) {
      engine.Frame(0.02f);
      for (PhysicsBody* b : world->bodies()) {
        if (!b->rb || !b->body) continue;
        Vec2 t = b->object->transform().position().xy();
        b2Vec2 p = b->body->GetPosition();
        ASSERT_NEAR(t.x, p.x, 2e-3f) << what << ": " << b->object->name() << " in frame " << f;
        ASSERT_NEAR(t.y, p.y, 2e-3f) << what << ": " << b->object->name() << " in frame " << f;
      }
    }
  }
  // Runs (checked) until every body sleeps.
  void Settle(const char* what) {
    for (int f = 0; f < 3000 && Awake() > 0; f += 10) RunChecked(10, what);
    ASSERT_EQ(Awake(), 0) << what;
  }
  int Awake() const {
    int n = 0;
    for (PhysicsBody* b : world->bodies()) n += b->body && b->body->GetType() != b2_staticBody && b->body->IsAwake();
    return n;
  }
};

TEST_F(SleepingTest, SleepersCostNothingAndEveryWakeIsWrittenBack) {
  Ground(80);
  for (int i = 0; i < 20; ++i) Box("row" + std::to_string(i), {-30.f + 2.f * i, 0.5f});
  std::vector<Object*> stack;
  for (int i = 0; i < 4; ++i) stack.push_back(Box("stack" + std::to_string(i), {20, 0.5f + i}));
  Object* holder = Make("holder", {-35, 3});
  Object* child = Box("child", {-35, 0.5f}, &holder->transform());
  Settle("settling");
  // Asleep, only the body under a parent is looked at (its parent may move it).
  EXPECT_EQ(world->lastStepVisits().before, 1u);
  EXPECT_EQ(world->lastStepVisits().after, 0u);

  // Woken by a contact, and on through the stack's island.
  Object* ball = Make("ball", {20.3f, 6});
  ball->AddComponent<Rigidbody2D>()->SetMass(5);
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  const Vec2 bottomBefore = stack[0]->transform().position().xy();
  RunChecked(60, "ball on the stack");
  EXPECT_GT(Vec2::Distance(stack[0]->transform().position().xy(), bottomBefore), 1e-4f) << "the bottom box woke and moved";
  Object::Destroy(ball);  // a ball rolls on for ever

  // A script moves a sleeping box: its body follows.
  Settle("settling again");
  stack[0]->transform().SetPosition(Vec2{10, 3});
  RunChecked(1, "teleport");
  EXPECT_NEAR(stack[0]->GetComponent<Rigidbody2D>()->position().x, 10, 1e-4f);
  RunChecked(100, "teleported box falls");
  EXPECT_NEAR(stack[0]->transform().position().y, 0.5f, 0.05f);

  // A parent carries its child's body along.
  holder->transform().SetPosition(Vec2{-40, 3});
  RunChecked(2, "parent moved");
  EXPECT_NEAR(child->GetComponent<Rigidbody2D>()->position().x, -40, 1e-4f);

  // The box under a sleeping one goes: the one above wakes (the ended contact) and falls.
  Settle("settling before the removal");
  Object* top = stack[3];
  const float before = top->transform().position().y;
  for (Object* o : {stack[1], stack[2]}) Object::Destroy(o);
  RunChecked(120, "support removed");
  EXPECT_LT(top->transform().position().y, before - 0.5f);

  // A push through the body's interface wakes a sleeper of the row.
  Settle("settling before the push");
  Object* pushed = scene->Find("row5");
  ASSERT_NE(pushed, nullptr);
  const float x0 = pushed->transform().position().x;
  pushed->GetComponent<Rigidbody2D>()->AddForce({0, 400}, ForceMode2D::Impulse);
  RunChecked(30, "pushed");
  EXPECT_GT(pushed->transform().position().y, 1.5f);
  EXPECT_NEAR(pushed->transform().position().x, x0, 0.05f);
}

TEST_F(SleepingTest, ALayerChangeOfASleeperTakesEffect) {
  world->IgnoreLayerCollision(0, 8, true);
  Ground();
  Object* box = Box("box", {0, 0.5f});
  Settle("settling");
  // On a layer that passes through the ground: it must fall, once something wakes it.
  box->SetLayer(8);
  box->GetComponent<Rigidbody2D>()->WakeUp();
  RunChecked(50, "falling through");
  EXPECT_LT(box->transform().position().y, -1.f);
}

}  // namespace
