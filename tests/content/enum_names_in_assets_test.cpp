// The shipped scene and prefab files (and the generators that write them) give every
// enumeration field by name, never by its number: the names come from the components' own
// field lists, so a generator that falls behind the code fails here.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// field name ("pools[].name" inside a record list) -> allowed names
using EnumFields = std::map<std::string, std::string>;

// Notes the enumeration fields a component's Visit lists, records included.
class EnumCollector final : public FieldVisitor {
 public:
  EnumCollector(EnumFields& out, std::string prefix) : out_(out), prefix_(std::move(prefix)) {}
  void EnumField(const char* n, int&, EnumNames names) override { out_[prefix_ + n] = EnumNameList(names); }
  void RecordList(const char* n, std::function<void(size_t)> resize, std::function<size_t()> size,
                  std::function<void(size_t, FieldVisitor&)> visitItem) override {
    resize(1);
    if (size() < 1) return;
    EnumCollector sub(out_, prefix_ + n + "[].");
    visitItem(0, sub);
  }
  void Field(const char*, bool&) override {}
  void Field(const char*, int&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, double&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, Vec2&) override {}
  void Field(const char*, Vec3&) override {}
  void Field(const char*, Color&) override {}
  void Field(const char*, std::vector<int>&) override {}
  void Field(const char*, std::vector<float>&) override {}
  void Field(const char*, std::vector<std::string>&) override {}
  void Field(const char*, std::vector<Vec2>&) override {}
  void Field(const char*, std::vector<Vec3>&) override {}
  void Reference(const char*, const char*, std::function<bool(Object*)>, std::function<Object*()>) override {}
  void ReferenceList(const char*, const char*, std::function<void(size_t)>, std::function<bool(size_t, Object*)>,
                     std::function<size_t()>, std::function<Object*(size_t)>) override {}

 private:
  EnumFields& out_;
  std::string prefix_;
};

std::map<std::string, EnumFields> EnumFieldsOfEveryComponent() {
  std::map<std::string, EnumFields> all;
  // Each on an inactive object, so that none wakes up.
  Engine engine;
  Scene scene(engine, "fields", -1);
  Object* holder = scene.CreateObject("holder");
  holder->SetActive(false);
  for (const std::string& type : ComponentRegistry::Names()) {
    Component* c = holder->AddComponent(ComponentRegistry::Create(type));
    EnumFields fields;
    EnumCollector collector(fields, "");
    c->Visit(collector);
    if (!fields.empty()) all[type] = fields;
  }
  return all;
}

// `field` of `obj` ("a[].b" goes into each record of list a) when it is written as a number.
void NumbersIn(const json& obj, const std::string& field, const std::string& where, std::vector<std::string>& found) {
  size_t list = field.find("[].");
  if (list == std::string::npos) {
    if (auto v = obj.find(field); v != obj.end() && v->is_number()) found.push_back(where + field + " = " + v->dump());
    return;
  }
  auto items = obj.find(field.substr(0, list));
  if (items == obj.end() || !items->is_array()) return;
  for (const json& item : *items)
    if (item.is_object()) NumbersIn(item, field.substr(list + 3), where + field.substr(0, list + 3), found);
}

// Every component written with a number for an enumeration field, as "file: Type.field = 2".
void FindNumbers(const json& j, const std::string& file, const std::map<std::string, EnumFields>& enums,
                 std::vector<std::string>& found) {
  if (j.is_array()) {
    for (const json& x : j) FindNumbers(x, file, enums, found);
    return;
  }
  if (!j.is_object()) return;
  if (auto t = j.find("type"); t != j.end() && t->is_string()) {
    if (auto e = enums.find(t->get<std::string>()); e != enums.end())
      for (const auto& [field, names] : e->second) NumbersIn(j, field, file + ": " + e->first + ".", found);
  }
  for (auto it = j.begin(); it != j.end(); ++it) FindNumbers(it.value(), file, enums, found);
}

TEST(EnumNamesInAssets, FieldsOfTheGameAreKnown) {
  auto enums = EnumFieldsOfEveryComponent();
  // A few that the files use, so the collector is known to see them.
  EXPECT_EQ(enums["Rigidbody2D"]["bodyType"], "Dynamic, Kinematic, Static");
  EXPECT_EQ(enums["SetupLevel"]["levelType"], "CoinLevel, RescueLevel, BossLevel");
  EXPECT_EQ(enums["PlayerController"]["typePlayer"], "Red, Blue, Other");
  EXPECT_EQ(enums["PoolingManager"]["poolTemplates[].name"].substr(0, 17), "None, EffPickCoin");
  EXPECT_EQ(enums["UiClipPlayer"]["clips[].tracks[].property"], "AnchoredPosition, Scale, Alpha");
}

TEST(EnumNamesInAssets, ShippedScenesAndPrefabsWriteEnumerationsByName) {
  auto enums = EnumFieldsOfEveryComponent();
  std::vector<std::string> found;
  int files = 0;
  namespace fs = std::filesystem;
  for (const char* dir : {"scenes", "prefabs"}) {
    for (auto& entry : fs::recursive_directory_iterator(AssetPath(dir))) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      json j = json::parse(in, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << entry.path();
      FindNumbers(j, fs::relative(entry.path(), AssetPath("")).string(), enums, found);
      ++files;
    }
  }
  EXPECT_GT(files, 10);
  EXPECT_THAT(found, ::testing::IsEmpty());
}

}  // namespace
