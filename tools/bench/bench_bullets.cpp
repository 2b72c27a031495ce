// Many bullets at once: 200 live pooled turret bullets (the real BulletJungle prefab, its
// Arrow flying it and its first contact sending it back to the pool with a pooled destroy
// effect), kept at 200 by a refiller that fires a new one for each one that lands, in an
// arena with posts standing in the lanes. Measures one whole Engine::Frame with one fixed
// step of 0.02 s: the fixed step (the refiller's FixedUpdate, every bullet's FixedUpdate,
// the Box2D step, the contact callbacks that send bullets back) plus the frame's Update
// passes and the pool's timers, so it bounds the fixed step from above. The goal is a
// fixed step under 2 ms.
//
//   bench_bullets [--benchmark_min_time=...]
#include <benchmark/benchmark.h>

#include <cstdio>

#include "foundation/PoolingManager.h"
#include "mechanics/Effects.h"
#include "mechanics/projectiles/Arrow.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics2D.h"

using namespace engine;

namespace {

constexpr int kBullets = 200;
constexpr int kLanes = 40;
constexpr float kHalfWidth = 60.f;
constexpr float kDt = 0.02f;

/// Keeps kBullets bullets flying: each frame it fires as many as have landed.
struct Refiller : Component {
  TR_COMPONENT(Refiller)
  std::vector<Ref<Object>> live;
  int64_t fired = 0;
  void Fire() {
    int lane = static_cast<int>(fired % kLanes);
    bool left = lane % 2 == 0;
    float x = Random::Range(-kHalfWidth + 4, kHalfWidth - 4);
    Object* b = mechanics::TakePooled(PoolKind::BulletJungle, Vec3{x, 1.f + lane * 0.8f, 0}, left ? 90.f : -90.f);
    if (!b) return;
    if (auto* a = b->GetComponent<Arrow>()) {
      a->speed = 30;
      a->ChangeDirection(left ? Arrow::Direction::Left : Arrow::Direction::Right);
    }
    live.emplace_back(b);
    ++fired;
  }
  void FixedUpdate() override {
    std::erase_if(live, [](const Ref<Object>& r) { return !r || !r->activeSelf(); });
    while (static_cast<int>(live.size()) < kBullets) Fire();
  }
};

struct BulletScene {
  Engine engine;
  Refiller* refiller = nullptr;
  BulletScene() {
    engine.scenes().RegisterBuilder("bench", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("bench");
    Scene* s = engine.scenes().activeScene();
    auto wall = [&](Vec2 p, Vec2 size) {
      Object* o = s->CreateObject("Wall");
      o->SetLayer(12);
      o->transform().SetPosition(p);
      o->AddComponent<BoxCollider2D>()->SetSize(size);
    };
    wall({0, -0.5f}, {2 * kHalfWidth, 1});
    wall({-kHalfWidth, 20}, {1, 40});
    wall({kHalfWidth, 20}, {1, 40});
    // A few standing bodies in the lanes, as characters and boxes would be.
    for (int i = 0; i < 8; ++i) {
      Object* o = s->CreateObject("Post");
      o->transform().SetPosition(Vec2{-40.f + i * 11.f, 12});
      o->AddComponent<BoxCollider2D>()->SetSize({0.6f, 24});
    }
    auto* pm = s->CreateObject("PoolingManager")->AddComponent<PoolingManager>();
    for (PoolKind k : {PoolKind::BulletJungle, PoolKind::FxDestroyBulletJungle}) {
      PoolingInfo info;
      info.name = k;
      info.templateName = "level/" + PoolKindName(k);
      pm->poolTemplates.push_back(info);
    }
    refiller = s->CreateObject("Refiller")->AddComponent<Refiller>();
    for (int i = 0; i < 200; ++i) engine.Frame(kDt);  // the pools grow to their working size
  }
  int Live() const {
    int n = 0;
    for (auto& r : refiller->live) n += r && r->activeSelf();
    return n;
  }
};

BulletScene& Scene_() {
  static BulletScene scene;
  return scene;
}

void BM_FrameWith200Bullets(benchmark::State& state) {
  BulletScene& s = Scene_();
  int64_t fired0 = s.refiller->fired;
  for (auto _ : state) s.engine.Frame(kDt);
  state.counters["live"] = s.Live();
  state.counters["landed/step"] = static_cast<double>(s.refiller->fired - fired0) / state.iterations();
}

}  // namespace

BENCHMARK(BM_FrameWith200Bullets)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
