/*
 * Turns the text of a Tiled map into the JSON of a scene, and registers itself as the loader of
 * .tmj scenes. Conversion runs in passes: the map's settings, tiles and objects are read into one
 * flat list, each object is built into scene JSON in world coordinates, parents are linked, and
 * the objects are then placed into a tree with local positions. The order matters, because
 * references and ground rectangles collected while building are used while placing. Problems are
 * gathered as messages and most do not stop the work, so one run can report many of them.
 */
#include "TiledMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/data/DataDir.h"
#include "platform/data/SceneLoader.h"

namespace levels {

namespace {

using json = nlohmann::json;

// What a ground rectangle is dressed in: dirt tiles, a grass edge along its top, and one
// dark outline around each run of side-by-side rectangles.
constexpr const char* kGroundFillPrefab = "art/GroundFill";
constexpr const char* kGroundTopPrefab = "art/GroundTop";
constexpr const char* kLedgeLookPrefab = "art/StonePlatform";
// Ground and ledges share this tag and the layer below, so code that looks for either finds both.
constexpr const char* kGroundTag = "Ground";
constexpr int kGroundLayer = 12;
constexpr float kGroundFriction = 0.6f;
// Written without alpha: polygon ground uses it as it stands, while the outlines append "00" to
// get the same colour fully transparent.
constexpr const char* kGroundFill = "#A86B3C";
constexpr const char* kGroundLine = "#4A2A14";
constexpr float kOutlineWidth = 0.12f;
constexpr float kFillTile = 3.0f;    // dirt tiles are 3 x 3 units
constexpr float kGrassStep = 4.0f;   // one grass piece per 4 units of top edge
// The size of the ledge picture at scale 1. BuildLedge divides by it, so a ledge 7 units wide gets
// a horizontal scale of 2.
constexpr float kLedgeArtWidth = 3.5f;
constexpr float kLedgeArtHeight = 0.6f;

// Rounds to a number of decimals so that positions computed along different paths come out as the
// same number. With 3 decimals, 1.0625 becomes 1062.5, then 1062, then 1.062.
double Round(double v, int decimals = kDecimals) {
  double f = std::pow(10.0, decimals);
  double r = std::nearbyint(v * f) / f;  // halves to even, as the maps were first written
  return r == 0 ? 0.0 : r;  // no "-0"
}

std::string Describe(const json& v) {
  // The replace handler matters: without it, dump throws on a string that is not valid UTF-8, and
  // the error message would be lost.
  std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
  if (s.size() > 60) {
    // 57 bytes plus the three dots make 60. The cut moves back while it points at a UTF-8
    // continuation byte, so a character of several bytes is dropped whole instead of being split.
    size_t cut = 57;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    s = s.substr(0, cut) + "...";
  }
  return s;
}

struct Vec {
  double x = 0, y = 0;
};

// One object of the map as it is read.
struct MapObject {
  // Points into the document parsed by Run and is read again while the object is built, so that
  // document must outlive the building pass.
  const json* src = nullptr;
  int id = 0;
  std::string name, cls, layer;
  Vec pos;                     // world position (the point, a rectangle's top-left, a polygon's origin)
  // For tile objects these two hold scale factors instead of sizes, negative when the tile is
  // flipped.
  double width = 0, height = 0;  // world units
  double rotation = 0;         // world degrees, counter-clockwise
  bool point = false, rect = false, polygon = false, tile = false;
  std::vector<Vec> polygonPoints;  // world, relative to pos, unrotated
  json out;                    // the scene object
  // 0 means no parent. When it is set, it wins over the layer's parent below.
  int parentId = 0;            // "parent" property
  std::string parentLayerName; // the layer's parent object, if any
  std::vector<int> children;   // ids, in map order
  bool placed = false;
};

// Holds the state of one conversion. Maps, references and ground rectangles pile up in the members
// and are never cleared, so each map needs a new Converter. It keeps references to the error list
// and the prefab source, which must outlive it.
class Converter {
 public:
  Converter(const std::string& label, std::vector<std::string>& errors, const PrefabSource& prefabs)
      : label_(label), errors_(errors), prefabs_(prefabs) {}

  bool Run(const std::string& text, json& scene);

 private:
  // Every error is counted, but only the first kMaxLoadErrors are stored. Success is judged by
  // count_, not by the length of the list. The text in "where" brings its own separator.
  void Error(const std::string& where, const std::string& what) {
    ++count_;
    if (errors_.size() < engine::kMaxLoadErrors) errors_.push_back(label_ + ": " + where + what);
  }
  // An object without a name is shown by its class, so the message still gives something to look
  // for besides the id.
  std::string At(const MapObject& o, const std::string& property = "") const {
    std::string s = "object '" + (o.name.empty() ? o.cls : o.name) + "' (id " + std::to_string(o.id) + "): ";
    if (!property.empty()) s += "property '" + property + "': ";
    return s;
  }

  bool ReadMap(const json& doc);
  void ReadLayers(const json& layers, const std::string& parent, int depth);
  void ReadObject(const json& o, const std::string& layerName, const std::string& parent);
  std::optional<double> Num(const json& o, const char* key, const std::string& where);

  // Property value (Tiled's typed value) -> scene JSON value; nullopt on an error (reported).
  std::optional<json> Value(const json& p, const MapObject& o, const std::string& name);
  void ApplyProperties(MapObject& o);
  void SetField(json& components, const std::string& type, const std::string& field, json value);

  void BuildPlain(MapObject& o);
  void BuildGround(MapObject& o);
  void BuildLedge(MapObject& o);
  void MapOverrides(MapObject& o);
  bool PrefabHas(const std::string& prefab, const std::string& component, int depth = 0);

  json Outlines();
  json Place(MapObject& o, Vec parentPos, int depth);

