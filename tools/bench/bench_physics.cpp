// Our full fixed step (FixedUpdate dispatch, transform sync, Box2D step, write-back and
// contact callbacks) against a bare b2World step of the same bodies, in the same run.
// Measured two ways: a whole Engine::Frame with one step per frame (which also runs the
// frame's Start/Update/LateUpdate passes), and the fixed step alone. Prints the ratios.
//
//   bench_physics [--benchmark_min_time=...]
//
// Scene (size 1, 301 bodies): static ground, 240 dynamic circles and boxes piled on it, 20
// kinematic movers pacing back and forth, 40 trigger zones among the pile, and 50 script
// components (20 movers with FixedUpdate, 20 contact listeners, 10 plain FixedUpdate
// scripts). Size 10 (3001 bodies) is ten of them side by side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"

using namespace engine;

namespace {

constexpr int kColumns = 40;  // per unit of size
constexpr int kRows = 6;
constexpr int kMovers = 20;    // per unit of size
constexpr int kTriggers = 40;  // per unit of size
// Steps before measuring. A pile wakes in waves as bodies roll off its ends: one of size 10
// with sleeping allowed needs about 2000 steps to settle.
int WarmupSteps(bool allowSleep, int size) { return allowSleep ? 250 * size : 150; }
constexpr float kDt = 0.02f;

Vec2 DynamicPos(int c, int r) { return {-20.f + c * 1.0f + (r % 2) * 0.3f, 0.4f + r * 0.7f}; }
bool IsCircle(int c, int r) { return ((c + r) & 1) == 0; }
Vec2 MoverPos(int i) { return {-20.f + i * 2.f, 6.f}; }
Vec2 TriggerPos(int i) { return {-19.5f + i * 1.0f, 0.5f}; }
// Movers reverse every 50 steps.
float MoverSpeed(int64_t step, int i) { return ((step / 50 + i) % 2 == 0) ? 2.f : -2.f; }

// ---------------------------------------------------------------- engine scene

struct Mover : Component {
  TR_COMPONENT(Mover)
  int index = 0;
  int64_t steps = 0;
  Rigidbody2D* rb = nullptr;
  void Start() override { rb = GetComponent<Rigidbody2D>(); }
  void FixedUpdate() override { rb->SetVelocity({MoverSpeed(steps++, index), 0}); }
};

struct ContactCounter : Component {
  TR_COMPONENT(ContactCounter)
  int64_t stays = 0, enters = 0, exits = 0, triggers = 0;
  float impulse = 0;
  void OnCollisionEnter2D(const Collision2D& c) override { ++enters; impulse += c.GetContact().normalImpulse; }
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
  void OnCollisionExit2D(const Collision2D&) override { ++exits; }
  void OnTriggerEnter2D(Collider2D*) override { ++triggers; }
  void OnTriggerExit2D(Collider2D*) override { --triggers; }
};

struct Ticker : Component {
  TR_COMPONENT(Ticker)
  int64_t ticks = 0;
  void FixedUpdate() override { ++ticks; }
};

// Ground wide enough for `size` piles (from x = -20 on).
constexpr float GroundWidth(int size) { return 2.f * (40.f + kColumns * size); }

struct EngineScene {
  Engine engine;
  EngineScene(bool allowSleep, int size) {
    engine.scenes().RegisterBuilder("bench", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("bench");
    engine.Module<PhysicsWorld>().world().SetAllowSleeping(allowSleep);
    Scene* s = engine.scenes().activeScene();
    Object* ground = s->CreateObject("ground");
    ground->transform().SetPosition(Vec2{0, -0.5f});
    ground->AddComponent<BoxCollider2D>()->SetSize({GroundWidth(size), 1});
    int listeners = 0;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns * size; ++c) {
        Object* o = s->CreateObject("d");
        o->transform().SetPosition(DynamicPos(c, r));
        o->AddComponent<Rigidbody2D>();
        if (IsCircle(c, r)) o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        else o->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.6f});
        if ((c * kRows + r) % 12 == 0 && listeners < 20 * size) {
          o->AddComponent<ContactCounter>();
          ++listeners;
        }
      }
    for (int i = 0; i < kMovers * size; ++i) {
      Object* o = s->CreateObject("mover");
      o->transform().SetPosition(MoverPos(i));
      o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
      o->AddComponent<BoxCollider2D>()->SetSize({1, 0.3f});
      o->AddComponent<Mover>()->index = i;
      if (i % kMovers < 10) o->AddComponent<Ticker>();
    }
    for (int i = 0; i < kTriggers * size; ++i) {
      Object* o = s->CreateObject("zone");
      o->transform().SetPosition(TriggerPos(i));
      auto* b = o->AddComponent<BoxCollider2D>();
      b->SetSize({0.8f, 1});
      b->SetTrigger(true);
    }
    for (int i = 0, n = WarmupSteps(allowSleep, size); i < n; ++i) engine.Frame(kDt);
  }
};

