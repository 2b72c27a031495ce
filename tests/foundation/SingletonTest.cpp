/*
 * Checks how the singleton bases find, make, keep and drop their instance while scenes load and
 * unload. SetUp registers three scene builders by name; the cases load them in Single or Additive
 * mode and compare the pointer that the static accessor gives before and after. That pointer is
 * static state which outlives a single engine, so LevelBoss is reset ahead of each fixture case,
 * and the HintBook cases set the template path and clear the prefab cache before they first ask
 * for the instance. Removals are checked after a Frame call, because a removed component or
 * destroyed object is still reachable until then.
 */
#include "FoundationTestEnv.h"
#include "data/TempDir.h"
#include "foundation/ManualSingletonMono.h"
#include "foundation/PersistAcrossScenes.h"
#include "foundation/SceneSingleton.h"
#include "foundation/Singleton.h"
#include "foundation/SingletonResource.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Prefabs.h"

using engine::Log;
using foundation_test::FoundationTest;

namespace {

// The value tells where an instance came from: 1 from Splash, 2 from Level, and 0 for one made on
// demand.
class LevelBoss : public AFramework::SceneSingleton<LevelBoss> {
 public:
  TR_COMPONENT(LevelBoss)
  int value = 0;
};

// Unlike LevelBoss this one is never looked up in the scenes: whichever Keeper wakes first is the
// instance until it is destroyed.
class Keeper : public AFramework::ManualSingletonMono<Keeper> {
 public:
  TR_COMPONENT(Keeper)
};

// A manager that always exists: made from its template when no scene holds one.
class HintBook : public AFramework::SingletonResource<HintBook> {
 public:
  TR_COMPONENT(HintBook)
  int pages = 0;
  // The "pages" entry of the template reaches the field through this visit; without it a built
  // book would keep 0 pages.
  void Visit(engine::FieldVisitor& v) override { v.Field("pages", pages); }
};
// The template names its component by the string "HintBook", so the type has to be registered
// under that name.
TWINROLL_COMPONENT(HintBook);

struct Plain : AFramework::Singleton<Plain> {
  int hits = 0;
};

class SingletonTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    // Without the reset, a pointer left by an earlier case's engine could be taken for the
    // instance here.
    LevelBoss::Reset();
    auto& scenes = engine().scenes();
    // "Splash" carries the persistent managers; "Level" has its own LevelBoss.
    scenes.RegisterBuilder("Splash", [](engine::Scene& s, const engine::BuildEntry&, std::string&) {
      engine::Object* o = s.CreateObject("Managers");
      o->AddComponent<AFramework::PersistAcrossScenes>();
      o->AddComponent<LevelBoss>()->value = 1;
      return true;
    });
    scenes.RegisterBuilder("Level", [](engine::Scene& s, const engine::BuildEntry&, std::string&) {
      s.CreateObject("LevelObjects")->AddComponent<LevelBoss>()->value = 2;
      return true;
    });
    scenes.RegisterBuilder("Empty", [](engine::Scene&, const engine::BuildEntry&, std::string&) { return true; });
  }
};

TEST_F(SingletonTest, SceneSingletonIsFoundAcrossLoadedScenes) {
  engine().scenes().LoadScene("Level", engine::LoadSceneMode::Single);
  // The additive load leaves Level loaded, so the lookup has to reach beyond the scene loaded
  // last.
  engine().scenes().LoadScene("Empty", engine::LoadSceneMode::Additive);
  ASSERT_NE(LevelBoss::Instance(), nullptr);
  EXPECT_EQ(LevelBoss::Instance()->value, 2);
  EXPECT_TRUE(LevelBoss::Exists());

  // After a single load the old instance is gone and the next scene's one is found.
  engine().scenes().LoadScene("Empty", engine::LoadSceneMode::Single);
  // Exists() only looks. Calling Instance() at this point would make a new LevelBoss, and the one
  // Level builds next would then be the surplus copy.
  EXPECT_FALSE(LevelBoss::Exists());
  engine().scenes().LoadScene("Level", engine::LoadSceneMode::Additive);
  ASSERT_NE(LevelBoss::Instance(), nullptr);
  EXPECT_EQ(LevelBoss::Instance()->object()->name(), "LevelObjects");
}

// No scene holds a LevelBoss here, so Instance() logs the lack and puts one on a new object named
// after the type. The second call must return that same pointer and not make another.
TEST_F(SingletonTest, MissingSceneSingletonIsMadeAndLogged) {
  LevelBoss* made = LevelBoss::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(Log::Contains("LevelBoss is nothing"));
  EXPECT_EQ(made->object()->name(), "LevelBoss");
  EXPECT_EQ(made->value, 0);
  EXPECT_EQ(LevelBoss::Instance(), made);
  EXPECT_EQ(made->object()->components().size(), 1u);
}