  // Tiled measures y downwards in pixels and the world measures it upwards in tiles, hence the
  // minus. With the origin at 0, 0 and tiles of 32, pixel (64, 96) becomes (2, -3).
  Vec World(double px, double py) const { return {originX_ + px / tileW_, originY_ - py / tileH_}; }

  std::string label_;
  std::vector<std::string>& errors_;
  const PrefabSource& prefabs_;
  size_t count_ = 0;

  double originX_ = 0, originY_ = 0, tileW_ = 32, tileH_ = 32;
  std::optional<double> bounds_[4];  // left, right, bottom, top
  // Kept as JSON because the map may give either an integer or a name; the value is passed on
  // unchanged by MapOverrides.
  std::optional<json> type_, theme_;
  std::string comment_;

  std::vector<MapObject> objects_;   // map order
  // Object id to index in objects_. An index stays valid when the vector grows, which a pointer
  // would not.
  std::map<int, size_t> byId_;
  // Tiles of the map's tilesets: gid -> (class, image width, image height) in pixels.
  struct Tile {
    std::string cls;
    double w = 0, h = 0;
  };
  // The key is the tileset's firstgid plus the tile's own id, without flip flags: tile 4 of a
  // tileset starting at 1 is found under 5.
  std::map<int64_t, Tile> tiles_;
  // Filled by BuildGround for rectangles that passed its checks, in world units, and read by
  // Outlines.
  std::vector<std::array<double, 4>> groundRects_;
  std::set<int> referenced_;  // ids of objects other objects refer to: they get a scene id  // x0, x1, top, bottom of every Ground rectangle
};

// A missing key counts as 0, since Tiled leaves out some defaults; only a value of the wrong kind
// is an error. Callers must therefore test for nullopt and not for 0.
std::optional<double> Converter::Num(const json& o, const char* key, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end()) return 0.0;
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    Error(where, std::string("'") + key + "': expected a number, got " + Describe(*it));
    return std::nullopt;
  }
  return it->get<double>();
}

// Runs all passes for one map and returns true only if no error was counted. The early returns
// leave the scene untouched, but a run that reaches the end fills it even when there were errors,
// so the caller must go by the result.
bool Converter::Run(const std::string& text, json& scene) {
  if (text.size() > engine::kMaxSceneFileBytes) {
    Error("", "file is larger than " + std::to_string(engine::kMaxSceneFileBytes >> 20) + " MiB");
    return false;
  }
  // Measures the nesting on the raw text, so a document that is too deep is refused before a tree
  // is built from it. Brackets inside strings do not count, and the escaped flag keeps a \" from
  // ending the string: [{"a": "[["}] has depth 2.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') inString = true;
    else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}') --depth;
  }
  if (deepest > engine::kMaxJsonDepth) {
    Error("", "nesting deeper than " + std::to_string(engine::kMaxJsonDepth) + " brackets");
    return false;
  }
  // With exceptions turned off, broken text gives a discarded value, which the next line tests.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Error("", "broken JSON (not a Tiled map saved as .tmj)");
    return false;
  }
  if (!ReadMap(doc)) return false;

  // All objects are built before any is placed. Building collects the parent ids, the ids that
  // other objects refer to and the ground rectangles, and a reference may point to an object
  // earlier in the map.
  for (MapObject& o : objects_) {
    o.out = json::object();
    if (o.cls == "Ground") BuildGround(o);
    else if (o.cls == "Ledge") BuildLedge(o);
    else BuildPlain(o);
  }
  // The parent links: each child under its parent, which keeps map order among its children.
  for (MapObject& o : objects_) {
    if (!o.parentId) continue;
    auto it = byId_.find(o.parentId);
    if (it == byId_.end()) {
      Error(At(o, "parent"), "no object with id " + std::to_string(o.parentId));
      // Cleared so that the walk up the parents below never looks up an unknown id; byId_[] would
      // insert it with index 0 and lead to the wrong object.
      o.parentId = 0;
      continue;
    }
    // The object's own index is worked out from its address in the vector, which does not grow any
    // more at this point.
    if (it->second == static_cast<size_t>(&o - objects_.data())) {
      Error(At(o, "parent"), "an object cannot be its own parent");
      o.parentId = 0;
      continue;
    }
    // Objects are visited in map order, so children are appended in that order too.
    objects_[it->second].children.push_back(o.id);
  }
  // A parent chain that loops or runs too deep.
  for (MapObject& o : objects_) {
    int steps = 0;
    // Counts the steps up to the root. In a loop the root never comes, so the count passes the
    // limit and the walk ends. A chain of exactly kMaxParentDepth parents is still accepted. Place
    // relies on this check, as its recursion has no limit of its own.
    for (const MapObject* p = &o; p->parentId && steps <= kMaxParentDepth; ++steps) p = &objects_[byId_[p->parentId]];
    if (steps > kMaxParentDepth) {
      Error(At(o, "parent"), "the chain of parents loops or is deeper than " + std::to_string(kMaxParentDepth));
      return false;
    }
  }

  json top = json::array();
  // Layers naming the same parent share one group object, which is created in the top list at the
  // place of its first member.
  std::map<std::string, size_t> groupIndex;  // layer parent name -> index in top
  bool outlinesDone = false;
  // Index plus one, so that 0 can mean a map without ground rectangles; the outlines are then
  // never added.
  size_t lastGroundRect = 0;
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i].cls == "Ground" && objects_[i].rect) lastGroundRect = i + 1;
  for (size_t i = 0; i < objects_.size(); ++i) {
    MapObject& o = objects_[i];
    // Objects with a parent of their own are skipped here, because Place writes them inside that
    // parent.
    if (!o.parentId) {
      json placed = Place(o, {0, 0}, 0);
      if (o.parentLayerName.empty()) {
        top.push_back(std::move(placed));
      } else {
        auto g = groupIndex.find(o.parentLayerName);
        if (g == groupIndex.end()) {
          g = groupIndex.emplace(o.parentLayerName, top.size()).first;
          top.push_back(json{{"name", o.parentLayerName}, {"children", json::array()}});
        }
        top[g->second]["children"].push_back(std::move(placed));
      }
    }
    // The outlines follow the last ground rectangle, beside it.
    if (!outlinesDone && i + 1 == lastGroundRect) {
      outlinesDone = true;
      json outlines = Outlines();
      // The group was created just above when this object was placed, so the lookup finds it. If
      // the object hangs under another object, the outlines go to the top level, as their points
      // are world coordinates.
      json& into = o.parentLayerName.empty() || o.parentId ? top : top[groupIndex[o.parentLayerName]]["children"];
      for (auto& x : outlines) into.push_back(std::move(x));
    }
  }

  scene = json::object();
  if (!comment_.empty()) scene["comment"] = comment_;
  scene["objects"] = std::move(top);
  return count_ == 0;
}