// ---------------------------------------------------------------- bare Box2D

struct BareScene {
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> movers;
  int64_t step = 0;
  BareScene(bool allowSleep, int size) {
    world.SetAllowSleeping(allowSleep);
    auto make = [&](b2BodyType type, Vec2 p) {
      b2BodyDef bd;
      bd.type = type;
      bd.position.Set(p.x, p.y);
      bd.angularDamping = 0.05f;  // the Rigidbody2D default
      return world.CreateBody(&bd);
    };
    b2FixtureDef fd;
    fd.friction = 0.4f;
    fd.density = 1;
    b2Body* ground = make(b2_staticBody, {0, -0.5f});
    b2PolygonShape gbox;
    gbox.SetAsBox(GroundWidth(size) / 2, 0.5f);
    fd.shape = &gbox;
    ground->CreateFixture(&fd);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns * size; ++c) {
        b2Body* b = make(b2_dynamicBody, DynamicPos(c, r));
        b2CircleShape circle;
        circle.m_radius = 0.3f;
        b2PolygonShape box;
        box.SetAsBox(0.3f, 0.3f);
        fd.shape = IsCircle(c, r) ? static_cast<b2Shape*>(&circle) : &box;
        b->CreateFixture(&fd);
        b2MassData md;  // mass 1 like a default Rigidbody2D
        b->GetMassData(&md);
        float k = 1.f / md.mass;
        md.mass = 1;
        md.I *= k;
        b->SetMassData(&md);
      }
    for (int i = 0; i < kMovers * size; ++i) {
      b2Body* b = make(b2_kinematicBody, MoverPos(i));
      b2PolygonShape box;
      box.SetAsBox(0.5f, 0.15f);
      fd.shape = &box;
      b->CreateFixture(&fd);
      movers.push_back(b);
    }
    for (int i = 0; i < kTriggers * size; ++i) {
      b2Body* b = make(b2_staticBody, TriggerPos(i));
      b2PolygonShape box;
      box.SetAsBox(0.4f, 0.5f);
      fd.shape = &box;
      fd.isSensor = true;
      b->CreateFixture(&fd);
      fd.isSensor = false;
    }
    for (int i = 0, n = WarmupSteps(allowSleep, size); i < n; ++i) Step();
  }
  void Step() {
    for (size_t i = 0; i < movers.size(); ++i) movers[i]->SetLinearVelocity(b2Vec2(MoverSpeed(step, static_cast<int>(i)), 0));
    ++step;
    world.Step(kDt, 8, 3);
  }
};

// One scene of each kind and size for the whole run: the repetitions carry on stepping it
// instead of building and settling it again.
template <class Scene>
Scene& Cached(const benchmark::State& state) {
  static std::map<std::pair<int64_t, int64_t>, std::unique_ptr<Scene>> scenes;
  auto& s = scenes[{state.range(0), state.range(1)}];
  if (!s) s = std::make_unique<Scene>(state.range(0) != 0, static_cast<int>(state.range(1)));
  return *s;
}

