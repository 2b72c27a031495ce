#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TiledMap.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"

namespace levels {
namespace {

using json = nlohmann::json;

// A map with one unit = 10 pixels, its top-left corner at world (-5, 10).
json Map(json layers, json props = json::array()) {
  json p = json::array({{{"name", "originX"}, {"type", "float"}, {"value", -5}},
                        {{"name", "originY"}, {"type", "float"}, {"value", 10}}});
  for (auto& x : props) p.push_back(x);
  return {{"type", "map"}, {"orientation", "orthogonal"}, {"tilewidth", 10}, {"tileheight", 10},
          {"properties", p}, {"layers", layers}};
}
json Layer(const std::string& name, json objects, const std::string& parent = "") {
  json l = {{"type", "objectgroup"}, {"name", name}, {"objects", objects}};
  if (!parent.empty()) l["properties"] = json::array({{{"name", "parent"}, {"type", "string"}, {"value", parent}}});
  return l;
}
json Point(int id, const std::string& cls, double x, double y, json props = json::array(), const std::string& name = "") {
  return {{"id", id}, {"name", name}, {"type", cls}, {"x", x}, {"y", y}, {"point", true}, {"properties", props}};
}
json Rect(int id, const std::string& cls, double x, double y, double w, double h, const std::string& name = "") {
  return {{"id", id}, {"name", name}, {"type", cls}, {"x", x}, {"y", y}, {"width", w}, {"height", h}};
}
json Prop(const std::string& name, const std::string& type, json value) {
  return {{"name", name}, {"type", type}, {"value", value}};
}

// Prefabs as the converter sees them: "cam" carries NumericBoundaries, "managers" a SetupLevel.
const json kCam = json::parse(R"({"components": [{"type": "NumericBoundaries"}]})");
const json kManagers = json::parse(R"({"components": [{"type": "SetupLevel"}]})");
const PrefabSource kPrefabs = [](const std::string& n) -> const json* {
  return n == "cam" ? &kCam : n == "managers" ? &kManagers : nullptr;
};

bool Convert(const json& map, json& scene, std::vector<std::string>& errors) {
  return ConvertMap("levels/T.tmj", map.dump(), scene, errors, kPrefabs);
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += x + "\n";
  return s;
}

TEST(TiledMap, ObjectsPropertiesParentsAndMapValues) {
  json map = Map(
      json::array({Layer("Setup", json::array({
                                      Point(1, "cam", 50, 20, json::array({Prop("z", "float", -10)})),
                                      Point(2, "managers", 0, 0),
                                      Point(3, "", 100, 50, json::array({Prop("comment", "string", "a mark")}), "Mark"),
                                  })),
                   Layer("Coins", json::array({
                                      Point(4, "level/CoinGroup", 100, 80, json::array(), "Group"),
                                      Point(5, "level/Coin", 120, 80,
                                            json::array({Prop("parent", "object", 4),
                                                         Prop("CoinPickup.numberOfCoins", "int", 5),
                                                         Prop("CoinPickup.child", "object", 3),
                                                         Prop("SpriteRenderer", "class",
                                                              json{{"size", "[1.5, 2]"}, {"color", "#80ff0000"}})}),
                                            "Rich"),
                                  }),
                         "Coins")}),
      json::array({Prop("left", "float", -4), Prop("right", "float", 40), Prop("type", "int", 2)}));
  json scene;
  std::vector<std::string> errors;
  ASSERT_TRUE(Convert(map, scene, errors)) << Joined(errors);
  const json& objs = scene["objects"];
  ASSERT_EQ(objs.size(), 4u);  // cam, managers, Mark, the Coins group

  // Map pixels to world units: x = -5 + px / 10, y = 10 - py / 10; z from the property.
  EXPECT_EQ(objs[0]["position"], json::array({0.0, 8.0, -10}));
  // The bounds go to the prefab with NumericBoundaries only, the type to the one with SetupLevel.
  EXPECT_EQ(objs[0]["components"], json::parse(R"([{"type": "NumericBoundaries", "left": -4.0, "right": 40.0}])"));
  EXPECT_EQ(objs[1]["components"], json::parse(R"([{"type": "SetupLevel", "levelType": 2}])"));
  // A plain object keeps its name and comment, and gets an id because another refers to it.
  EXPECT_EQ(objs[2]["name"], "Mark");
  EXPECT_EQ(objs[2]["comment"], "a mark");
  EXPECT_EQ(objs[2]["id"], "map3");
  EXPECT_FALSE(objs[2].contains("prefab"));

  // The layer's parent object holds the group, which holds its child at a local position.
  EXPECT_EQ(objs[3]["name"], "Coins");
  ASSERT_EQ(objs[3]["children"].size(), 1u);
  const json& group = objs[3]["children"][0];
  EXPECT_EQ(group["prefab"], "level/CoinGroup");
  ASSERT_EQ(group["children"].size(), 1u);
  const json& coin = group["children"][0];
  EXPECT_EQ(coin["position"], json::array({2.0, 0.0}));
  json components = coin["components"];
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0], json::parse(R"({"type": "CoinPickup", "numberOfCoins": 5, "child": "@map3"})"));
  // A class property: JSON texts read as JSON, Tiled's #AARRGGBB becomes #RRGGBBAA.
  EXPECT_EQ(components[1], json::parse(R"({"type": "SpriteRenderer", "size": [1.5, 2], "color": "#ff000080"})"));
}

TEST(TiledMap, GroundRectanglesAreDressedAndOutlinedPerRun) {
  // Two touching rectangles (x 0..6 top 2, x 6..9 top 1) and one apart (x 12..15), all to y -1.
  json map = Map(json::array({Layer("Terrain",
                                    json::array({Rect(1, "Ground", 50, 80, 60, 30, "A"), Rect(2, "Ground", 110, 90, 30, 20, "B"),
                                                 Rect(3, "Ground", 170, 90, 30, 20, "C"),
                                                 Rect(4, "Ledge", 50, 40, 35, 6, "Slab")}),
                                    "Terrain")}));
  json scene;
  std::vector<std::string> errors;
  ASSERT_TRUE(Convert(map, scene, errors)) << Joined(errors);
  const json& t = scene["objects"][0]["children"];
  ASSERT_EQ(t.size(), 6u);  // A, B, C, two outlines, the ledge
  EXPECT_EQ(t[0]["tag"], "Ground");
  EXPECT_EQ(t[0]["layer"], 12);
  EXPECT_EQ(t[0]["components"][0]["points"], json::parse("[[0,-1],[6,-1],[6,2],[0,2]]"));
  // 6 x 3 units: two dirt tiles in one row, and two grass pieces along the top.
  int fill = 0, grass = 0;
  for (auto& c : t[0]["children"]) (c["prefab"] == "art/GroundFill" ? fill : grass)++;
  EXPECT_EQ(fill, 2);
  EXPECT_EQ(grass, 2);
  // A and B make one run: one outline of six corners (the step down included); C its own.
  EXPECT_EQ(t[3]["name"], "GroundOutline0");
  EXPECT_EQ(t[3]["components"][0]["points"], json::parse("[[0,2],[6,2],[6,1],[9,1],[9,-1],[0,-1]]"));
  EXPECT_EQ(t[4]["components"][0]["points"], json::parse("[[12,1],[15,1],[15,-1],[12,-1]]"));
  // The ledge: placed at the middle of its top edge, the collider hangs below it.
  EXPECT_EQ(t[5]["position"], json::array({1.75, 6.0}));
  EXPECT_EQ(t[5]["components"][0]["points"][0], json::array({-1.75, -0.6}));
}

TEST(TiledMap, TileObjectsTakeTheirTilesClassAndScale) {
  json map = Map(json::array({Layer("Deco", json::array({
                                                {{"id", 1}, {"name", ""}, {"type", ""}, {"gid", 1u | 0x80000000u},
                                                 {"x", 50}, {"y", 100}, {"width", 40}, {"height", 10}},
                                                {{"id", 2}, {"name", "Plain"}, {"type", "art/Rock"}, {"gid", 1},
                                                 {"x", 50}, {"y", 100}, {"width", 20}, {"height", 10}},
                                            }))}));
  map["tilesets"] = json::parse(
      R"([{"firstgid": 1, "tiles": [{"id": 0, "type": "art/Bush", "imagewidth": 20, "imageheight": 10}]}])");
  json scene;
  std::vector<std::string> errors;
  ASSERT_TRUE(Convert(map, scene, errors)) << Joined(errors);
  const json& objs = scene["objects"];
  // The tile's class is the prefab; twice the tile's width, flipped: scale [-2, 1].
  EXPECT_EQ(objs[0]["prefab"], "art/Bush");
  EXPECT_EQ(objs[0]["scale"], json::array({-2.0, 1.0}));
  EXPECT_EQ(objs[0]["position"], json::array({0.0, 0.0}));
  // The object's own class wins over the tile's; the tile's size is scale 1.
  EXPECT_EQ(objs[1]["prefab"], "art/Rock");
  EXPECT_FALSE(objs[1].contains("scale"));
}

struct BadMap {
  const char* what;
  json map;
  const char* message;
};

TEST(TiledMap, ProblemsNameTheMapTheObjectAndTheProperty) {
  json big = Map(json::array({Layer("T", json::array({Rect(1, "Ground", 0, 0, 100000, 100000, "Huge")}))}));
  json loop = Map(json::array({Layer("L", json::array({Point(1, "a", 0, 0, json::array({Prop("parent", "object", 2)})),
                                                       Point(2, "b", 0, 0, json::array({Prop("parent", "object", 1)}))}))}));
  const BadMap cases[] = {
      {"unknown map property", Map(json::array(), json::array({Prop("lefft", "float", 1)})),
       "levels/T.tmj: map property 'lefft': unknown map property"},
      {"bounds crossed", Map(json::array(), json::array({Prop("left", "float", 5), Prop("right", "float", 1)})),
       "map property 'right': the right bound must be right of the left one"},
      {"a prefab drawn as a rectangle", Map(json::array({Layer("L", json::array({Rect(7, "level/Coin", 0, 0, 10, 10)}))})),
       "levels/T.tmj: object 'level/Coin' (id 7): a rectangle or polygon is ground"},
      {"broken JSON value",
       Map(json::array({Layer("L", json::array({Point(3, "p", 0, 0, json::array({Prop("A.b", "string", "[1, ")}), "N")}))})),
       "levels/T.tmj: object 'N' (id 3): property 'A.b': a value starting with [ or { is JSON"},
      {"plain name that is no field",
       Map(json::array({Layer("L", json::array({Point(3, "p", 0, 0, json::array({Prop("speed", "int", 1)}), "N")}))})),
       "object 'N' (id 3): property 'speed': unknown property"},
      {"parent that is not there",
       Map(json::array({Layer("L", json::array({Point(3, "p", 0, 0, json::array({Prop("parent", "object", 99)}), "N")}))})),
       "object 'N' (id 3): property 'parent': no object with id 99"},
      {"parents in a loop", loop, "property 'parent': the chain of parents loops"},
      {"a bad colour",
       Map(json::array({Layer("L", json::array({Point(3, "p", 0, 0, json::array({Prop("A.c", "color", "red")}), "N")}))})),
       "property 'A.c': expected a colour"},
      {"ground too large to tile", big, "object 'Huge' (id 1): needs more than 4096 dirt tiles"},
      {"grass on a prefab",
       Map(json::array({Layer("L", json::array({Point(3, "p", 0, 0, json::array({Prop("grass", "bool", false)}), "N")}))})),
       "property 'grass': only Ground objects have grass"},
  };
  for (const BadMap& c : cases) {
    json scene;
    std::vector<std::string> errors;
    EXPECT_FALSE(Convert(c.map, scene, errors)) << c.what;
    EXPECT_NE(Joined(errors).find(c.message), std::string::npos) << c.what << ": got\n" << Joined(errors);
  }
  json scene;
  std::vector<std::string> errors;
  EXPECT_FALSE(ConvertMap("levels/T.tmj", "{\"type\": \"map\", ", scene, errors, kPrefabs));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "levels/T.tmj: broken JSON (not a Tiled map saved as .tmj)");
}

// The game's path: a map named in a build list loads through the scene loader, and the
// loader's own errors then name the map.
TEST(TiledMap, TheSceneLoaderLoadsMaps) {
  std::string dir = testing::TempDir();
  std::string good = dir + "/good.tmj", bad = dir + "/bad.tmj";
  std::ofstream(good) << Map(json::array({Layer("L", json::array({Point(1, "", 10, 20, json::array(), "Thing")}))})).dump();
  std::ofstream(bad) << Map(json::array(
                            {Layer("L", json::array({Point(1, "", 0, 0, json::array({Prop("Nope.x", "int", 1)}), "Odd")}))}))
                            .dump();
  engine::Engine e;
  engine::Scene scene(e, "T", -1);
  std::vector<std::string> errors;
  ASSERT_TRUE(engine::LoadSceneFile(scene, good, errors)) << Joined(errors);
  engine::Object* o = scene.Find("Thing");
  ASSERT_NE(o, nullptr);
  EXPECT_FLOAT_EQ(o->transform().position().x, -4.f);
  EXPECT_FLOAT_EQ(o->transform().position().y, 8.f);

  errors.clear();
  EXPECT_FALSE(engine::ValidateSceneFile(bad, errors));
  EXPECT_NE(Joined(errors).find(bad + ": object 'Odd': component Nope: unknown component type 'Nope'"), std::string::npos)
      << Joined(errors);
}

}  // namespace
}  // namespace levels
