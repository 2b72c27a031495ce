// Levels drawn in Tiled: a map file (.tmj, Tiled's JSON map format) turned into the scene
// document the loader builds (docs/scene-format.md). The conventions a map follows are in
// docs/levels.md; in short:
//
//   map properties  originX, originY   world point of the map's top-left corner (units)
//                   left, right, bottom, top   the level's bounds: the NumericBoundaries of
//                                      every object whose prefab has one (the camera)
//                   type, theme        SetupLevel.levelType / SetupLevel.typeMap of the object
//                                      whose prefab has a SetupLevel (the level's managers)
//                   comment            the scene's comment
//   one tile of the map is one world unit; y points up in the world, down in the map.
//   object layers   in order, objects in layer order; a layer's "parent" property puts its
//                   objects under a new object of that name, else they are top-level.
//   point and tile objects   class (Tiled 1.8: "Type") = prefab ("level/Coin"), none = a
//                   plain object; name = object name; rotation; tile objects also scale
//                   (their size against the tile's) and flip.
//   rectangles and polygons of class Ground   ground (collider, dirt, grass, outline);
//                   rectangles of class Ledge  a floating stone slab (top edge, width).
//   properties      "Component.field": value   a field of a component (added, or merged
//                                      into the prefab's component of that type);
//                   "Component" of a class type of the same name (the project's property
//                                      types): every field set in it;
//                   tag, layer, active, scale, z, comment, parent (an object: this one goes
//                                      under it), and for Ground: grass.
//   values          bool, int, float as they are; color #AARRGGBB; object -> a reference to
//                   that object; a string starting with [ or { is JSON ("[1.5, 2]" for a Vec2,
//                   "[\"@A\", \"@B\"]" for a list); any other string as it stands ("@Name").
//
// Every problem is one line naming the map, the object (name and id) and the property:
//   levels/Level1.tmj: object 'Coin3' (id 41): property 'CoinPickup.numberOfCoins': expected ...
// Conversion never throws; limits below are refused with a message.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levels {

/// Objects a map may hold (every layer together).
constexpr size_t kMaxMapObjects = 20000;
/// Points of one polygon.
constexpr size_t kMaxPolygonPoints = 512;
/// Dirt tiles one ground rectangle may need (its width x height in 3-unit tiles).
constexpr size_t kMaxGroundTiles = 4096;
/// Deepest chain of "parent" properties (and of nested group layers).
constexpr int kMaxParentDepth = 32;
/// Decimals kept for positions, points and scales (map pixels make 1/32 steps).
constexpr int kDecimals = 4;

/// Reads a prefab file's document ("level/Coin" -> prefabs/level/Coin.json); null when absent.
/// The converter asks it which prefabs carry a component (for the map's bounds, type, theme).
using PrefabSource = std::function<const nlohmann::json*(const std::string& name)>;

/// Converts the text of a map. `label` names the map in messages. False with every problem
/// in `errors` (up to engine::kMaxLoadErrors); `scene` is then unspecified.
bool ConvertMap(const std::string& label, const std::string& text, nlohmann::json& scene,
                std::vector<std::string>& errors, const PrefabSource& prefabs);

/// ConvertMap with prefabs read from the assets folder.
bool ConvertMapWithAssets(const std::string& label, const std::string& text, nlohmann::json& scene,
                          std::vector<std::string>& errors);

}  // namespace levels
