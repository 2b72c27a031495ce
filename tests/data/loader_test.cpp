// Scene and prefab files: building, overrides, references before Awake, dumps, and a bad
// file never crashing the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "TempDir.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Utf8.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/ObjectJson.h"
#include "platform/data/Prefabs.h"
#include "platform/data/SceneLoader.h"

using namespace engine;
using testutil::ScopedEnv;
using testutil::TempDir;
using ::testing::HasSubstr;
using json = nlohmann::json;

namespace {

// Counts Probe::Awake calls across all scenes. SetUp zeroes it, and tests that need a count within
// one test reset it or remember the value first.
int g_awakes = 0;

// The enumerators are 0, 1 and 2, and scene files may hold those numbers: "mode": 2 in kGoodScene
// must stay Auto, so reordering them changes what existing files mean.
enum class ProbeMode { Off, On, Auto };
TWINROLL_ENUM_NAMES(ProbeMode, Off, On, Auto)

// A component with one field of every kind, which notes in Awake what it saw.
struct Probe : Component {
  TR_COMPONENT(Probe)
  struct Step {
    float t = 0;
    Ref<Object> at;
    // These names are the keys inside each entry of "steps". An unlisted key is reported with its
    // index, as in 'steps[0].tt'.
    void Visit(FieldVisitor& v) {
      v.Field("t", t);
      v.Field("at", at);
    }
  };
  using Mode = ProbeMode;

  bool flag = false;
  int count = 0;
  float speed = 1;
  double precise = 0;
  std::string label;
  Vec2 dir;
  Vec3 offset;
  Color tint;
  Mode mode = Mode::Off;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> words;
  std::vector<Vec2> points;
  std::vector<Vec3> points3;
  Ref<Object> target;
  Ref<Probe> other;
  std::vector<Ref<Object>> list;
  std::vector<Step> steps;

  // What Awake saw.
  bool woke = false;
  // Paths are copied as text during Awake, because looking at the references after the load could
  // not show whether they were already set at that moment. "null" means Awake ran and found
  // nothing; an empty string means it did not run.
  std::string sawTarget, sawOther, sawStep;
  // Stays -1 both when Awake has not run and when the reference was null, so tests read it
  // together with sawOther.
  int sawOtherCount = -1;
  float sawSpeed = 0;

  // The strings are the keys used in files, and this one list serves both loading and dumping. A
  // field left out here would be refused as unknown when a file names it.
  void Visit(FieldVisitor& v) override {
    v.Field("flag", flag);
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("precise", precise);
    v.Field("label", label);
    v.Field("dir", dir);
    v.Field("offset", offset);
    v.Field("tint", tint);
    // Enum rather than Field, so that the value is read by name or number and dumped by name.
    v.Enum("mode", mode);
    v.Field("ints", ints);
    v.Field("floats", floats);
    v.Field("words", words);
    v.Field("points", points);
    v.Field("points3", points3);
    v.Field("target", target);
    v.Field("other", other);
    v.Field("list", list);
    // Records is for lists of structs that have a Visit of their own.
    v.Records("steps", steps);
  }
  void Awake() override {
    ++g_awakes;
    woke = true;
    sawTarget = target ? target->Path() : "null";
    sawOther = other ? other->object()->Path() : "null";
    // Reads a field of another component, which proves more than a set pointer: the other object's
    // values must be filled in before the first Awake.
    sawOtherCount = other ? other->count : -1;
    // The conditional binds more loosely than &&, so an empty list and a null first reference both
    // end in "null".
    sawStep = !steps.empty() && steps[0].at ? steps[0].at->Path() : "null";
    sawSpeed = speed;
  }
};

// A component with no fields at all.
struct Plain : Component {
  TR_COMPONENT(Plain)
};

// Registered the way game code registers its types: one line beside the definition.
TWINROLL_COMPONENT(Probe);
TWINROLL_COMPONENT(Plain);

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The prefab cache outlives a fixture, while each test has its own folder with a Spinner in
    // it. Without clearing, a test could be handed the prefab of the one before.
    Prefabs::ClearCache();
    g_awakes = 0;
    // "@Blade" names a child of the prefab itself. With several Spinners in a scene there are
    // several Blades, which is what makes the instance tests meaningful.
    Prefab("Spinner", R"({
      "name": "Spinner", "tag": "Spin", "layer": 3,
      "components": [ {"type": "Probe", "speed": 1, "count": 7, "target": "@Blade", "label": "from prefab"} ],
      "children": [ {"name": "Blade", "position": [0.5, 0]} ]
    })");
  }
  void TearDown() override { Prefabs::ClearCache(); }

  // Writing the same name again replaces the file, which the test of edited prefabs relies on.
  void Prefab(const std::string& name, const std::string& text) { testutil::WriteText(tmp_ / ("prefabs/" + name + ".json"), text); }
  void SceneFile(const std::string& rel, const std::string& text) { testutil::WriteText(tmp_ / rel, text); }

  // Splits off the root's name and lets its transform find the rest: "Level/Door/Panel" looks up
  // root Level, then Door/Panel below it. Returns null when either part is missing; tests that
  // dereference at once rely on the path being there.
  Object* Get(Scene& s, const std::string& path) {
    size_t slash = path.find('/');
    // Without a slash the position is npos, and substr then gives the whole string, so a bare root
    // name works too.
    Object* root = s.Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? t->object() : nullptr;
  }
  static std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& e : v) s += e + "\n";
    return s;
  }

  // The order of these three matters. The variable's value is read from tmp_, so the folder must
  // exist first. Destruction runs backwards: the engine goes, then TWINROLL_ASSETS is restored,
  // then the folder is deleted.
  TempDir tmp_;
  ScopedEnv assets_{"TWINROLL_ASSETS", tmp_.path()};
  Engine engine_;
};

