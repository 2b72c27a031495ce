// A level built in code for the mechanism tests: the flat test level of the gameplay
// tests (ground on layer 12 with its top at y = 0, both characters with the recommended
// values, the level controller and set-up), one frame per physics step, and small
// builders for the bodies, triggers and marks a mechanism needs.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gameplay/GameplayServices.h"
#include "gameplay/GameplayFixture.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace mech_test {

using namespace engine;

class MechanicsTest : public gameplay_test::GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    LoadLevel(1);
    scene = e->scenes().activeScene();
    Run(0.6);  // the characters land on their marks
  }

  /// Frames of one physics step each.
  void Run(double seconds) {
    int frames = static_cast<int>(seconds / 0.02 + 0.5);
    for (int i = 0; i < frames; ++i) e->Frame(0.02f);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) e->Frame(0.02f);
  }
  double Now() const { return e->time().time; }

  Object* Make(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
    Object* o = scene->CreateObject(name, parent);
    o->transform().SetPosition(pos);
    return o;
  }
  /// A trigger box.
  Object* Trigger(const std::string& name, Vec2 pos, Vec2 size) {
    Object* o = Make(name, pos);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetTrigger(true);
    return o;
  }
  /// A round body with a tag; floats (gravity 0) unless told.
  Object* Body(const std::string& name, const std::string& tag, Vec2 pos, float radius = 0.4f, float gravity = 0,
               float mass = 1) {
    Object* o = Make(name, pos);
    o->SetTag(tag);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(gravity);
    rb->SetMass(mass);
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return o;
  }
  /// A box body (kinematic unless told).
  Object* Block(const std::string& name, Vec2 pos, Vec2 size, RigidbodyType2D type = RigidbodyType2D::Kinematic) {
    Object* o = Make(name, pos);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }
  /// Teleports a body (velocity cleared).
  void Put(Object* o, Vec2 pos) {
    o->transform().SetPosition(pos);
    if (auto* rb = o->GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
  }
  Vec2 Pos(Object* o) const { return o->transform().position().xy(); }
  using GameplayTest::Pos;

  int Sounds(const std::string& s) const {
    return static_cast<int>(std::count(gameplay::Journal::Current().sounds.begin(), gameplay::Journal::Current().sounds.end(), s));
  }
  void Build() { e->BeginConstruction(); }
  void Done() { e->EndConstruction(); }

  Scene* scene = nullptr;
};

}  // namespace mech_test
