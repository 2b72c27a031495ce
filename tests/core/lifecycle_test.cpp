/*
 * Pins down the order in which the engine calls components and when objects and scenes come and
 * go. Recorder components append "id.Callback" to a list owned by the fixture; a test changes
 * objects or runs frames, then takes the list and compares it. Frame lengths are chosen against
 * the fixed step of 0.02 s, so the number of fixed steps in a frame is part of what is checked.
 * Later tests cover transforms, scene loading and callbacks that throw or destroy objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Points at the running test's list, and is null between tests.
std::vector<std::string>* g_calls = nullptr;

// The id tells several recorders apart in one list, as in "a.Awake" and "b.Awake".
struct Recorder : Component {
  TR_COMPONENT(Recorder)
  std::string id;
  explicit Recorder(std::string i = "r") : id(std::move(i)) {}
  void Log(const char* what) {
    if (g_calls) g_calls->push_back(id + "." + what);
  }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

// Each test gets its own engine with an empty active scene named "test".
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = &calls;
    // A builder that adds nothing and returns true gives a loaded scene without objects.
    engine.scenes().RegisterBuilder("test", [](Scene&, const BuildEntry&, std::string&) { return true; });
    engine.scenes().LoadScene("test");
    scene = engine.scenes().activeScene();
  }
  // Members are destroyed in reverse order, so calls goes before engine. Clearing the pointer
  // first keeps a callback that runs while the engine is torn down from writing to a dead vector.
  void TearDown() override { g_calls = nullptr; }
  // Returns the calls since the last Take and empties the list, so each expectation covers just
  // the steps before it. Calling it without using the result drops setup noise.
  std::vector<std::string> Take() {
    auto c = calls;
    calls.clear();
    return c;
  }
  Engine engine;
  Scene* scene = nullptr;
  std::vector<std::string> calls;
};

using V = std::vector<std::string>;

TEST_F(CoreTest, LifecycleOrderOverFirstFrames) {
  Object* o = scene->CreateObject("a");
  o->AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
  engine.Frame(0.02f);  // exactly one fixed step
  EXPECT_EQ(Take(), (V{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  engine.Frame(0.01f);  // half a step: no FixedUpdate
  EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
  // Destroy just marks the object; OnDisable and OnDestroy come during the next frame.
  Object::Destroy(o);
  engine.Frame(0.01f);  // marked objects get no more updates; deleted at the frame's end
  EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(scene->objects().size(), 0u);
}

TEST_F(CoreTest, NoFixedStepsWhileFrozenAndMaxDelta) {
  Object* o = scene->CreateObject("a");
  o->AddComponent<Recorder>("a");
  // Gets Start out of the way with a frame of no length, which leaves no time towards a fixed
  // step.
  engine.Frame(0.f);
  Take();
  engine.time().timeScale = 0;
  for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
  for (auto& c : Take()) EXPECT_NE(c, "a.FixedUpdate");
  EXPECT_EQ(engine.time().fixedStepCount, 0);
  engine.time().timeScale = 1;
  // 1/3 s holds 16 steps of 0.02 s (0.32 s), and the remaining 0.0133 s carries over to the next
  // frame.
  engine.Frame(10.f);  // a stall: clamped to maximumDeltaTime (1/3 s) => 16 steps
  EXPECT_EQ(engine.time().fixedStepCount, 16);
  engine.time().fixedDeltaTime = 0.01f;  // slow motion style change of the step
  engine.Frame(0.05f);  // 0.05 s plus the 0.0133 s left over from the stall
  // 0.05 + 0.0133 = 0.0633 s, which holds 6 whole steps of 0.01 s.
  EXPECT_EQ(engine.time().fixedStepCount, 16 + 6);
}

TEST_F(CoreTest, DeactivationCascadesAndAwakeWaitsForActivation) {
  Object* parent = scene->CreateObject("p");
  Object* child = scene->CreateObject("c", &parent->transform());
  parent->SetActive(false);
  child->AddComponent<Recorder>("c");
  EXPECT_TRUE(Take().empty());  // inactive: Awake waits
  parent->SetActive(true);
  EXPECT_EQ(Take(), (V{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(Take(), (V{"c.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  // The object's own flag is untouched by its parent; only the combined state in the hierarchy
  // changed.
  EXPECT_TRUE(child->activeSelf());
  engine.Frame(0.02f);
  EXPECT_TRUE(Take().empty());  // no Start or Update while inactive
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(Take().empty());  // child still inactive by itself
  child->SetActive(true);
  engine.Frame(0.02f);
  // Awake is not repeated on the second activation. Start appears now because no frame ran during
  // the first, brief one.
  EXPECT_EQ(Take(), (V{"c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
}

TEST_F(CoreTest, ComponentEnableAndDestroyInsideUpdate) {
  // Destroys another object and then its own from inside Update. Writing to victim afterwards
  // relies on destruction being deferred, since the component must still exist at that point.
  struct Killer : Component {
    TR_COMPONENT(Killer)
    Object* victim = nullptr;
    void Update() override {
      if (victim) Object::Destroy(victim);
      Object::Destroy(object());
      victim = nullptr;
    }
  };
  Object* a = scene->CreateObject("a");
  auto* ra = a->AddComponent<Recorder>("a");
  Object* b = scene->CreateObject("b");
  b->AddComponent<Recorder>("b");
  b->AddComponent<Killer>()->victim = a;
  Take();
  ra->SetEnabled(false);
  EXPECT_EQ(Take(), (V{"a.OnDisable"}));
  ra->SetEnabled(true);
  EXPECT_EQ(Take(), (V{"a.OnEnable"}));
  // A Ref turns false once its object is gone, so it can be tested after the frame where the raw
  // pointer a could not.
  Ref<Object> ref(a);
  engine.Frame(0.f);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(scene->objects().empty());
  // Searches for the two calls instead of comparing the whole list, so their order is left open.
  auto c = Take();
  EXPECT_NE(std::find(c.begin(), c.end(), "a.OnDestroy"), c.end());
  EXPECT_NE(std::find(c.begin(), c.end(), "b.OnDestroy"), c.end());
}

TEST_F(CoreTest, ConstructionBatchDefersAwakeUntilEnd) {
  engine.BeginConstruction();
  Object* a = scene->CreateObject("a");
  a->AddComponent<Recorder>("a");
  Object* b = scene->CreateObject("b", &a->transform());
  b->AddComponent<Recorder>("b");
  EXPECT_TRUE(Take().empty());
  engine.EndConstruction();
  // The parent comes before the child, and each component gets Awake and OnEnable together, not
  // all Awakes first.
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(CoreTest, ThrowingCallbackIsLoggedAndOthersRun) {
  struct Thrower : Component {
    TR_COMPONENT(Thrower)
    void Update() override { throw std::runtime_error("boom"); }
  };
  scene->CreateObject("t")->AddComponent<Thrower>();
  scene->CreateObject("a")->AddComponent<Recorder>("a");
  Take();
  // The log is shared beyond this test, so old entries must go before the search below.
  Log::Clear();
  engine.Frame(0.f);
  auto c = Take();
  EXPECT_NE(std::find(c.begin(), c.end(), "a.Update"), c.end());
  // The message names the callback, the component type, the object and the exception's text.
  EXPECT_TRUE(Log::Contains("Update of Thrower on t failed: boom"));
}

TEST_F(CoreTest, TransformWorldPoseAndReparenting) {
  Object* p = scene->CreateObject("p");
  Object* c = scene->CreateObject("c", &p->transform());
  p->transform().SetLocalPosition(Vec2{10, 0});
  p->transform().SetLocalRotation(90);
  p->transform().SetLocalScale(2);
  c->transform().SetLocalPosition(Vec2{1, 0});
  // Scale, then rotation, then offset: (1, 0) becomes (2, 0), turned by 90 degrees (0, 2), and
  // moved by (10, 0) it ends at (10, 2).
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  EXPECT_NEAR(c->transform().rotation(), 90, 1e-4);
  EXPECT_EQ(c->transform().lossyScale(), (Vec2{2, 2}));
  Vec2 back = p->transform().InverseTransformPoint(w.xy());
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
  // Reparent keeping the world pose.
  c->transform().SetParent(nullptr, true);
  EXPECT_NEAR(c->transform().position().x, 10, 1e-4);
  EXPECT_NEAR(c->transform().position().y, 2, 1e-4);
  EXPECT_NEAR(c->transform().localRotation(), 90, 1e-4);
  // The local position is (10, 2) by now, as c had no parent, and those numbers are kept under p;
  // its world position therefore moves.
  c->transform().SetParent(&p->transform(), false);  // keep the local pose
  EXPECT_NEAR(c->transform().localPosition().x, 10, 1e-4);
  // Cycles are refused.
  p->transform().SetParent(&c->transform());
  EXPECT_EQ(p->transform().parent(), nullptr);
  // The engine's Find takes a path from the root, the transform's a path from itself.
  EXPECT_EQ(engine.Find("p/c"), c);
  EXPECT_EQ(p->transform().Find("c"), &c->transform());
}

TEST_F(CoreTest, ScenesLoadUnloadAndPersistence) {
  engine.scenes().SetBuildList({{"A", ""}, {"B", ""}});
  auto make = [](const char* objName) {
    return [objName](Scene& s, const BuildEntry&, std::string&) {
      s.CreateObject(objName)->AddComponent<Recorder>(objName);
      return true;
    };
  };
  engine.scenes().RegisterBuilder("A", make("inA"));
  engine.scenes().RegisterBuilder("B", make("inB"));
  ASSERT_TRUE(engine.scenes().LoadScene(0));
  Object* keeper = engine.scenes().activeScene()->CreateObject("keeper");
  DontDestroyOnLoad(keeper);
  Take();
  // An unknown name is refused and leaves the current scene running: the list below begins with
  // the calls caused by loading B.
  EXPECT_FALSE(engine.scenes().LoadScene("Nope"));
  EXPECT_TRUE(engine.scenes().LoadScene("B"));
  // The old scene is taken down fully before the new one wakes.
  EXPECT_EQ(Take(), (V{"inA.OnDisable", "inA.OnDestroy", "inB.Awake", "inB.OnEnable"}));
  EXPECT_EQ(engine.scenes().activeScene()->name(), "B");
  EXPECT_EQ(engine.Find("keeper"), keeper);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>()->id, "inB");

  // Async: not done on the frame of the request, done a frame or two later with progress.
  auto op = engine.scenes().LoadSceneAsync("A", LoadSceneMode::Additive);
  EXPECT_FALSE(op->isDone);
  engine.Frame(0.016f);
  EXPECT_FALSE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  engine.Frame(0.016f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine.scenes().loadedScenes().size(), 2u);
  bool unloaded = false;
  // The callback holds a reference to the local flag, so the frame that runs it must come before
  // the test ends.
  engine.scenes().UnloadSceneAsync("A", [&] { unloaded = true; });
  engine.Frame(0.016f);
  EXPECT_TRUE(unloaded);
  EXPECT_EQ(engine.scenes().loadedScenes().size(), 1u);

  // A failing builder leaves an empty scene and a named error, never half a scene.
  engine.scenes().RegisterBuilder("Bad", [](Scene& s, const BuildEntry&, std::string& err) {
    s.CreateObject("half")->AddComponent<Recorder>("half");
    err = "object 'half': field 'x': expected a number";
    return false;
  });
  Take();
  // True even though the builder fails: the result does not report build errors, lastError does.
  EXPECT_TRUE(engine.scenes().LoadScene("Bad"));
  EXPECT_TRUE(engine.scenes().activeScene()->objects().empty());
  EXPECT_NE(engine.scenes().lastError().find("field 'x'"), std::string::npos);
  // rfind with position 0 tests for a prefix. Not even Awake may reach the half-built object.
  for (auto& c : Take()) EXPECT_EQ(c.rfind("half.", 0), std::string::npos) << c;
}

TEST_F(CoreTest, SceneLoadRequestedInsideFrameHappensAtItsEnd) {
  engine.scenes().RegisterBuilder("Next", [](Scene& s, const BuildEntry&, std::string&) {
    s.CreateObject("n");
    return true;
  });
  struct Loader : Component {
    TR_COMPONENT(Loader)
    void Update() override { engine().scenes().LoadScene("Next"); }
    void LateUpdate() override { lateRan = true; }
    bool lateRan = false;
  };
  auto* l = scene->CreateObject("l")->AddComponent<Loader>();
  // The load deletes l with its scene, so its end is observed through a Ref.
  Ref<Component> ref(l);
  engine.Frame(0.f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.scenes().activeScene()->name(), "Next");
}

}  // namespace