// Reads settings, tilesets and layers into the members. Tile size and origin must be known before
// any layer is read, because ReadObject converts pixels to world units at once, and tiles must be
// known because tile objects take their class from them.
bool Converter::ReadMap(const json& doc) {
  if (!doc.is_object() || doc.value("type", "") != "map") {
    Error("", "not a Tiled map (expected an object with \"type\": \"map\")");
    return false;
  }
  if (doc.value("orientation", "orthogonal") != "orthogonal") {
    Error("", "field 'orientation': only orthogonal maps are levels, got " + Describe(doc["orientation"]));
    return false;
  }
  auto tw = Num(doc, "tilewidth", "map: "), th = Num(doc, "tileheight", "map: ");
  if (!tw || !th) return false;
  // World divides by these sizes, so 0 has to be refused here.
  if (*tw <= 0 || *th <= 0) {
    Error("map: ", "tilewidth and tileheight must be above 0 (one tile is one world unit)");
    return false;
  }
  tileW_ = *tw;
  tileH_ = *th;

  static const std::set<std::string> known = {"originX", "originY", "left", "right", "bottom", "top",
                                              "type", "theme", "comment"};
  if (auto props = doc.find("properties"); props != doc.end()) {
    if (!props->is_array()) {
      Error("map: ", "'properties' must be a list");
      return false;
    }
    for (const json& p : *props) {
      std::string name = p.is_object() ? p.value("name", "") : "";
      std::string where = "map property '" + name + "': ";
      if (!p.is_object() || !p.contains("value")) {
        Error("map: ", "a property without a name and a value: " + Describe(p));
        continue;
      }
      if (!known.count(name)) {
        Error(where, "unknown map property (known: originX, originY, left, right, bottom, top, type, theme, comment)");
        continue;
      }
      const json& v = p["value"];
      if (name == "comment") {
        if (v.is_string()) comment_ = v.get<std::string>();
        else Error(where, "expected a text, got " + Describe(v));
        // A bad property is reported and passed over, so the remaining ones are still checked.
        continue;
      }
      if (name == "type" || name == "theme") {
        if (!v.is_number_integer() && !v.is_string()) Error(where, "expected an integer or a name, got " + Describe(v));
        else (name == "type" ? type_ : theme_) = v;
        continue;
      }
      if (!v.is_number() || !std::isfinite(v.get<double>())) {
        Error(where, "expected a number, got " + Describe(v));
        continue;
      }
      double d = v.get<double>();
      if (name == "originX") originX_ = d;
      else if (name == "originY") originY_ = d;
      else if (name == "left") bounds_[0] = d;
      else if (name == "right") bounds_[1] = d;
      else if (name == "bottom") bounds_[2] = d;
      else if (name == "top") bounds_[3] = d;
    }
  }
  // Checked after the loop because the properties may come in any order. A bound that is not given
  // is not compared.
  if (bounds_[0] && bounds_[1] && *bounds_[0] >= *bounds_[1])
    Error("map property 'right': ", "the right bound must be right of the left one");
  if (bounds_[2] && bounds_[3] && *bounds_[2] >= *bounds_[3])
    Error("map property 'top': ", "the top bound must be above the bottom one");

  // Tilesets embedded in the map give tile objects their class and size. (Tiled writes an
  // external tileset as {"firstgid", "source"}; the level tools embed theirs.)
  if (auto sets = doc.find("tilesets"); sets != doc.end() && sets->is_array()) {
    for (const json& ts : *sets) {
      if (!ts.is_object()) continue;
      int64_t first = ts.value("firstgid", int64_t{1});
      if (ts.contains("source")) {
        Error("tileset '" + ts.value("source", "") + "': ", "external tilesets are not read; embed it in the map");
        continue;
      }
      double dw = ts.value("tilewidth", 0.0), dh = ts.value("tileheight", 0.0);
      if (auto tl = ts.find("tiles"); tl != ts.end() && tl->is_array())
        for (const json& t : *tl) {
          if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer()) continue;
          // The class of a tile may be stored as "type" or as "class", and "type" is looked at
          // first. A tile without its own image size takes the tile size of its tileset.
          Tile tile{t.value("type", t.value("class", "")), t.value("imagewidth", dw), t.value("imageheight", dh)};
          tiles_[first + t["id"].get<int64_t>()] = tile;
        }
    }
  }

  auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_array()) {
    Error("map: ", "no 'layers' list");
    return false;
  }
  ReadLayers(*layers, "", 0);
  // Errors with at least one object read still let Run go on, so that the errors of the building
  // pass are reported as well. Run fails in the end through count_.
  return count_ == 0 || !objects_.empty();
}