TEST_F(SingletonTest, SecondSceneSingletonRemovesOnlyItsComponent) {
  engine().scenes().LoadScene("Level", engine::LoadSceneMode::Single);
  LevelBoss* first = LevelBoss::Instance();
  engine::Object* o = engine().scenes().activeScene()->CreateObject("Intruder");
  // AddComponent runs Awake before it returns, so the newcomer is already marked as removed on the
  // next line.
  LevelBoss* second = o->AddComponent<LevelBoss>();
  EXPECT_TRUE(second->removed());  // its own Awake found the first one
  EXPECT_FALSE(second->CheckInstance());
  // The component leaves its object during the frame, so the second pointer is not used after this
  // call.
  engine().Frame(0.016f);
  EXPECT_EQ(LevelBoss::Instance(), first);
  EXPECT_EQ(o->GetComponent<LevelBoss>(), nullptr);
  EXPECT_EQ(engine().Find("Intruder"), o);  // the object itself stays
}

TEST_F(SingletonTest, PersistenceMarkerKeepsItsObjectAndDropsLaterCopies) {
  engine().scenes().LoadScene("Splash", engine::LoadSceneMode::Single);
  LevelBoss* kept = LevelBoss::Instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->value, 1);

  // A single load unloads Splash, yet the marked object stays with its value of 1, while Level's
  // own LevelBoss with value 2 finds it in Awake and gives way.
  engine().scenes().LoadScene("Level", engine::LoadSceneMode::Single);
  engine().Frame(0.016f);
  // The persistent manager survives the load and stays the instance; the level's own
  // LevelBoss removed itself.
  EXPECT_EQ(LevelBoss::Instance(), kept);
  EXPECT_EQ(engine().FindObjectsOfType<LevelBoss>().size(), 1u);
  EXPECT_EQ(AFramework::PersistAcrossScenes::Kept(), kept->object());

  // Coming back to the splash scene builds a second copy of the managers: it goes.
  engine().scenes().LoadScene("Splash", engine::LoadSceneMode::Single);
  engine().Frame(0.016f);
  EXPECT_EQ(engine().FindObjectsOfType<AFramework::PersistAcrossScenes>().size(), 1u);
  EXPECT_EQ(LevelBoss::Instance(), kept);
  // The kept object now belongs to the persistent scene and not to Splash, which is why single
  // loads pass it by.
  EXPECT_EQ(kept->object()->scene(), &engine().scenes().persistentScene());
}

TEST_F(SingletonTest, ManualSingletonFirstWinsAndClearsOnDestroy) {
  engine::Scene* s = engine().scenes().activeScene();
  Keeper* first = s->CreateObject("k1")->AddComponent<Keeper>();
  Keeper* second = s->CreateObject("k2")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::I(), first);
  EXPECT_TRUE(Keeper::IsInstanceValid());
  // Destroying the winner's object clears the static pointer; the surplus Keeper and its object
  // are left alone.
  engine::Object::Destroy(first->object());
  engine().Frame(0.016f);
  EXPECT_EQ(Keeper::I(), nullptr);  // no search: the second does not take over
  EXPECT_FALSE(Keeper::IsInstanceValid());
  EXPECT_NE(second->object(), nullptr);
}

TEST_F(SingletonTest, ResourceSingletonIsBuiltFromItsTemplateAndKeptAcrossLoads) {
  testutil::TempDir assets;
  testutil::ScopedEnv env("TWINROLL_ASSETS", assets.path());
  // The file location is the asset directory, then "prefabs/", the path prefix "managers/" and the
  // type name.
  testutil::WriteText(assets / "prefabs/managers/HintBook.json",
                      R"({"name": "Hints", "components": [{"type": "HintBook", "pages": 7}]})");
  // A template cached by an earlier case would otherwise be used instead of the file just written.
  engine::Prefabs::ClearCache();
  HintBook::path() = "managers/";
  engine().scenes().LoadScene("Empty", engine::LoadSceneMode::Single);
  HintBook* book = HintBook::Instance();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->pages, 7) << "the template's values, not a bare component";
  EXPECT_EQ(book->object()->name(), "Hints");
  engine().scenes().LoadScene("Level", engine::LoadSceneMode::Single);
  engine().Frame(0.016f);
  EXPECT_EQ(HintBook::Instance(), book) << "kept across a scene load, not built again";
  EXPECT_EQ(engine().FindObjectsOfType<HintBook>().size(), 1u);
  // The temporary asset directory goes away with this case, so nothing read from it should stay
  // cached.
  engine::Prefabs::ClearCache();
}

// With no file under the prefix the book is still made, as a bare component with 0 pages, and it
// persists across a single load just like one built from a template.
TEST_F(SingletonTest, ResourceSingletonWithoutItsTemplateStillAnswers) {
  testutil::TempDir assets;
  testutil::ScopedEnv env("TWINROLL_ASSETS", assets.path());
  engine::Prefabs::ClearCache();
  HintBook::path() = "nowhere/";
  HintBook* book = HintBook::Instance();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->pages, 0);
  EXPECT_TRUE(Log::Contains("nowhere/HintBook")) << "the missing template is logged";
  engine().scenes().LoadScene("Level", engine::LoadSceneMode::Single);
  engine().Frame(0.016f);
  EXPECT_EQ(HintBook::Instance(), book);
}

TEST(PlainSingleton, OneObjectForTheProcess) {
  Plain::I().hits++;
  // Both accessors must reach one object: with two objects each would count a single hit, and the
  // sum of 2 below would not appear.
  Plain::instance().hits++;
  EXPECT_EQ(&Plain::I(), &Plain::instance());
  EXPECT_EQ(Plain::I().hits, 2);
}

}  // namespace