int AwakeCount(b2World& w) {
  int n = 0;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->IsAwake();
  return n;
}

void BM_EngineFixedStep(benchmark::State& state) {
  EngineScene& scene = Cached<EngineScene>(state);
  for (auto _ : state) scene.engine.Frame(kDt);
  state.counters["bodies"] = static_cast<double>(scene.engine.Module<PhysicsWorld>().bodies().size());
  state.counters["pairs"] = static_cast<double>(scene.engine.Module<PhysicsWorld>().touchingPairCount());
  state.counters["awake"] = static_cast<double>(AwakeCount(scene.engine.Module<PhysicsWorld>().world()));
}

// The fixed step alone: FixedUpdate dispatch over the engine's components (the same
// checks the engine makes) and PhysicsWorld::FixedStep, without the rest of the frame.
void BM_OurFixedStepOnly(benchmark::State& state) {
  EngineScene& scene = Cached<EngineScene>(state);
  Engine& e = scene.engine;
  PhysicsWorld& w = e.Module<PhysicsWorld>();
  for (auto _ : state) {
    for (Component* c : e.allComponents()) {
      if (!c || !c->enabled() || !c->started() || c->removed()) continue;
      Object* o = c->object();
      if (o->destroying() || !o->activeInHierarchy()) continue;
      c->FixedUpdate();
    }
    w.FixedStep(kDt);
  }
}

void BM_BareBox2DStep(benchmark::State& state) {
  BareScene& scene = Cached<BareScene>(state);
  for (auto _ : state) scene.Step();
  state.counters["bodies"] = static_cast<double>(scene.world.GetBodyCount());
  state.counters["contacts"] = static_cast<double>(scene.world.GetContactCount());
  state.counters["awake"] = static_cast<double>(AwakeCount(scene.world));
}

// Awake scene (sleeping off: every body moves every step) and the normal one, at 301 and
// at 3001 bodies. Arguments: sleeping allowed, size.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : {1, 10})
    for (int sleep : {0, 1}) b->Args({sleep, size});
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_EngineFixedStep)->Apply(Sizes);
BENCHMARK(BM_OurFixedStepOnly)->Apply(Sizes);
BENCHMARK(BM_BareBox2DStep)->Apply(Sizes);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perIteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (auto& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
        // The best of the repetitions: the least disturbed by other work on the machine.
        std::string name = r.run_name.function_name + "/" + r.run_name.args;
        auto it = perIteration.find(name);
        double t = r.GetAdjustedRealTime();
        if (it == perIteration.end() || t < it->second) perIteration[name] = t;
      }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Defaults that make the ratio robust on a busy machine: interleaved repetitions, the
  // best of each kept. Flags given on the command line come later and win.
  std::vector<char*> args{argv[0]};
  std::string d1 = "--benchmark_repetitions=8", d2 = "--benchmark_enable_random_interleaving=true",
              d3 = "--benchmark_min_time=0.3";
  args.push_back(d1.data());
  args.push_back(d2.data());
  args.push_back(d3.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* size : {"1", "10"})
    for (int sleep = 0; sleep < 2; ++sleep) {
      const std::string key = std::to_string(sleep) + "/" + size;
      auto bare = reporter.perIteration.find("BM_BareBox2DStep/" + key);
      if (bare == reporter.perIteration.end() || bare->second <= 0) continue;
      for (const char* ours : {"BM_EngineFixedStep/", "BM_OurFixedStepOnly/"}) {
        auto it = reporter.perIteration.find(ours + key);
        if (it == reporter.perIteration.end()) continue;
        std::printf("ratio %s%s / bare (%s bodies, %s): %.3f  (goal for the fixed step <= 1.2)\n", ours, key.c_str(),
                    std::string(size) == "1" ? "301" : "3001", sleep ? "sleeping allowed" : "all awake",
                    it->second / bare->second);
      }
    }
  benchmark::Shutdown();
  return 0;
}