// The order of the children is part of the tests: Door comes before Key so that its references
// point forward, and the dump test indexes Door as child 0 and Key as child 1. The mutation test
// also uses this text as its starting point.
const char* kGoodScene = R"({
  "objects": [
    { "name": "Level", "children": [
      { "name": "Door", "tag": "Door", "layer": 12, "position": [1, 2], "rotation": 90, "scale": 2,
        "components": [ { "type": "Probe", "flag": true, "count": 2, "speed": 3.5, "precise": 0.125,
          "label": "door", "dir": [1, 0], "offset": [1, 2, 3], "tint": "#FF000080", "mode": 2,
          "ints": [1, 2, 3], "floats": [0.5, 1], "words": ["a", "b"],
          "points": [[0, 0], [4, 0], [4, 1]], "points3": [[1, 2], [3, 4, 5]],
          "target": "@Key", "other": "@Level/Key", "list": ["@key1", null, "@Door/Panel"],
          "steps": [ {"t": 1.5, "at": "@Key"}, {"t": 2} ] } ],
        "children": [ { "name": "Panel", "active": false, "components": [ {"type": "Plain"} ] } ] },
      { "name": "Key", "id": "key1", "position": [0, 0, -1],
        "components": [ { "type": "Probe", "count": 5, "enabled": false } ] },
      { "prefab": "Spinner", "name": "SpinA", "position": [5, 0],
        "components": [ { "type": "Probe", "speed": 9 }, { "type": "Plain" } ],
        "children": [ { "name": "Extra" } ] },
      { "prefab": "Spinner", "name": "SpinB", "scale": [1, -1] }
    ] }
  ]
})";

TEST_F(LoaderTest, BuildsObjectsFieldsAndChildren) {
  // Built directly on the fixture's engine, not through the scene manager. As a local it is gone
  // before the engine is.
  Scene scene(engine_, "t", -1);
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadSceneText(scene, "scenes/Good.json", kGoodScene, errors)) << Joined(errors);

  Object* door = Get(scene, "Level/Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->tag(), "Door");
  EXPECT_EQ(door->layer(), 12);
  // The file gives two numbers, [1, 2], and z becomes 0.
  EXPECT_EQ(door->transform().localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(door->transform().localRotation(), 90);
  // A single number, 2, scales both axes.
  EXPECT_EQ(door->transform().localScale(), Vec2(2, 2));
  auto* p = door->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 2);
  // 3.5, 0.125 and the other fractions here have exact binary forms, so plain equality is enough.
  EXPECT_EQ(p->speed, 3.5f);
  EXPECT_EQ(p->precise, 0.125);
  EXPECT_EQ(p->label, "door");
  EXPECT_EQ(p->dir, Vec2(1, 0));
  EXPECT_EQ(p->offset, Vec3(1, 2, 3));
  // The last two hex digits are alpha: 0x80 is 128.
  EXPECT_EQ(p->tint, Color::Rgb(255, 0, 0, 128));
  EXPECT_EQ(p->mode, Probe::Mode::Auto);
  EXPECT_EQ(p->ints, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->floats, (std::vector<float>{0.5f, 1}));
  EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->points, (std::vector<Vec2>{{0, 0}, {4, 0}, {4, 1}}));
  // The two forms may be mixed within one list: [1, 2] gets z = 0 beside a full [3, 4, 5].
  EXPECT_EQ(p->points3, (std::vector<Vec3>{{1, 2, 0}, {3, 4, 5}}));
  ASSERT_EQ(p->steps.size(), 2u);
  EXPECT_EQ(p->steps[1].t, 2.f);

  Object* panel = Get(scene, "Level/Door/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(panel->GetComponent<Plain>()->awakened());  // inactive: no Awake yet

  Object* key = Get(scene, "Level/Key");
  EXPECT_EQ(key->transform().localPosition(), Vec3(0, 0, -1));
  // Disabled, yet its Awake still runs; the count in the next test includes it.
  EXPECT_FALSE(key->GetComponent<Probe>()->enabled());
  EXPECT_EQ(scene.RootObjects().size(), 1u);
}

