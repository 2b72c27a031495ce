// Shared scene helpers for the physics tests: a real Engine with one empty scene.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"

namespace engine::testing_physics {

/// Records every contact callback as "<kind>:<other object name>" and can run an action
/// from inside a callback.
struct ContactLog : Component {
  TR_COMPONENT(ContactLog)
  std::vector<std::string> events;
  std::vector<Collision2D> collisions;  // copies of every collision record received
  std::function<void(const std::string& kind, Collider2D* other)> onEvent;

  void Note(const std::string& kind, Collider2D* other) {
    events.push_back(kind + ":" + other->object()->name());
    if (onEvent) onEvent(kind, other);
  }
  void OnTriggerEnter2D(Collider2D* o) override { Note("TE", o); }
  void OnTriggerStay2D(Collider2D* o) override { Note("TS", o); }
  void OnTriggerExit2D(Collider2D* o) override { Note("TX", o); }
  void OnCollisionEnter2D(const Collision2D& c) override { collisions.push_back(c); Note("CE", c.collider); }
  void OnCollisionStay2D(const Collision2D& c) override { collisions.push_back(c); Note("CS", c.collider); }
  void OnCollisionExit2D(const Collision2D& c) override { collisions.push_back(c); Note("CX", c.collider); }

  int Count(const std::string& e) const {
    int n = 0;
    for (auto& s : events) n += s == e;
    return n;
  }
  /// Events without the Stay entries.
  std::vector<std::string> Transitions() const {
    std::vector<std::string> out;
    for (auto& s : events)
      if (s.rfind("TS", 0) != 0 && s.rfind("CS", 0) != 0) out.push_back(s);
    return out;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().RegisterBuilder("physics", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("physics");
    scene = engine.scenes().activeScene();
    world = &engine.Module<PhysicsWorld>();
  }

  Object* Make(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
    Object* o = scene->CreateObject(name, parent);
    o->transform().SetPosition(pos);
    return o;
  }
  /// A static box of ground whose top is at y = 0.
  Object* Ground(float width = 40, const std::string& name = "ground") {
    Object* g = Make(name, {0, -0.5f});
    g->AddComponent<BoxCollider2D>()->SetSize({width, 1});
    return g;
  }
  Object* Ball(const std::string& name, Vec2 pos, float radius = 0.5f) {
    Object* b = Make(name, pos);
    b->AddComponent<Rigidbody2D>();
    b->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return b;
  }
  Object* Trigger(const std::string& name, Vec2 pos, Vec2 size) {
    Object* t = Make(name, pos);
    auto* box = t->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetTrigger(true);
    return t;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.02f);
  }
  /// Runs until `pred` holds (at most `maxFrames`); returns whether it did.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 500) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      engine.Frame(0.02f);
    }
    return pred();
  }

  Engine engine;
  Scene* scene = nullptr;
  PhysicsWorld* world = nullptr;
};

}  // namespace engine::testing_physics
