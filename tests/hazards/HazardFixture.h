// Hazards in a small level built in code (tests/gameplay/GameplayFixture.h: flat ground
// on layer 12 with its top at y = 0, Red at x = -3, Blue at x = 3, the level controller
// and the health pool), plus helpers to place hazards and read what harmed whom.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/PoolingManager.h"
#include "gameplay/GameplaySession.h"
#include "gameplay/GameplayFixture.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hazards_test {

using namespace engine;

class HazardTest : public gameplay_test::GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    LoadLevel(3);  // not the first level: deaths are not free
    Settle();
    scene = e->scenes().activeScene();
  }

  /// A static box (a trigger with `trigger`), tagged and layered.
  Object* Box(const std::string& name, Vec2 pos, Vec2 size, bool trigger = false, const std::string& tag = "Untagged",
              int layer = 0) {
    Object* o = scene->CreateObject(name);
    o->SetTag(tag);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Static);
    auto* col = o->AddComponent<BoxCollider2D>();
    col->SetSize(size);
    col->SetTrigger(trigger);
    return o;
  }
  /// A pool manager whose kinds come from the level prefabs of the same name.
  PoolingManager* Pool(std::vector<PoolKind> kinds) {
    auto* pm = scene->CreateObject("PoolingManager")->AddComponent<PoolingManager>();
    for (PoolKind k : kinds) {
      PoolingInfo info;
      info.name = k;
      info.templateName = "level/" + PoolKindName(k);
      pm->poolTemplates.push_back(info);
    }
    return pm;
  }
  /// Wakes both characters (a body at rest sleeps, and a sleeping body meets no new trigger).
  void Wake() {
    red->rigidBody->WakeUp();
    blue->rigidBody->WakeUp();
  }
  /// Puts a character at rest at `p`.
  void Place(PlayerController* pc, Vec2 p) {
    pc->rigidBody->SetPosition(p);
    pc->rigidBody->SetVelocity({0, 0});
    pc->rigidBody->SetAngularVelocity(0);
    pc->rigidBody->WakeUp();
  }
  const std::vector<gameplay::Journal::Hurt>& Hurts() const { return gameplay::Journal::Current().hurts; }
  const std::vector<gameplay::Journal::Death>& Deaths() const { return gameplay::Journal::Current().deaths; }
  int HurtsOf(TypePlayer t) const {
    return static_cast<int>(std::count_if(Hurts().begin(), Hurts().end(),
                                          [t](const auto& h) { return h.player == static_cast<int>(t); }));
  }
  int Sounds(const std::string& name) const {
    const auto& s = gameplay::Journal::Current().sounds;
    return static_cast<int>(std::count(s.begin(), s.end(), name));
  }
  double Now() const { return e->time().time; }

  Scene* scene = nullptr;
};

}  // namespace hazards_test