TEST_F(LoaderTest, ReferencesAreSetBeforeAwake) {
  Scene scene(engine_, "t", -1);
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadSceneText(scene, "scenes/Good.json", kGoodScene, errors)) << Joined(errors);
  auto* p = Get(scene, "Level/Door")->GetComponent<Probe>();
  EXPECT_TRUE(p->woke);
  // Key is written after Door, yet Door's Awake sees it and its fields.
  EXPECT_EQ(p->sawTarget, "Level/Key");
  EXPECT_EQ(p->sawOther, "Level/Key");
  // 5 is Key's own "count", read by Door during Awake although Key stands later in the file.
  EXPECT_EQ(p->sawOtherCount, 5);
  EXPECT_EQ(p->sawStep, "Level/Key");
  ASSERT_EQ(p->list.size(), 3u);
  EXPECT_EQ(p->list[0].get(), Get(scene, "Level/Key"));  // by id
  // A null in the list keeps its place, so the entries after it do not shift.
  EXPECT_EQ(p->list[1].get(), nullptr);
  // "@Door/Panel" leaves out the root, so a path need not start at the top of the scene.
  EXPECT_EQ(p->list[2].get(), Get(scene, "Level/Door/Panel"));  // by path
  // Key counts although its Probe is disabled. Panel does not, since it carries only a Plain.
  EXPECT_EQ(g_awakes, 4);  // Door, Key, SpinA, SpinB
}

TEST_F(LoaderTest, PrefabInstancesTakeOverrides) {
  Scene scene(engine_, "t", -1);
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadSceneText(scene, "scenes/Good.json", kGoodScene, errors)) << Joined(errors);
  Object* a = Get(scene, "Level/SpinA");
  Object* b = Get(scene, "Level/SpinB");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The scene entry gives no tag or layer, so both come from the prefab, while its position
  // replaces the prefab's.
  EXPECT_EQ(a->tag(), "Spin");
  EXPECT_EQ(a->layer(), 3);
  EXPECT_EQ(a->transform().localPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(b->transform().localScale(), Vec2(1, -1));
  // Same-type components merge: the override's speed, the prefab's count and label.
  ASSERT_EQ(a->GetComponents<Probe>().size(), 1u);
  auto* pa = a->GetComponent<Probe>();
  EXPECT_EQ(pa->speed, 9.f);
  // Awake saw 9, not the prefab's 1: the override is merged in before anything wakes, not applied
  // afterwards.
  EXPECT_EQ(pa->sawSpeed, 9.f);
  EXPECT_EQ(pa->count, 7);
  EXPECT_EQ(pa->label, "from prefab");
  // A component type the prefab lacks is added to the instance.
  EXPECT_NE(a->GetComponent<Plain>(), nullptr);
  // Children of the prefab and of the override.
  ASSERT_EQ(a->transform().childCount(), 2u);
  // The prefab's children come first and those of the scene entry are appended, so an instance
  // adds to the list and does not replace it.
  EXPECT_EQ(a->transform().GetChild(0)->object()->name(), "Blade");
  EXPECT_EQ(a->transform().GetChild(1)->object()->name(), "Extra");
  // A reference written inside a prefab finds the object of its own instance.
  EXPECT_EQ(pa->sawTarget, "Level/SpinA/Blade");
  EXPECT_EQ(b->GetComponent<Probe>()->sawTarget, "Level/SpinB/Blade");
  // SpinB is built after SpinA from the same prefab and still has speed 1, so the override of one
  // instance must not leak into the shared prefab data.
  EXPECT_EQ(b->GetComponent<Probe>()->speed, 1.f);
}

TEST_F(LoaderTest, OnePrefabUsedManyTimesAndNested) {
  // The prefab's last child is itself from the prefab: the next sibling must not look
  // like a prefab that includes itself.
  Prefab("Holder", R"({"name": "Holder", "children": [{"prefab": "Spinner"}, {"prefab": "Spinner", "name": "S2"}]})");
  Scene scene(engine_, "t", -1);
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadSceneText(scene, "scenes/x.json", R"({"objects": [
      {"prefab": "Spinner", "name": "A"}, {"prefab": "Spinner", "name": "B"},
      {"prefab": "Holder", "children": [{"prefab": "Holder", "name": "Inner"}]}]})", errors))
      << Joined(errors);
  // The second instance must find its own Blade, not the one already built under A.
  EXPECT_EQ(Get(scene, "B")->GetComponent<Probe>()->sawTarget, "B/Blade");
  // There is another S2 directly under the outer Holder, so the lookup has to settle for the
  // nearest Blade rather than the first in the scene.
  EXPECT_EQ(Get(scene, "Holder/Inner/S2")->GetComponent<Probe>()->sawTarget, "Holder/Inner/S2/Blade");
  // One each for A and B, two for the outer Holder and two for the Inner one.
  EXPECT_EQ(g_awakes, 2 + 2 + 2);
}

TEST_F(LoaderTest, ReferencesReachAlreadyLoadedScenes) {
  Scene first(engine_, "first", -1);
  std::vector<std::string> errors;
  // A scene not in the manager is not searched, so load the first through it.
  engine_.scenes().RegisterBuilder("First", [](Scene& s, const BuildEntry&, std::string&) {
    s.CreateObject("Managers")->transform();
    return true;
  });
  // Loading through the manager makes the scene one of those searched for references that the
  // file's own objects do not satisfy.
  engine_.scenes().LoadScene("First");
  Scene scene(engine_, "t", -1);
  ASSERT_TRUE(LoadSceneText(scene, "scenes/x.json",
                            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "@Managers"}]}]})",
                            errors))
      << Joined(errors);
  // The new scene holds only A, so this path can only come from the scene loaded before.
  EXPECT_EQ(Get(scene, "A")->GetComponent<Probe>()->sawTarget, "Managers");
}

