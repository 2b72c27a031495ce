// A boss arena loaded from the build list and run headless, for the tests that watch a
// boss's cycle as a player sees it. The two characters are taken out of the arena so that
// no contact, death or revive page interrupts the boss's own cycle; a test that stomps
// brings Red back just above the boss.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "bosses/BossCommon.h"
#include "bosses/BossParts.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "data/TempDir.h"

namespace bosstest {

constexpr float kDt = 1.f / 60.f;

class BossArenaTest : public ::testing::Test {
 protected:
  void Load(const std::string& scene) {
    if (!std::getenv("TWINROLL_DATA_DIR")) {
      static testutil::TempDir dir;  // removed when the test program exits
      setenv("TWINROLL_DATA_DIR", dir.path().c_str(), 1);
    }
    engine::Log::Clear();
    app::GameOptions o;
    o.headless = true;
    o.startScene = scene;
    ASSERT_TRUE(game_.Init(o));
    for (PlayerController* p : game_.engine().FindObjectsOfType<PlayerController>())
      p->object()->SetActive(false);
  }
  engine::Object* Find(const std::string& name) {
    engine::Object* o = game_.engine().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  /// An object that may start inactive, found through a component `T` on it or on a child.
  template <class T>
  engine::Object* FindInactive(const std::string& name, bool parent = false) {
    for (T* c : game_.engine().FindObjectsOfType<T>(true)) {
      engine::Object* o = c->object();
      if (parent && o->transform().parent()) o = o->transform().parent()->object();
      if (o->name() == name) return o;
    }
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  /// Runs frames until `seconds` of game time; `each(t)` after every frame.
  void RunTo(float seconds, const std::function<void(float)>& each = {}) {
    while (t_ < seconds) {
      game_.Step(kDt);
      t_ += kDt;
      if (each) each(t_);
    }
  }
  /// Runs frames until `done()` holds (true) or `seconds` more of game time have passed (false).
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    float end = t_ + seconds;
    while (t_ < end) {
      if (done()) return true;
      game_.Step(kDt);
      t_ += kDt;
    }
    return done();
  }
  /// Times at which `on()` turned true, and how long each stretch lasted.
  struct Stretches {
    std::vector<float> starts, lengths;
    bool was = false;
    void Sample(bool on, float t) {
      if (on && !was) starts.push_back(t);
      if (!on && was) lengths.push_back(t - starts.back());
      was = on;
    }
  };

  // ---- the boss's pieces, whichever boss the arena holds
  bosses::BossHealthCore* Health() { return game_.engine().FindObjectOfType<bosses::BossHealthCore>(); }
  bosses::BossMotion* Motion() { return game_.engine().FindObjectOfType<bosses::BossMotion>(); }
  bosses::BossHurtState* Hurter() { return game_.engine().FindObjectOfType<bosses::BossHurtState>(); }
  bosses::BossDamageGiver* Giver() { return game_.engine().FindObjectOfType<bosses::BossDamageGiver>(); }
  engine::Object* Boss() {
    auto* c = dynamic_cast<engine::Component*>(Motion());
    return c ? c->object() : nullptr;
  }
  PlayerController* Red() {
    for (PlayerController* p : game_.engine().FindObjectsOfType<PlayerController>(true))
      if (p->typePlayer == TypePlayer::Red) return p;
    return nullptr;
  }
  float Pool() {
    HealthManager* hm = game_.engine().FindObjectOfType<HealthManager>();
    return hm ? hm->currentHealth : -1.f;
  }

  /// Drops Red onto the top of the boss and runs until the two touch (or a second passes).
  /// Returns the highest upward speed Red had in the frames right after the touch.
  float Stomp() {
    PlayerController* red = Red();
    engine::Object* boss = Boss();
    if (!red || !boss) {
      ADD_FAILURE() << "no Red or no boss";
      return 0;
    }
    auto* circle = boss->GetComponent<engine::CircleCollider2D>();
    float top = circle ? circle->radius() * std::abs(boss->transform().lossyScale().y) : 2.f;
    engine::Vec3 b = boss->transform().position();
    red->object()->SetActive(true);
    engine::Rigidbody2D* rb = red->rigidBody.get();
    if (rb) {
      rb->SetPosition({b.x, b.y + top + 0.9f});
      rb->SetVelocity({0, -4});
    }
    red->transform().SetPosition(engine::Vec3(b.x, b.y + top + 0.9f, 0));
    float health = Health()->startHeath, pool = Pool();
    touched_ = RunUntil([&] { return Health()->startHeath != health || Pool() != pool || Rising(rb); }, 1.f);
    touchedAt_ = t_;
    float up = rb ? rb->velocity().y : 0.f;
    for (int i = 0; i < 3; ++i) {
      game_.Step(kDt);
      t_ += kDt;
      if (rb) up = std::max(up, rb->velocity().y);
    }
    return up;
  }
  /// Takes Red out of the arena again.
  void Park() {
    if (PlayerController* red = Red()) red->object()->SetActive(false);
  }
  static bool Rising(engine::Rigidbody2D* rb) { return rb && rb->velocity().y > 5.f; }

  app::Game game_;
  float t_ = 0;
  /// Whether the last Stomp touched the boss, and when.
  bool touched_ = false;
  float touchedAt_ = 0;
};

}  // namespace bosstest