// Walks the layers depth first, adding objects to one list in map order. A "parent" property
// applies to the layer and everything nested in it, until an inner layer names another parent.
void Converter::ReadLayers(const json& layers, const std::string& parent, int depth) {
  if (depth > kMaxParentDepth) {
    Error("", "layer groups nested deeper than " + std::to_string(kMaxParentDepth));
    return;
  }
  for (const json& l : layers) {
    if (!l.is_object()) continue;
    std::string type = l.value("type", ""), name = l.value("name", "");
    std::string where = "layer '" + name + "': ";
    std::string layerParent = parent;
    if (auto props = l.find("properties"); props != l.end() && props->is_array())
      for (const json& p : *props) {
        if (!p.is_object()) continue;
        if (p.value("name", "") == "parent") {
          if (p.contains("value") && p["value"].is_string()) layerParent = p["value"].get<std::string>();
          else Error(where, "property 'parent': expected the name of the object the layer's objects go under");
        } else {
          Error(where, "property '" + p.value("name", "") + "': unknown layer property (known: parent)");
        }
      }
    if (type == "group") {
      if (auto sub = l.find("layers"); sub != l.end() && sub->is_array()) ReadLayers(*sub, layerParent, depth + 1);
    } else if (type == "objectgroup") {
      if (l.value("offsetx", 0.0) != 0 || l.value("offsety", 0.0) != 0)
        Error(where, "a layer offset moves nothing in the game; move the objects instead");
      auto objs = l.find("objects");
      if (objs == l.end() || !objs->is_array()) continue;
      for (const json& o : *objs) {
        // The limit counts the objects of the whole map, not of this layer.
        if (objects_.size() >= kMaxMapObjects) {
          Error(where, "more than " + std::to_string(kMaxMapObjects) + " objects in the map");
          return;
        }
        ReadObject(o, name, layerParent);
      }
    }
    // Tile and image layers are the editor's own (backdrops to draw against): not converted.
  }
}

// Turns one entry into a MapObject in world units and decides its shape. An entry with an error is
// reported and not added, so references to its id fail later as well.
void Converter::ReadObject(const json& j, const std::string& layerName, const std::string& parent) {
  MapObject o;
  o.src = &j;
  o.layer = layerName;
  o.parentLayerName = parent;
  if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) {
    Error("layer '" + layerName + "': ", "an object without an id: " + Describe(j));
    return;
  }
  o.id = j["id"].get<int>();
  o.name = j.value("name", "");
  // The class may sit under "type" or "class"; a "type" that is a string is taken even if it is
  // empty.
  o.cls = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : j.value("class", "");
  std::string where = At(o);
  auto x = Num(j, "x", where), y = Num(j, "y", where), w = Num(j, "width", where), h = Num(j, "height", where),
       r = Num(j, "rotation", where);
  if (!x || !y || !w || !h || !r) return;
  o.pos = World(*x, *y);
  o.width = *w / tileW_;
  o.height = *h / tileH_;
  // Tiled turns clockwise and the world counter-clockwise, so the sign changes.
  o.rotation = -*r;
  if (j.contains("gid")) {
    o.tile = true;
    int64_t gid = j["gid"].is_number_integer() ? j["gid"].get<int64_t>() : 0;
    // The top bits of a gid are flags for flips and rotations, so they are masked off before the
    // tile is looked up.
    int64_t bare = gid & 0x0FFFFFFF;
    auto t = tiles_.find(bare);
    if (t == tiles_.end()) {
      Error(At(o, "gid"), "no tile " + std::to_string(bare) + " in the map's tilesets");
      return;
    }
    // A class set on the object itself wins over the class of its tile.
    if (o.cls.empty()) o.cls = t->second.cls;
    // Scale is the drawn size over the picture's size, both in pixels: a picture 64 wide drawn 128
    // wide gives 2. An unknown picture size gives 1.
    double sx = t->second.w > 0 ? *w / t->second.w : 1, sy = t->second.h > 0 ? *h / t->second.h : 1;
    if (gid & 0x80000000) sx = -sx;  // flipped horizontally
    if (gid & 0x40000000) sy = -sy;  // flipped vertically
    // The tileset's pictures are centred on the prefab's origin (object alignment "center").
    o.width = sx;
    o.height = sy;
  } else if (j.contains("polygon")) {
    o.polygon = true;
    const json& pts = j["polygon"];
    if (!pts.is_array() || pts.size() < 3 || pts.size() > kMaxPolygonPoints) {
      Error(At(o, "polygon"), "expected 3 to " + std::to_string(kMaxPolygonPoints) + " points");
      return;
    }
    for (const json& p : pts) {
      if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() || !p["y"].is_number()) {
        Error(At(o, "polygon"), "a point without x and y: " + Describe(p));
        return;
      }
      // The points are relative to the object's origin, so they are only scaled and have y turned
      // round; the map's origin is not added.
      o.polygonPoints.push_back({p["x"].get<double>() / tileW_, -p["y"].get<double>() / tileH_});
    }
  } else if (j.value("point", false)) {
    o.point = true;
  } else if (j.contains("polyline") || j.contains("text") || j.value("ellipse", false)) {
    Error(where, "polylines, ellipses and texts are not level objects (use points, tiles, rectangles, polygons)");
    return;
  } else {
    // A rectangle has no marker of its own in the file; it is what remains when no other shape
    // matches.
    o.rect = true;
  }
  // The first object with an id is kept and the later one is dropped, so that each id leads to one
  // object.
  if (byId_.count(o.id)) {
    Error(where, "two objects have this id");
    return;
  }
  byId_[o.id] = objects_.size();
  objects_.push_back(std::move(o));
}