TEST_F(LoaderTest, DumpLoadsBackToTheSameObjects) {
  Scene scene(engine_, "t", -1);
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadSceneText(scene, "scenes/Good.json", kGoodScene, errors)) << Joined(errors);
  Object* level = Get(scene, "Level");
  // Dumps the whole tree below Level, with prefab instances included as ordinary children.
  json dump = ObjectToJson(level);
  EXPECT_EQ(dump["children"][0]["components"][0]["tint"], "#FF000080");
  // The file said "@Key"; the dump writes the path from the root, which does not depend on where
  // the reference stands.
  EXPECT_EQ(dump["children"][0]["components"][0]["target"], "@Level/Key");
  EXPECT_EQ(dump["children"][1]["components"][0]["enabled"], false);
  EXPECT_EQ(dump["children"][1]["position"], json::parse("[0, 0, -1]"));

  Scene copy(engine_, "copy", -1);
  // The dump is a single object, so it is wrapped in an "objects" list to form a scene.
  // json::array is spelled out because braces around a single json value may be taken as a copy
  // instead of a list.
  json file = {{"objects", json::array({dump})}};
  ASSERT_TRUE(LoadSceneText(copy, "dump.json", file.dump(), errors)) << Joined(errors);
  // Compares JSON with JSON, so a field that is lost or changed on the way through the file shows
  // up without being listed here.
  EXPECT_EQ(ObjectToJson(Get(copy, "Level")), dump);
  // The copy's references point into the copy.
  EXPECT_EQ(Get(copy, "Level/Door")->GetComponent<Probe>()->target.get(), Get(copy, "Level/Key"));
}

TEST_F(LoaderTest, EnumerationsByNameOrByNumber) {
  struct Case {
    const char* value;  // as written in the file
    bool loads;
    // Only looked at when the case loads; the failing cases leave it zero.
    ProbeMode mode;
    const char* error;  // part of the message when it does not load
  };
  // Names match by exact case, so "auto" fails. A number must be whole, not necessarily written as
  // an integer: 2.0 is accepted and 1.5 is not.
  const Case cases[] = {
      {R"("Auto")", true, ProbeMode::Auto, nullptr},
      {R"("Off")", true, ProbeMode::Off, nullptr},
      {"1", true, ProbeMode::On, nullptr},  // files written before the names
      {"2.0", true, ProbeMode::Auto, nullptr},
      {R"("auto")", false, {}, R"(field 'mode': unknown name "auto" (allowed: Off, On, Auto))"},
      {R"("")", false, {}, R"(unknown name "" (allowed: Off, On, Auto))"},
      {"true", false, {}, "field 'mode': expected one of Off, On, Auto (or its number), got true"},
      {"1.5", false, {}, "field 'mode': expected an integer, got 1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Scene scene(engine_, "t", -1);
    std::vector<std::string> errors;
    // The value is pasted in as raw JSON, which is why the names in the table carry their own
    // quotes and the numbers do not.
    std::string text = std::string(R"({"objects": [{"name": "Lamp", "components": [{"type": "Probe", "mode": )") +
                       c.value + "}]}]}";
    bool ok = LoadSceneText(scene, "scenes/Lamp.json", text, errors);
    ASSERT_EQ(ok, c.loads) << Joined(errors);
    if (ok) {
      EXPECT_EQ(Get(scene, "Lamp")->GetComponent<Probe>()->mode, c.mode);
    } else {
      // One bad value must give one message, without follow-up errors from the same field.
      ASSERT_EQ(errors.size(), 1u) << Joined(errors);
      EXPECT_THAT(errors[0], HasSubstr("scenes/Lamp.json: object 'Lamp': component Probe: "));
      EXPECT_THAT(errors[0], HasSubstr(c.error));
    }
  }
}

TEST_F(LoaderTest, DumpsWriteEnumerationsByNameAndNumbersWithoutOne) {
  Scene scene(engine_, "t", -1);
  Object* o = scene.CreateObject("Lamp");
  auto* p = o->AddComponent<Probe>();
  p->mode = ProbeMode::On;
  EXPECT_EQ(ObjectToJson(o)["components"][0]["mode"], "On");
  // A scoped enumeration can hold any int, so 7 is a legal value even though no enumerator has it.
  p->mode = static_cast<ProbeMode>(7);  // no name: the number, which loads back
  json dump = ObjectToJson(o);
  EXPECT_EQ(dump["components"][0]["mode"], 7);
  Scene copy(engine_, "copy", -1);
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadSceneText(copy, "dump.json", json{{"objects", json::array({dump})}}.dump(), errors)) << Joined(errors);
  // Compared as a number because there is no enumerator to compare with.
  EXPECT_EQ(static_cast<int>(Get(copy, "Lamp")->GetComponent<Probe>()->mode), 7);
}

TEST(EnumNames, TableTakesTheEnumeratorsAsWritten) {
  enum class Odd { A = 5, B = -1, LongName = 40 };
  // The text is split at commas and trimmed of spaces and line breaks, then paired with the values
  // by position. That is how LongName gets 40 and B gets -1, although the text holds no numbers.
  static const EnumNameTable table("A,  B ,\nLongName", {Odd::A, Odd::B, Odd::LongName});
  ASSERT_EQ(table.names().size(), 3u);
  EXPECT_EQ(EnumNameList(table.names()), "A, B, LongName");
  int v = 0;
  EXPECT_TRUE(EnumValueOf(table.names(), "LongName", v));
  EXPECT_EQ(v, 40);
  // Lookup by name is case-sensitive and reports failure through its result.
  EXPECT_FALSE(EnumValueOf(table.names(), "longname", v));
  EXPECT_EQ(EnumNameOf(table.names(), -1), "B");
  // 0 is the position of A but the value of none of them, so the lookup must go by value and give
  // an empty name.
  EXPECT_EQ(EnumNameOf(table.names(), 0), "");
}

TEST_F(LoaderTest, InstantiateAPrefabAtRuntime) {
  Scene scene(engine_, "t", -1);
  Object* holder = scene.CreateObject("Holder");
  // Moves the parent away from the origin so that world and local positions differ in the check
  // below.
  holder->transform().SetLocalPosition(Vec2{10, 0});
  Object* s = Prefabs::Instantiate(engine_, "Spinner", scene, &holder->transform(), {3, 4});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform().parent(), &holder->transform());
  // The position passed in is a world position. Taken as local to the holder at (10, 0), it would
  // end up at (13, 4).
  EXPECT_EQ(s->transform().position().xy(), Vec2(3, 4));
  // The path already includes Holder, so the parent is set before Awake runs.
  EXPECT_EQ(s->GetComponent<Probe>()->sawTarget, "Holder/Spinner/Blade");
  // A null parent makes the instance a root object, and its path then starts at its own name.
  Object* again = Prefabs::Instantiate(engine_, "Spinner", scene, nullptr, {});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetComponent<Probe>()->sawTarget, "Spinner/Blade");

  // Contains searches everything logged so far, so old messages are dropped before the failures
  // begin.
  Log::Clear();
  size_t before = scene.objects().size();
  EXPECT_EQ(Prefabs::Instantiate(engine_, "NoSuch", scene, &holder->transform(), {}), nullptr);
  EXPECT_TRUE(Log::Contains("prefab 'NoSuch' not found"));
  // The child "c" is there so that a partly built tree would show in the object count.
  Prefab("Broken", R"({"name": "Broken", "components": [{"type": "Probe", "speed": "fast"}], "children": [{"name": "c"}]})");
  EXPECT_EQ(Prefabs::Instantiate(engine_, "Broken", scene, &holder->transform(), {}), nullptr);
  EXPECT_TRUE(Log::Contains("prefabs/Broken.json: object 'Broken': component Probe: field 'speed'"));
  EXPECT_EQ(scene.objects().size(), before);  // nothing left behind
  // Just the first Spinner; neither failed call has left a child attached to the holder.
  EXPECT_EQ(holder->transform().childCount(), 1u);

  // An edited prefab file is read again.
  Prefab("Spinner", R"({"name": "Spinner", "components": [{"type": "Probe", "count": 99}]})");
  // No ClearCache call comes between the two versions of the file, so the changed text has to be
  // noticed by Instantiate itself.
  Object* edited = Prefabs::Instantiate(engine_, "Spinner", scene, nullptr, {});
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->GetComponent<Probe>()->count, 99);
}

// One bad file each; the message must name the file, the object and the field.
struct BadCase {
  const char* name;
  std::string scene;
  std::vector<std::string> expect;  // substrings of one error line
};

// Builds objects n0, n1 and so on, each inside the last. Every level opens two brackets and the
// file two more, so 100 levels make 202: below the limit of 256 brackets, which lets the limit of
// 64 object levels answer instead. The object it names, n64, is the 65th.
std::string Nested(int levels) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) s += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s + "]}";
}