// The caller must have checked that the property has a "value". References can be resolved here
// because all objects were read before the first is built. Text comes back unchanged unless it
// looks like JSON.
std::optional<json> Converter::Value(const json& p, const MapObject& o, const std::string& name) {
  const json& v = p["value"];
  std::string type = p.value("type", "string");
  if (type == "color") {
    std::string s = v.is_string() ? v.get<std::string>() : "";
    // The alpha moves from the front to the back: #80102030 becomes #10203080.
    if (s.size() == 9 && s[0] == '#') return "#" + s.substr(3) + s.substr(1, 2);  // #AARRGGBB -> #RRGGBBAA
    if (s.size() == 7 && s[0] == '#') return s;
    Error(At(o, name), "expected a colour #AARRGGBB, got " + Describe(v));
    return std::nullopt;
  }
  if (type == "object") {
    if (!v.is_number_integer()) {
      Error(At(o, name), "expected an object id, got " + Describe(v));
      return std::nullopt;
    }
    int id = v.get<int>();
    // Tiled writes id 0 for an object property that is left empty, which becomes null in the
    // scene.
    if (id == 0) return json(nullptr);
    auto it = byId_.find(id);
    if (it == byId_.end()) {
      Error(At(o, name), "no object with id " + std::to_string(id));
      return std::nullopt;
    }
    referenced_.insert(id);
    // The text "@map7" refers to the object whose scene id is "map7". Recording the id in
    // referenced_ makes Place write that id on the target; without it the reference would lead
    // nowhere.
    return json("@map" + std::to_string(id));
  }
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // A way to give lists and objects, which the map stores as text: "[1, 2]" becomes a list of
    // two numbers.
    if (!s.empty() && (s[0] == '[' || s[0] == '{')) {
      json parsed = json::parse(s, nullptr, false);
      if (parsed.is_discarded()) {
        Error(At(o, name), "a value starting with [ or { is JSON, and this is broken: " + Describe(v));
        return std::nullopt;
      }
      return parsed;
    }
    return v;
  }
  if (v.is_number() || v.is_boolean()) return v;
  Error(At(o, name), "unsupported value " + Describe(v));
  return std::nullopt;
}

// Overwrites the field on the first component of that type, or adds a new component. A map
// property thereby changes a component put there by a builder, such as the ground's collider,
// instead of adding a second one.
void Converter::SetField(json& components, const std::string& type, const std::string& field, json value) {
  for (json& c : components)
    if (c["type"] == type) {
      c[field] = std::move(value);
      return;
    }
  components.push_back(json{{"type", type}, {field, std::move(value)}});
}

// Puts the object's own properties on top of what its builder wrote, so it runs after the builder
// has filled o.out. Properties are taken in file order, and for a field given twice the later one
// stays.
void Converter::ApplyProperties(MapObject& o) {
  static const std::set<std::string> reserved = {"tag", "layer", "active", "scale", "z", "comment", "parent", "grass"};
  auto props = o.src->find("properties");
  if (props == o.src->end()) return;
  if (!props->is_array()) {
    Error(At(o, "properties"), "expected a list");
    return;
  }
  // Works on a copy of the list, which is written back at the end; nothing in between may change
  // the components in o.out.
  json components = o.out.contains("components") ? o.out["components"] : json::array();
  for (const json& p : *props) {
    std::string name = p.is_object() ? p.value("name", "") : "";
    if (!p.is_object() || name.empty() || !p.contains("value")) {
      Error(At(o), "a property without a name and a value: " + Describe(p));
      continue;
    }
    const std::string type = p.value("type", "string");
    size_t dot = name.find('.');
    if (type == "class") {
      // A component given whole: {"name": "Key", "type": "class", "propertytype": "Key", "value": {...}}
      std::string component = p.value("propertytype", name);
      if (component != name) {
        Error(At(o, name), "a class property is named after its component, here '" + component + "'");
        continue;
      }
      if (!p["value"].is_object()) {
        Error(At(o, name), "expected the component's fields, got " + Describe(p["value"]));
        continue;
      }
      bool any = false;
      for (auto& [field, v] : p["value"].items()) {
        // A member's value is untyped in the map file; colours and JSON texts are told by their look.
        json typed = {{"value", v}, {"type", v.is_string() && v.get<std::string>().size() == 9 && v.get<std::string>()[0] == '#'
                                                 ? "color" : "string"}};
        if (auto value = Value(typed, o, name + "." + field)) SetField(components, component, field, *value);
        any = true;
      }
      // An empty class property still has to create its component, and SetField needs some field
      // to do it with.
      if (!any) SetField(components, component, "enabled", true);  // the component with its defaults
      continue;
    }
    if (dot != std::string::npos) {
      std::string component = name.substr(0, dot), field = name.substr(dot + 1);
      // Exactly one dot is allowed, with text on both sides.
      if (component.empty() || field.empty() || field.find('.') != std::string::npos) {
        Error(At(o, name), "expected Component.field");
        continue;
      }
      if (auto value = Value(p, o, name)) SetField(components, component, field, *value);
      continue;
    }
    if (!reserved.count(name)) {
      Error(At(o, name),
            "unknown property (a component field is written Component.field; others: tag, layer, active, scale, z, "
            "comment, parent, grass)");
      continue;
    }
    if (name == "grass") {
      if (o.cls != "Ground") Error(At(o, name), "only Ground objects have grass");
      continue;  // read by BuildGround
    }
    if (name == "parent") {
      if (type != "object" || !p["value"].is_number_integer()) Error(At(o, name), "expected an object (the parent)");
      else o.parentId = p["value"].get<int>();
      continue;
    }
    auto value = Value(p, o, name);
    if (!value) continue;
    if (name == "z") {
      if (!value->is_number()) {
        Error(At(o, name), "expected a number, got " + Describe(*value));
        continue;
      }
      json& pos = o.out["position"];
      // The z becomes the third number of a position that has two, so a second z property changes
      // nothing.
      if (pos.size() == 2) pos.push_back(*value);
      continue;
    }
    if (name == "scale") {
      o.out["scale"] = *value;
      continue;
    }
    o.out[name] = *value;  // tag, layer, active, comment: checked by the scene loader
  }
  if (!components.empty()) o.out["components"] = std::move(components);
}