TEST_F(LoaderTest, BadFilesNameFileObjectAndField) {
  // The two prefabs include each other in different ways, Loop1 through a child and Loop2 through
  // its own "prefab" key, so the check has to follow both.
  Prefab("Loop1", R"({"name": "Loop1", "children": [{"prefab": "Loop2"}]})");
  Prefab("Loop2", R"({"name": "Loop2", "prefab": "Loop1"})");
  Prefab("BadField", R"({"name": "BadField", "components": [{"type": "Probe", "bogus": 1}]})");
  Prefab("BadJson", R"({"name": "BadJson", )");
  // Cases put one component between door and end, which closes the component list, Door, Level and
  // the file. The object is then known as 'Level/Door' in the messages.
  const std::string door = R"({"objects": [{"name": "Level", "children": [{"name": "Door", "components": [)";
  const std::string end = "]}]}]}";
  std::vector<BadCase> cases = {
      {"broken JSON", R"({"objects": [{"name": "A",}]})", {"scenes/bad.json: broken JSON", "line 1"}},
      {"not a scene", R"([1, 2])", {"scenes/bad.json: expected a scene"}},
      {"unknown type", door + R"({"type": "Dor"})" + end,
       {"scenes/bad.json: object 'Level/Door': component Dor: unknown component type 'Dor'"}},
      {"unknown field", door + R"({"type": "Probe", "sped": 2})" + end,
       {"scenes/bad.json: object 'Level/Door': component Probe: field 'sped': unknown field"}},
      {"unknown object field", R"({"objects": [{"name": "A", "positon": [1, 2]}]})",
       {"scenes/bad.json: object 'A': field 'positon': unknown field"}},
      {"wrong type", door + R"({"type": "Probe", "speed": "fast"})" + end,
       {"scenes/bad.json: object 'Level/Door': component Probe: field 'speed': expected a number, got \"fast\""}},
      {"integer expected", door + R"({"type": "Probe", "count": 1.5})" + end,
       {"object 'Level/Door': component Probe: field 'count': expected an integer, got 1.5"}},
      {"out of range", door + R"({"type": "Probe", "speed": 1e300})" + end, {"field 'speed': number out of range"}},
      {"bad colour", door + R"({"type": "Probe", "tint": "#12345"})" + end, {"field 'tint': expected a colour"}},
      {"bad list item", door + R"({"type": "Probe", "points": [[0, 0], [1]]})" + end, {"field 'points[1]': expected [x, y]"}},
      {"record field", door + R"({"type": "Probe", "steps": [{"tt": 1}]})" + end, {"field 'steps[0].tt': unknown field"}},
      {"dangling reference", door + R"({"type": "Probe", "target": "@Nobody"})" + end,
       {"scenes/bad.json: object 'Level/Door': component Probe: field 'target': no object 'Nobody'"}},
      {"dangling in a list", door + R"({"type": "Probe", "list": [null, "@Level/Gone"]})" + end,
       {"object 'Level/Door': component Probe: field 'list[1]': no object 'Level/Gone'"}},
      {"reference of the wrong type", door + R"({"type": "Probe", "other": "@Level"})" + end,
       {"field 'other': object 'Level' has no component"}},
      {"not a reference", door + R"({"type": "Probe", "target": "Key"})" + end, {"field 'target': expected a reference"}},
      {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", {"object 'A': field 'layer': expected a layer"}},
      {"missing prefab", R"({"objects": [{"name": "Level", "children": [{"name": "Box", "prefab": "Crate"}]}]})",
       {"scenes/bad.json: object 'Level/Box': field 'prefab': prefab 'Crate' not found (prefabs/Crate.json)"}},
      {"bad prefab name", R"({"objects": [{"prefab": "../../etc/passwd"}]})", {"field 'prefab': bad prefab name"}},
      {"recursive prefab", R"({"objects": [{"prefab": "Loop1"}]})",
       {"prefabs/Loop2.json: object 'Loop1/Loop2': field 'prefab': prefab 'Loop1' includes itself (Loop1 -> Loop2 -> Loop1)"}},
      {"unknown field in a prefab", R"({"objects": [{"name": "Level", "children": [{"prefab": "BadField"}]}]})",
       {"prefabs/BadField.json: object 'Level/BadField': component Probe: field 'bogus': unknown field"}},
      {"broken prefab", R"({"objects": [{"prefab": "BadJson"}]})",
       {"scenes/bad.json: object 'BadJson': field 'prefab': prefab 'BadJson' cannot be used: prefabs/BadJson.json: broken JSON"}},
      {"deep nesting", Nested(100), {"scenes/bad.json: object 'n0/n1/", "/n64': nesting deeper than 64 levels"}},
      {"deep brackets", std::string(100000, '[') + std::string(100000, ']'),
       {"scenes/bad.json: nesting deeper than 256 brackets"}},
      {"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
       {"object 'B': field 'id': id 'x' is used twice"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file, so the expected messages can all name scenes/bad.json.
    SceneFile("scenes/bad.json", c.scene);
    // A new scene per case, so objects left by one failure cannot hide in the count of the next.
    Scene scene(engine_, "bad", -1);
    std::vector<std::string> errors;
    g_awakes = 0;
    EXPECT_FALSE(LoadSceneFile(scene, "scenes/bad.json", errors));
    std::string all = Joined(errors);
    // Some files give more than one error. It is enough that one line holds all the wanted parts;
    // parts spread over several lines do not count.
    bool found = false;
    for (auto& e : errors) {
      bool all_in = true;
      for (auto& want : c.expect) all_in = all_in && e.find(want) != std::string::npos;
      found = found || all_in;
    }
    EXPECT_TRUE(found) << all;
    // Many cases fail only after valid objects such as Level and Door were read, so refusing a
    // file includes removing what was already built.
    EXPECT_TRUE(scene.objects().empty()) << "a failed load leaves nothing behind";
    EXPECT_EQ(g_awakes, 0) << "nothing of a failed load wakes up";
  }
}

// Bytes that are not UTF-8 in a file, and long names of multi-byte characters, still give
// messages that are valid UTF-8 text (the log and the simulator's report need that).
TEST_F(LoaderTest, MessagesAreUtf8WhateverTheFileHolds) {
  // The closing brackets are collected separately while the nesting grows, then added once behind
  // the innermost object.
  std::string deep = R"({"objects": [)", close;
  // 40 levels stay under the limit of 64, so the misspelt key is what gets reported. Each name is
  // 6 bytes, so the 41 names and their slashes make a path of 286 bytes, which the message
  // shortens with "/.../".
  for (int i = 0; i < 40; ++i) {
    deep += R"({"name": "Ääé", "children": [)";
    close += "]}";
  }
  deep += R"({"name": "Ääé", "positon": 1})" + close + "]}";
  // 120 bytes in characters of two bytes each. A cut at an odd byte would leave half an "é", which
  // the IsUtf8 check below would catch.
  std::string longValue;
  for (int i = 0; i < 60; ++i) longValue += "é";
  struct Case {
    const char* name;
    std::string scene;
    std::vector<std::string> expect;
  };
  // The first two files hold real stray bytes, and the messages must show them as readable text: a
  // backslash, x and two hex digits.
  std::vector<Case> cases = {
      {"a name with a Latin-1 byte", "{\"objects\": [{\"name\": \"Caf\xE9\"}]}",
       {"scenes/bad.json: broken JSON", "\\xE9"}},
      {"a cut-off character in a value", "{\"objects\": [{\"name\": \"A\", \"tag\": \"\xC3\"}]}", {"broken JSON", "\\xC3"}},
      {"a long path of two-byte names", deep, {"object 'Ääé/Ääé", "/.../", "Ääé': field 'positon': unknown field"}},
      {"a long value of two-byte characters",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": ")" + longValue + R"("}]}]})",
       {"field 'speed': expected a number, got \"éé", "é..."}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFile("scenes/bad.json", c.scene);
    Scene scene(engine_, "bad", -1);
    std::vector<std::string> errors;
    EXPECT_FALSE(LoadSceneFile(scene, "scenes/bad.json", errors));
    ASSERT_FALSE(errors.empty());
    for (auto& e : errors) EXPECT_TRUE(IsUtf8(e)) << e;
    // Searched in all messages together, so unlike in the test of bad files the parts may come
    // from different lines.
    for (auto& want : c.expect) EXPECT_THAT(Joined(errors), HasSubstr(want));
  }
}

TEST_F(LoaderTest, OversizedAndMissingFiles) {
  Scene scene(engine_, "bad", -1);
  std::vector<std::string> errors;
  EXPECT_FALSE(LoadSceneFile(scene, "scenes/none.json", errors));
  EXPECT_THAT(Joined(errors), HasSubstr("scenes/none.json: cannot read the file"));
  // Cleared between loads so that an earlier message cannot satisfy a later check.
  errors.clear();
  // 17u << 20 is 17,825,792 bytes, just over the limit of 16 MiB (16,777,216). Apart from its size
  // the file is a valid, empty scene.
  SceneFile("scenes/huge.json", R"({"objects": [], "comment": ")" + std::string(17u << 20, 'x') + "\"}");
  EXPECT_FALSE(LoadSceneFile(scene, "scenes/huge.json", errors));
  EXPECT_THAT(Joined(errors), HasSubstr("scenes/huge.json: file is larger than 16 MiB"));
  errors.clear();
  // Text from memory has the same limit. Spaces alone are not valid JSON either, so getting the
  // size message shows that the size is checked before parsing.
  EXPECT_FALSE(LoadSceneText(scene, "mem.json", std::string(17u << 20, ' '), errors));
  EXPECT_THAT(Joined(errors), HasSubstr("larger than 16 MiB"));
}

TEST_F(LoaderTest, ValidatorCollectsEveryErrorAndWakesNothing) {
  SceneFile("scenes/Three.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "speed": "x", "target": "@Missing"}]},
    {"name": "B", "components": [{"type": "Nope"}], "rotaton": 4},
    {"name": "C", "components": [{"type": "Probe", "count": 4}]}
  ]})");
  std::vector<std::string> errors;
  EXPECT_FALSE(ValidateSceneFile("scenes/Three.json", errors));
  // Two errors from A and two from B; C is fine. Checking goes on after a bad field in the same
  // component, and dangling references are reported even when other errors were found first.
  EXPECT_EQ(errors.size(), 4u) << Joined(errors);
  EXPECT_THAT(Joined(errors), HasSubstr("object 'A': component Probe: field 'speed'"));
  EXPECT_THAT(Joined(errors), HasSubstr("object 'A': component Probe: field 'target': no object 'Missing'"));
  EXPECT_THAT(Joined(errors), HasSubstr("object 'B': component Nope: unknown component type"));
  EXPECT_THAT(Joined(errors), HasSubstr("object 'B': field 'rotaton': unknown field"));

  SceneFile("scenes/Good.json", kGoodScene);
  errors.clear();
  EXPECT_TRUE(ValidateSceneFile("scenes/Good.json", errors)) << Joined(errors);
  // Still zero after the file that passed, so a successful validation does not wake its objects
  // either.
  EXPECT_EQ(g_awakes, 0);
  // Validating must leave the fixture's engine as the current one, or later code that asks for it
  // would get another.
  EXPECT_EQ(&Engine::Current(), &engine_);
}

TEST_F(LoaderTest, SceneManagerLoadsFilesFromTheBuildList) {
  SceneFile("build.json", R"({"scenes": [{"name": "Good", "path": "scenes/Good.json"},
                                         {"name": "Bad", "path": "scenes/Bad.json"}]})");
  SceneFile("scenes/Good.json", kGoodScene);
  SceneFile("scenes/Bad.json", R"({"objects": [{"name": "Level", "children": [{"name": "Door",
      "components": [{"type": "Probe", "target": "@Nowhere"}, {"type": "Probe", "speed": "fast"}]}]}]})");
  // Installed before the build list is read and any scene is asked for, so that the manager can
  // open the listed files.
  InstallSceneLoader(engine_);
  ASSERT_TRUE(LoadBuildList(engine_));
  ASSERT_EQ(engine_.scenes().buildList().size(), 2u);

  ASSERT_TRUE(engine_.scenes().LoadScene("Good"));
  EXPECT_EQ(engine_.scenes().lastError(), "");
  Scene* good = engine_.scenes().activeScene();
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(Get(*good, "Level/Door")->GetComponent<Probe>()->sawTarget, "Level/Key");
  // Remembered here because the good scene has already woken its Probes; the failed load must add
  // nothing to it.
  int awakes = g_awakes;

  engine_.scenes().LoadScene("Bad");
  // The text stops before the field name because Bad.json has two errors, and the test does not
  // fix which one comes first. The other is only counted in "(and 1 more errors)".
  EXPECT_THAT(engine_.scenes().lastError(),
              HasSubstr("scenes/Bad.json: object 'Level/Door': component Probe: field "));
  EXPECT_THAT(engine_.scenes().lastError(), HasSubstr("(and 1 more errors)"));
  // A failed load still switches scenes: the active one is the bad scene, with nothing in it.
  Scene* bad = engine_.scenes().activeScene();
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(bad->objects().empty());
  EXPECT_EQ(g_awakes, awakes);
  // The game goes on.
  engine_.Frame(0.02f);
  ASSERT_TRUE(engine_.scenes().LoadScene("Good"));
  EXPECT_NE(Get(*engine_.scenes().activeScene(), "Level/Door"), nullptr);
}