// Looks through the prefab and then the prefabs it is based on. The depth limit also ends a chain
// that loops. With no prefab source, or a prefab that cannot be read, the answer is no and the
// map's settings are not applied.
bool Converter::PrefabHas(const std::string& prefab, const std::string& component, int depth) {
  if (depth > kMaxParentDepth) return false;
  const json* doc = prefabs_ ? prefabs_(prefab) : nullptr;
  if (!doc || !doc->is_object()) return false;
  if (auto c = doc->find("components"); c != doc->end() && c->is_array())
    for (const json& x : *c)
      if (x.is_object() && x.value("type", "") == component) return true;
  if (auto base = doc->find("prefab"); base != doc->end() && base->is_string())
    return PrefabHas(base->get<std::string>(), component, depth + 1);
  return false;
}

// The map's bounds, type and theme, on the objects whose prefabs take them.
void Converter::MapOverrides(MapObject& o) {
  if (o.cls.empty()) return;
  json components = o.out.contains("components") ? o.out["components"] : json::array();
  // Fills a field only if the object has not set it, so a property on the object wins over the
  // map's value. This is why MapOverrides runs after ApplyProperties.
  auto setIfAbsent = [&](const char* type, const char* field, const json& v) {
    for (json& c : components)
      if (c["type"] == type) {
        if (!c.contains(field)) c[field] = v;
        return;
      }
    components.push_back(json{{"type", type}, {field, v}});
  };
  static const char* boundNames[4] = {"left", "right", "bottom", "top"};
  if ((bounds_[0] || bounds_[1] || bounds_[2] || bounds_[3]) && PrefabHas(o.cls, "NumericBoundaries"))
    for (int i = 0; i < 4; ++i)
      if (bounds_[i]) setIfAbsent("NumericBoundaries", boundNames[i], *bounds_[i]);
  if ((type_ || theme_) && PrefabHas(o.cls, "SetupLevel")) {
    if (type_) setIfAbsent("SetupLevel", "levelType", *type_);
    if (theme_) setIfAbsent("SetupLevel", "typeMap", *theme_);
  }
  if (!components.empty()) o.out["components"] = std::move(components);
}

// Builds a point or tile as an instance of the prefab named by its class. An object without a
// class gets no prefab and can serve as a plain parent for others.
void Converter::BuildPlain(MapObject& o) {
  if (o.rect || o.polygon) {
    Error(At(o), "a rectangle or polygon is ground: its class must be Ground or Ledge (got '" + o.cls +
                     "'); place prefabs as points or tiles");
    return;
  }
  if (!o.name.empty()) o.out["name"] = o.name;
  if (!o.cls.empty()) o.out["prefab"] = o.cls;
  o.out["position"] = json::array({Round(o.pos.x), Round(o.pos.y)});
  if (o.rotation != 0) o.out["rotation"] = Round(o.rotation);
  if (o.tile) {
    double sx = Round(o.width), sy = Round(o.height);
    // Scale 1 is left out and equal factors are written as one number: 2 by 2 gives 2, while a
    // flipped tile gives [-1, 1]. A "scale" property, applied below, replaces it.
    if (sx != 1 || sy != 1) o.out["scale"] = sx == sy ? json(sx) : json::array({sx, sy});
  }
  ApplyProperties(o);
  MapOverrides(o);
}