TEST_F(LoaderTest, BadBuildListsKeepTheOldList) {
  // The list that must survive. Its file does not exist, which does not matter because it is never
  // loaded.
  engine_.scenes().SetBuildList({{"Keep", "scenes/Keep.json"}});
  // In turn: an entry without a path, a name used twice, no "scenes" key, and JSON that breaks
  // off.
  for (const char* text : {R"({"scenes": [{"name": "A"}]})", R"({"scenes": [{"name": "A", "path": "a"}, {"name": "A", "path": "b"}]})",
                           R"({"levels": []})", "{"}) {
    SCOPED_TRACE(text);
    SceneFile("build.json", text);
    Log::Clear();
    EXPECT_FALSE(LoadBuildList(engine_));
    EXPECT_TRUE(Log::Contains("build.json"));
    // ASSERT rather than EXPECT, because the next line indexes the list.
    ASSERT_EQ(engine_.scenes().buildList().size(), 1u);
    EXPECT_EQ(engine_.scenes().buildList()[0].name, "Keep");
  }
}

// Random damage to a good file: the loader must answer, never crash, and leave nothing
// behind when it refuses.
TEST_F(LoaderTest, MutatedFilesNeverCrash) {
  // A fixed seed, so a failure can be brought back by running the test again.
  std::mt19937 rng(20240611);
  const std::string base = kGoodScene;
  // Characters that carry meaning in JSON, which hit the structure of the file far more often than
  // random bytes would.
  const char* interesting = "{}[]\",:@#/0123456789.-eE \\tnul";
  auto start = std::chrono::steady_clock::now();
  int loaded = 0, refused = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string s = base;
    int edits = 1 + static_cast<int>(rng() % 4);
    // Between one and four edits. Cutting or erasing can leave nothing, and the remainder by
    // s.size() below would then divide by zero, so the loop stops at an empty string.
    for (int e = 0; e < edits && !s.empty(); ++e) {
      size_t at = rng() % s.size();
      switch (rng() % 5) {
        // Any byte value, so the loader also meets zero bytes and text that is not UTF-8.
        case 0: s[at] = static_cast<char>(rng() % 256); break;
        case 1: s[at] = interesting[rng() % std::strlen(interesting)]; break;
        case 2: s.resize(at); break;
        // Up to 16 characters; erase stops at the end of the string by itself.
        case 3: s.erase(at, 1 + rng() % 16); break;
        // substr makes a copy first, so inserting a piece of the string into itself is well
        // defined. Repeated pieces give duplicate keys and doubled brackets.
        case 4: s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 32)); break;
      }
    }
    Scene scene(engine_, "m", -1);
    std::vector<std::string> errors;
    if (LoadSceneText(scene, "scenes/m.json", s, errors)) {
      ++loaded;
      EXPECT_TRUE(errors.empty());
      for (Object* o : scene.RootObjects()) engine_.DestroyNow(o);
    } else {
      ++refused;
      ASSERT_FALSE(errors.empty());
      // rfind with position 0 tries only the start of the string, so this asks whether the message
      // begins with the file's name.
      EXPECT_EQ(errors[0].rfind("scenes/m.json", 0), 0u) << errors[0];
      EXPECT_TRUE(scene.objects().empty());
    }
    // Checked after every file, so a slow build tries fewer than 4000 of them and still passes.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(8)) break;  // keep the suite quick
  }
  // Both outcomes must occur. If every file loaded or every file was refused, the edits would be
  // exercising only one of the two branches above.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