// Ground gets its collider points in world coordinates and no position of its own. A rectangle is
// dressed with tile and grass children and remembered for the outlines; a polygon draws itself
// with one shape.
void Converter::BuildGround(MapObject& o) {
  if (o.point || o.tile) {
    Error(At(o), "Ground is a rectangle or a polygon");
    return;
  }
  if (o.rotation != 0) {
    Error(At(o, "rotation"), "ground is not rotated (draw the polygon as it stands)");
    return;
  }
  // Read here because the children are made before ApplyProperties runs, which only checks that
  // the property is allowed.
  bool grass = true;
  if (auto props = o.src->find("properties"); props != o.src->end() && props->is_array())
    for (const json& p : *props)
      if (p.is_object() && p.value("name", "") == "grass") {
        if (p.contains("value") && p["value"].is_boolean()) grass = p["value"].get<bool>();
        else Error(At(o, "grass"), "expected true or false");
      }
  std::string name = o.name.empty() ? "Ground" + std::to_string(o.id) : o.name;
  o.out["name"] = name;
  o.out["tag"] = kGroundTag;
  o.out["layer"] = kGroundLayer;
  json children = json::array();
  json points = json::array();
  if (o.rect) {
    // The edges are rounded first and the size is taken from them. Two rectangles that touch in
    // the map thus share the same edge number, which Outlines needs to join them.
    double x0 = Round(o.pos.x), x1 = Round(o.pos.x + o.width), top = Round(o.pos.y), bottom = Round(o.pos.y - o.height);
    double w = x1 - x0, h = top - bottom;
    if (w <= 0 || h <= 0) {
      Error(At(o), "a ground rectangle needs a width and a height");
      return;
    }
    points = json::array({json::array({x0, bottom}), json::array({x1, bottom}), json::array({x1, top}),
                          json::array({x0, top})});
    // The number of columns is rounded and the tiles are stretched to fit. A width of 10 gives 3
    // columns of 3.333 units with scale 1.1222, where the factor 1.01 lets neighbours overlap a
    // little and hides the seams.
    int cols = std::max(1, static_cast<int>(std::lround(w / kFillTile)));
    // Rows are not stretched but rounded up, so the last one may reach below the rectangle: a
    // height of 4 takes 2 rows. The small subtraction keeps rounding noise in the division from
    // adding a row.
    int rows = std::max(1, static_cast<int>(std::ceil(h / kFillTile - 1e-9)));
    // Multiplied as size_t, because the product of two large ints could overflow.
    if (static_cast<size_t>(cols) * static_cast<size_t>(rows) > kMaxGroundTiles) {
      Error(At(o), "needs more than " + std::to_string(kMaxGroundTiles) + " dirt tiles; split it");
      return;
    }
    double tw = w / cols;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        children.push_back({{"name", name + "Fill" + std::to_string(r) + "_" + std::to_string(c)},
                            {"prefab", kGroundFillPrefab},
                            {"position", json::array({Round(x0 + tw * (c + 0.5), 3), Round(top - kFillTile * (r + 0.5), 3)})},
                            {"scale", json::array({Round(tw / kFillTile * 1.01, 4), 1.01})}});
    if (grass) {
      // Enough pieces to cover the top edge, spread evenly with the outer two flush with the ends.
      // A width of 10 needs 3 pieces at a step of 3, centred 2, 5 and 8 units from the left.
      int n = std::max(1, static_cast<int>(std::ceil(w / kGrassStep - 1e-9)));
      double step = n > 1 ? (w - kGrassStep) / (n - 1) : 0;
      for (int i = 0; i < n; ++i) {
        double x = n > 1 ? x0 + kGrassStep / 2 + step * i : (x0 + x1) / 2;
        // An edge shorter than one piece gets a single shrunken one in its middle: a width of 3
        // gives scale 0.75. Otherwise 1.02 makes the pieces overlap slightly.
        double sx = w >= kGrassStep ? 1.02 : w / kGrassStep;
        children.push_back({{"name", name + "Grass" + std::to_string(i)},
                            {"prefab", kGroundTopPrefab},
                            {"position", json::array({Round(x, 3), top})},
                            {"scale", json::array({Round(sx, 3), 1})}});
      }
    }
    groundRects_.push_back({x0, x1, top, bottom});
  } else {
    for (const Vec& p : o.polygonPoints) points.push_back(json::array({Round(o.pos.x + p.x), Round(o.pos.y + p.y)}));
    // A polygon has no tiles to lay: it is filled and outlined as it stands.
    o.out["components"] = json::array(
        {json{{"type", "ShapeRenderer"}, {"shape", 2}, {"points", points}, {"fillColor", kGroundFill},
              {"outlineColor", kGroundLine}, {"outlineWidth", kOutlineWidth}, {"sortingLayerName", "Ground"},
              {"sortingOrder", 2}}});
  }
  json collider = {{"type", "PolygonCollider2D"}, {"points", points}, {"friction", kGroundFriction}};
  json components = o.out.contains("components") ? o.out["components"] : json::array();
  // The collider is in the list before the properties are applied, so a property such as
  // PolygonCollider2D.friction replaces the default in place.
  components.insert(components.begin(), collider);
  o.out["components"] = components;
  if (!children.empty()) o.out["children"] = std::move(children);
  ApplyProperties(o);
}

// Builds a slab positioned at the middle of its top edge, with collider points relative to that. A
// ledge 7 wide and 0.6 high spans -3.5 to 3.5 and -0.6 to 0, and its picture sits at (0, -0.3)
// with scale (2, 1).
void Converter::BuildLedge(MapObject& o) {
  if (!o.rect) {
    Error(At(o), "a Ledge is a rectangle (its top edge is the slab's top)");
    return;
  }
  double w = Round(o.width), h = Round(o.height);
  if (w <= 0 || h <= 0) {
    Error(At(o), "a ledge needs a width and a height");
    return;
  }
  std::string name = o.name.empty() ? "Ledge" + std::to_string(o.id) : o.name;
  double x = Round(o.pos.x + o.width / 2), y = Round(o.pos.y);
  json pts = json::array({json::array({-w / 2, -h}), json::array({w / 2, -h}), json::array({w / 2, 0}),
                          json::array({-w / 2, 0})});
  double sy = Round(h / kLedgeArtHeight, 3);
  // Replaces o.out as a whole, so the properties can only be applied after it.
  o.out = {{"name", name},
           {"tag", kGroundTag},
           {"layer", kGroundLayer},
           {"position", json::array({x, y})},
           {"components", json::array({json{{"type", "PolygonCollider2D"}, {"points", pts}, {"friction", kGroundFriction}}})},
           {"children", json::array({json{{"name", name + "Look"},
                                          {"prefab", kLedgeLookPrefab},
                                          {"position", json::array({0, Round(-h / 2)})},
                                          {"scale", json::array({Round(w / kLedgeArtWidth, 3), sy})}}})}};
  ApplyProperties(o);
}

// One outline around each run of side-by-side ground rectangles, so the dark line is drawn
// only where ground meets air, never down through the dirt where two rectangles touch.
json Converter::Outlines() {
  auto rects = groundRects_;
  // Rectangles may be drawn in any order in the map; sorted by left edge, neighbours come to stand
  // next to each other.
  std::stable_sort(rects.begin(), rects.end(), [](auto& a, auto& b) { return a[0] < b[0]; });
  std::vector<std::vector<std::array<double, 4>>> runs;
  for (auto& r : rects) {
    // A rectangle joins the run if its left edge meets the right edge of the last one. Only x is
    // compared, so tops and bottoms may differ in height.
    if (!runs.empty() && std::fabs(runs.back().back()[1] - r[0]) < 1e-6) runs.back().push_back(r);
    else runs.push_back({r});
  }
  json out = json::array();
  for (size_t i = 0; i < runs.size(); ++i) {
    // Goes along the tops from left to right and back along the bottoms, giving one closed loop.
    // Rectangles from 0 to 4 with top 0 and from 4 to 8 with top 1 give the step (0, 0), (4, 0),
    // (4, 1), (8, 1).
    std::vector<Vec> loop;
    for (auto& r : runs[i]) {
      loop.push_back({r[0], r[2]});
      loop.push_back({r[1], r[2]});
    }
    for (auto it = runs[i].rbegin(); it != runs[i].rend(); ++it) {
      loop.push_back({(*it)[1], (*it)[3]});
      loop.push_back({(*it)[0], (*it)[3]});
    }
    // Repeated points and points in the middle of a straight run go.
    std::vector<Vec> pts;
    for (Vec p : loop)
      if (pts.empty() || pts.back().x != p.x || pts.back().y != p.y) pts.push_back(p);
    // The shape is closed by itself, so a last point equal to the first would be a repeat.
    if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
    for (bool changed = true; changed && pts.size() > 3;) {
      changed = false;
      for (size_t k = 0; k < pts.size(); ++k) {
        Vec a = pts[(k + pts.size() - 1) % pts.size()], b = pts[k], c = pts[(k + 1) % pts.size()];
        // The cross product of the two edges is 0 when b lies on the line through a and c. Along a
        // horizontal or vertical line both products are exactly 0, so no tolerance is needed.
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) == 0) {
          pts.erase(pts.begin() + static_cast<long>(k));
          changed = true;
          // Removing a point changes its neighbours, so the scan starts again. At least 3 points
          // are always left.
          break;
        }
      }
    }
    json points = json::array();
    for (Vec p : pts) points.push_back(json::array({p.x, p.y}));
    // The fill has alpha 00, so only the line shows and the dirt tiles stay visible. The points
    // are world coordinates, as the object has no position.
    out.push_back({{"name", "GroundOutline" + std::to_string(i)},
                   {"components", json::array({json{{"type", "ShapeRenderer"},
                                                    {"shape", 2},
                                                    {"points", points},
                                                    {"fillColor", std::string(kGroundFill) + "00"},
                                                    {"outlineColor", kGroundLine},
                                                    {"outlineWidth", kOutlineWidth},
                                                    {"sortingLayerName", "Ground"},
                                                    {"sortingOrder", 2}}})}});
  }
  return out;
}

// The object with its children (by "parent"), positions made local to the parent.
json Converter::Place(MapObject& o, Vec parentPos, int depth) {
  json out = o.out;
  // Only objects that something refers to get an id, in the form that Value wrote after the "@".
  if (referenced_.count(o.id)) out["id"] = "map" + std::to_string(o.id);
  if (depth > 0 && out.contains("position") && out["position"].is_array() && out["position"].size() >= 2) {
    out["position"][0] = Round(out["position"][0].get<double>() - parentPos.x);
    out["position"][1] = Round(out["position"][1].get<double>() - parentPos.y);
  }
  // The origin for the children. An object without a position, such as ground, passes on the one
  // it was given.
  Vec here = parentPos;
  if (o.out.contains("position") && o.out["position"].is_array() && o.out["position"].size() >= 2)
    here = {o.out["position"][0].get<double>(), o.out["position"][1].get<double>()};
  if (!o.children.empty()) {
    if (!out.contains("children")) out["children"] = json::array();
    // Children made by the builder stay first, and the linked ones follow in map order.
    for (int id : o.children) out["children"].push_back(Place(objects_[byId_[id]], here, depth + 1));
  }
  return out;
}

}  // namespace

// Catches what the JSON library throws, for example when a field such as "name" holds a number
// where text is read. The caller then gets an error message and false instead of an exception.
bool ConvertMap(const std::string& label, const std::string& text, json& scene, std::vector<std::string>& errors,
                const PrefabSource& prefabs) {
  try {
    Converter c(label, errors, prefabs);
    return c.Run(text, scene);
  } catch (const std::exception& e) {
    errors.push_back(label + ": converting failed: " + e.what());
  } catch (...) {
    errors.push_back(label + ": converting failed");
  }
  return false;
}

bool ConvertMapWithAssets(const std::string& label, const std::string& text, json& scene,
                          std::vector<std::string>& errors) {
  // Lives for one conversion, so a changed prefab is read afresh the next time. The pointers
  // handed out stay valid until this function returns.
  std::map<std::string, std::unique_ptr<json>> cache;
  PrefabSource source = [&cache](const std::string& name) -> const json* {
    auto it = cache.find(name);
    if (it == cache.end()) {
      std::string body;
      std::unique_ptr<json> doc;
      // A name containing ".." is not looked up and counts as a prefab that cannot be read.
      if (name.find("..") == std::string::npos &&
          engine::ReadFileLimited(engine::AssetPath("prefabs/" + name + ".json"), body, engine::kMaxSceneFileBytes)) {
        json parsed = json::parse(body, nullptr, false);
        if (!parsed.is_discarded()) doc = std::make_unique<json>(std::move(parsed));
      }
      // A failed read is stored as null, so a missing prefab used by many objects is tried only
      // once.
      it = cache.emplace(name, std::move(doc)).first;
    }
    return it->second.get();
  };
  return ConvertMap(label, text, scene, errors, source);
}

// The game loads maps as scenes: "levels/Level1.tmj" in the build list is converted when it loads.
static const bool kRegistered = [] {
  // Runs while the program's statics are initialised, so no other code has to call it; the bool
  // exists only to give the call a place.
  engine::RegisterSceneFormat(".tmj", ConvertMapWithAssets);
  return true;
}();

}  // namespace levels
