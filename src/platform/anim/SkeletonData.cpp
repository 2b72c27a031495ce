/*
 * Turns JSON text into bones, slots, skins and animations, and provides the name lookups, shape
 * outlines and easing that posing and drawing build on. FromFile reads the text and passes it to
 * FromJson, which goes through bones, slots, skins and animations in that order, because the later
 * sections refer to the earlier ones by name and are stored with indices. Errors in the text
 * travel as exceptions and leave FromJson as a null result with a message. SkeletonLibrary keeps
 * loaded data by name behind a mutex, so skeletons of the same name share one copy.
 */
#include "platform/anim/SkeletonData.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/AssetRoot.h"
#include "platform/core/Log.h"

namespace engine {

using nlohmann::json;

// --- shapes ---------------------------------------------------------------------------

std::vector<Vec2> Shape::Contour(int segments) const {
  std::vector<Vec2> pts;
  auto ellipse = [&](float rx, float ry) {
    // Without a given count, the larger radius sets the number of points, held between 20 and 64:
    // radius 0.5 gives 30, 0.1 gives 20 and 2 gives 64. The segments argument affects circles and
    // ellipses alone.
    int n = segments > 0 ? segments : std::clamp(static_cast<int>(std::max(rx, ry) * 60.f), 20, 64);
    for (int i = 0; i < n; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      pts.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
  };
  switch (kind) {
    case Kind::Circle: ellipse(radius.x, radius.x); break;
    case Kind::Ellipse: ellipse(radius.x, radius.y); break;
    case Kind::RoundedBox: {
      float hw = size.x * 0.5f, hh = size.y * 0.5f;
      // The corner radius cannot exceed half the shorter side, or opposite arcs would overlap: a
      // box of 1 by 0.4 with corner 0.3 uses 0.2.
      float r = std::min(corner, std::min(hw, hh));
      // A sharp box gets four points. The arcs below would put seven points on the same spot at
      // each corner, giving edges of no length.
      if (r <= 1e-4f) {
        pts = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        break;
      }
      const int seg = 6;
      // Centres run counter-clockwise from the bottom right, in step with the start angles below:
      // corner 0 sweeps from -90 to 0 degrees, corner 1 from 0 to 90. Both ends of an arc are
      // included, so the box has 28 points.
      const Vec2 centres[4] = {{hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
      for (int c = 0; c < 4; ++c) {
        float a0 = -kPi / 2 + static_cast<float>(c) * kPi / 2;
        for (int i = 0; i <= seg; ++i) {
          float a = a0 + (kPi / 2) * static_cast<float>(i) / seg;
          pts.push_back(centres[c] + Vec2{r * std::cos(a), r * std::sin(a)});
        }
      }
      break;
    }
    case Kind::Star: {
      int n = std::max(count, 2);
      // Outer and inner points alternate, starting at the top with an outer one. Five tips make
      // ten points, 36 degrees apart.
      for (int i = 0; i < 2 * n; ++i) {
        float a = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(n);
        float r = (i % 2 == 0) ? radius.x : radius.y;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
      }
      break;
    }
    case Kind::Polygon: {
      pts = points;
      // Make counter-clockwise.
      float area = 0;
      for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % pts.size()];
        area += p.x * q.y - q.x * p.y;
      }
      // OffsetContour pushes points to the right of each edge, which is outward just for this
      // winding; a clockwise polygon would get its outline ring inside.
      if (area < 0) std::reverse(pts.begin(), pts.end());
      break;
    }
    // Neither has a contour: lines are stroked from their points and sprites drawn by size, so
    // callers must accept an empty result.
    case Kind::Line:
    case Kind::Sprite: break;
  }
  return pts;
}

// --- skins ----------------------------------------------------------------------------

void Skin::SetAttachment(int slot, const std::string& name, Attachment a) {
  // Whatever name the attachment carried is replaced, so it agrees with its key.
  a.name = name;
  map_[{slot, name}] = std::move(a);
}

const Attachment* Skin::GetAttachment(int slot, const std::string& name) const {
  // The result points into the skin's own map, so it must not be kept beyond the skin or across an
  // assignment to it.
  auto it = map_.find({slot, name});
  return it == map_.end() ? nullptr : &it->second;
}

void Skin::AddSkin(const Skin& other) {
  // Entries with the same slot and name are overwritten, others are kept. That is what makes later
  // parts win in Combine.
  for (auto& [k, v] : other.map_) map_[k] = v;
}

Skin Skin::Combine(const std::string& name, const std::vector<const Skin*>& parts) {
  Skin s(name);
  for (const Skin* p : parts)
    if (p) s.AddSkin(*p);
  return s;
}

// --- curves ---------------------------------------------------------------------------

float ApplyCurve(CurveType c, float t) {
  // Input outside 0 to 1 is clamped, so the easing cannot overshoot. At t = 0.25, Ease gives
  // 0.156, EaseIn 0.0625 and EaseOut 0.4375, while Stepped stays at 0 until t reaches 1.
  t = Clamp01(t);
  switch (c) {
    case CurveType::Linear: return t;
    case CurveType::Stepped: return t >= 1.f ? 1.f : 0.f;
    case CurveType::Ease: return t * t * (3 - 2 * t);
    case CurveType::EaseIn: return t * t;
    case CurveType::EaseOut: return 1 - (1 - t) * (1 - t);
  }
  return t;
}

// True as soon as a timeline for the bone exists, even if its key lists are empty.
bool Animation::KeysBone(int b) const {
  for (auto& t : bones)
    if (t.bone == b) return true;
  return false;
}

bool Animation::KeysSlot(int s) const {
  for (auto& t : slots)
    if (t.slot == s) return true;
  return false;
}

// --- data -----------------------------------------------------------------------------

int SkeletonData::FindBone(const std::string& n) const {
  // A linear search where -1 means not found. The parser relies on that value to detect unknown
  // parents, bad references and duplicates.
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(const std::string& n) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return static_cast<int>(i);
  return -1;
}

const Skin* SkeletonData::FindSkin(const std::string& n) const {
  auto it = skins.find(n);
  return it == skins.end() ? nullptr : &it->second;
}

const Animation* SkeletonData::FindAnimation(const std::string& n) const {
  auto it = animations.find(n);
  return it == animations.end() ? nullptr : &it->second;
}

const Skin& SkeletonData::defaultSkin() const {
  // Static, so the returned reference stays good when the data has no default skin. FromJson adds
  // one, which leaves this for data put together in code.
  static const Skin empty("default");
  const Skin* s = FindSkin("default");
  return s ? *s : empty;
}

std::vector<std::string> SkeletonData::SkinNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : skins) out.push_back(k);
  return out;
}

std::vector<std::string> SkeletonData::AnimationNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : animations) out.push_back(k);
  return out;
}

namespace {

// A type of its own lets ParseSkin and ParseAnimation catch these errors and prefix where they
// happened. Exceptions from the JSON library pass them by and reach FromJson without that prefix.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Color ParseColor(const json& j) {
  // The array form holds floats, taken as they are with no range check. Alpha is optional and
  // defaults to 1; fewer than three numbers throw.
  if (j.is_array()) {
    Color c;
    c.r = j.at(0).get<float>();
    c.g = j.at(1).get<float>();
    c.b = j.at(2).get<float>();
    c.a = j.size() > 3 ? j.at(3).get<float>() : 1.f;
    return c;
  }
  std::string s = j.get<std::string>();
  // The text form is six or eight hex digits, with or without a leading #: "#ff8000" gives 255,
  // 128, 0 and alpha 255.
  if (!s.empty() && s[0] == '#') s = s.substr(1);
  if (s.size() != 6 && s.size() != 8) throw ParseError("bad colour \"" + s + "\"");
  auto byte = [&](size_t i) {
    char* end = nullptr;
    std::string h = s.substr(i, 2);
    long v = std::strtol(h.c_str(), &end, 16);
    // strtol stops at the first character it cannot use, so anything left over, as in "0g", is
    // rejected.
    if (*end) throw ParseError("bad colour \"" + s + "\"");
    return static_cast<uint8_t>(v);
  };
  return Color::Rgb(byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 255);
}

CurveType ParseCurve(const json& k) {
  // A missing curve means linear, but a misspelt one is an error instead of quietly playing as
  // linear.
  if (!k.contains("curve")) return CurveType::Linear;
  std::string c = k["curve"].get<std::string>();
  if (c == "linear") return CurveType::Linear;
  if (c == "stepped") return CurveType::Stepped;
  if (c == "ease") return CurveType::Ease;
  if (c == "easeIn") return CurveType::EaseIn;
  if (c == "easeOut") return CurveType::EaseOut;
  throw ParseError("unknown curve \"" + c + "\"");
}

std::vector<Vec2> ParsePoints(const json& j) {
  std::vector<Vec2> pts;
  // A point with fewer than two numbers throws; further numbers are ignored.
  for (auto& p : j) pts.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
  return pts;
}

Shape ParseShape(const json& j) {
  Shape s;
  std::string type = j.value("type", "circle");
  if (type == "circle") {
    s.kind = Shape::Kind::Circle;
    s.radius = {j.value("r", 0.5f), j.value("r", 0.5f)};
  } else if (type == "ellipse") {
    s.kind = Shape::Kind::Ellipse;
    s.radius = {j.value("rx", 0.5f), j.value("ry", 0.5f)};
  } else if (type == "box") {
    s.kind = Shape::Kind::RoundedBox;
    s.size = {j.value("w", 1.f), j.value("h", 1.f)};
    s.corner = j.value("corner", 0.f);
  } else if (type == "polygon") {
    s.kind = Shape::Kind::Polygon;
    s.points = ParsePoints(j.at("points"));
    // MeshOf yields no triangles for fewer than three points, so such a polygon is reported at
    // load time instead of being invisible.
    if (s.points.size() < 3) throw ParseError("polygon needs 3 points");
  } else if (type == "star") {
    s.kind = Shape::Kind::Star;
    s.count = j.value("count", 5);
    s.radius = {j.value("r", 0.5f), j.value("inner", 0.25f)};
  } else if (type == "line") {
    s.kind = Shape::Kind::Line;
    s.points = ParsePoints(j.at("points"));
    s.lineWidth = j.value("width", 0.05f);
    s.closed = j.value("closed", false);
    if (s.points.size() < 2) throw ParseError("line needs 2 points");
  } else if (type == "sprite") {
    s.kind = Shape::Kind::Sprite;
    s.sprite = j.at("name").get<std::string>();
    s.size = {j.value("w", 1.f), j.value("h", 1.f)};
  } else {
    throw ParseError("unknown shape type \"" + type + "\"");
  }
  s.offset = {j.value("x", 0.f), j.value("y", 0.f)};
  s.rotation = j.value("rotation", 0.f);
  s.scale = {j.value("sx", 1.f), j.value("sy", 1.f)};
  if (j.contains("fill")) s.fill = ParseColor(j["fill"]);
  if (j.contains("outline")) s.outline = ParseColor(j["outline"]);
  // Has to follow the outline colour, since the default width depends on it: a visible outline
  // without a width gets 0.05, a fully transparent one gets 0.
  s.outlineWidth = j.value("outlineWidth", s.outline.a > 0 ? 0.05f : 0.f);
  return s;
}

void ParseSkin(SkeletonData& d, const std::string& name, const json& j) {
  Skin skin(name);
  for (auto& [slotName, atts] : j.items()) {
    // Slots must already be parsed, because attachments are stored under the slot's index.
    int slot = d.FindSlot(slotName);
    if (slot < 0) throw ParseError("skin \"" + name + "\": unknown slot \"" + slotName + "\"");
    for (auto& [attName, shapes] : atts.items()) {
      Attachment a;
      try {
        for (auto& sj : shapes) a.shapes.push_back(ParseShape(sj));
      } catch (const ParseError& e) {
        // Adds the skin, slot and attachment to the message, as ParseShape knows none of them.
        throw ParseError("skin \"" + name + "\", slot \"" + slotName + "\", attachment \"" + attName + "\": " + e.what());
      }
      skin.SetAttachment(slot, attName, std::move(a));
    }
  }
  d.skins[name] = std::move(skin);
}

// Appends the keys of arr to out and returns the latest key time, or 0 for an empty list. The N
// values are looked up by name with a default for those left out: {"time": 0.5, "x": 2} read as a
// translation gives 2 and 0.
template <int N>
float ReadKeys(const json& arr, std::vector<Keyframe<N>>& out, const char* const names[N], const float defs[N]) {
  float last = 0;
  for (auto& k : arr) {
    Keyframe<N> kf;
    kf.time = k.value("time", 0.f);
    for (int i = 0; i < N; ++i) kf.v[i] = k.value(names[i], defs[i]);
    kf.curve = ParseCurve(k);
    // Keys must be listed in time order. Equal times are accepted, which allows a sudden jump.
    if (!out.empty() && kf.time < out.back().time) throw ParseError("keys out of time order");
    out.push_back(kf);
    last = std::max(last, kf.time);
  }
  return last;
}

Animation ParseAnimation(const SkeletonData& d, const std::string& name, const json& j) {
  Animation a;
  a.name = name;
  // Collects the latest time over all keys and events, the duration used when the file gives none.
  float end = 0;
  try {
    if (j.contains("bones")) {
      for (auto& [boneName, tl] : j["bones"].items()) {
        BoneTimeline bt;
        bt.bone = d.FindBone(boneName);
        if (bt.bone < 0) throw ParseError("unknown bone \"" + boneName + "\"");
        static const char* const tn[2] = {"x", "y"};
        static const float td[2] = {0, 0};
        static const char* const rn[1] = {"angle"};
        static const float rd[1] = {0};
        // Scale shares the names x and y with translate but defaults to 1, because an omitted axis
        // read as 0 would flatten the bone.
        static const float sd[2] = {1, 1};
        if (tl.contains("translate")) end = std::max(end, ReadKeys<2>(tl["translate"], bt.translate, tn, td));
        if (tl.contains("rotate")) end = std::max(end, ReadKeys<1>(tl["rotate"], bt.rotate, rn, rd));
        if (tl.contains("scale")) end = std::max(end, ReadKeys<2>(tl["scale"], bt.scale, tn, sd));
        a.bones.push_back(std::move(bt));
      }
    }
    if (j.contains("slots")) {
      for (auto& [slotName, tl] : j["slots"].items()) {
        SlotTimeline st;
        st.slot = d.FindSlot(slotName);
        if (st.slot < 0) throw ParseError("unknown slot \"" + slotName + "\"");
        if (tl.contains("color")) {
          for (auto& k : tl["color"]) {
            Keyframe<4> kf;
            kf.time = k.value("time", 0.f);
            Color c = ParseColor(k.at("color"));
            // A colour key holds one colour instead of named numbers, so it does not go through
            // ReadKeys; the channels are stored as r, g, b, a.
            kf.v[0] = c.r; kf.v[1] = c.g; kf.v[2] = c.b; kf.v[3] = c.a;
            kf.curve = ParseCurve(k);
            st.color.push_back(kf);
            end = std::max(end, kf.time);
          }
        }
        if (tl.contains("attachment")) {
          for (auto& k : tl["attachment"]) {
            SlotTimeline::AttachmentKey ak;
            ak.time = k.value("time", 0.f);
            // A null or missing name is valid and leaves the key's name at its default; reading
            // null as a string would throw.
            if (k.contains("name") && !k["name"].is_null()) ak.name = k["name"].get<std::string>();
            st.attachment.push_back(ak);
            end = std::max(end, ak.time);
          }
        }
        a.slots.push_back(std::move(st));
      }
    }
    if (j.contains("events")) {
      for (auto& e : j["events"]) {
        EventData ev;
        ev.time = e.value("time", 0.f);
        ev.name = e.at("name").get<std::string>();
        ev.intValue = e.value("int", 0);
        ev.floatValue = e.value("float", 0.f);
        ev.stringValue = e.value("string", "");
        a.events.push_back(ev);
        end = std::max(end, ev.time);
      }
      // Events may be listed in any order. The stable sort keeps the file's order for events at
      // the same time.
      std::stable_sort(a.events.begin(), a.events.end(),
                       [](const EventData& x, const EventData& y) { return x.time < y.time; });
    }
  } catch (const ParseError& e) {
    throw ParseError("animation \"" + name + "\": " + e.what());
  }
  // A duration in the file wins over the computed one, so an animation can hold its last pose
  // beyond the final key.
  a.duration = j.value("duration", end);
  return a;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const std::string& text, const std::string& name,
                                                     std::string* error) {
  auto d = std::make_shared<SkeletonData>();
  d->name = name;
  try {
    json j = json::parse(text);
    for (auto& b : j.at("bones")) {
      BoneData bd;
      bd.name = b.at("name").get<std::string>();
      if (b.contains("parent")) {
        // The bone itself is not in the list yet, so a parent is found just when it was listed
        // earlier; naming itself fails too. This gives parents lower indices than their children,
        // which UpdateWorldTransform depends on.
        bd.parent = d->FindBone(b["parent"].get<std::string>());
        if (bd.parent < 0) throw ParseError("bone \"" + bd.name + "\": parent must come first");
      }
      bd.position = {b.value("x", 0.f), b.value("y", 0.f)};
      bd.rotation = b.value("rotation", 0.f);
      bd.scale = {b.value("scaleX", 1.f), b.value("scaleY", 1.f)};
      if (d->FindBone(bd.name) >= 0) throw ParseError("duplicate bone \"" + bd.name + "\"");
      d->bones.push_back(bd);
    }
    if (d->bones.empty()) throw ParseError("no bones");
    // A skeleton without slots is valid. The order here is also the order in which Draw goes
    // through the slots.
    for (auto& s : j.value("slots", json::array())) {
      SlotData sd;
      sd.name = s.at("name").get<std::string>();
      sd.bone = d->FindBone(s.at("bone").get<std::string>());
      if (sd.bone < 0) throw ParseError("slot \"" + sd.name + "\": unknown bone");
      if (s.contains("color")) sd.color = ParseColor(s["color"]);
      sd.attachment = s.value("attachment", "");
      if (d->FindSlot(sd.name) >= 0) throw ParseError("duplicate slot \"" + sd.name + "\"");
      d->slots.push_back(sd);
    }
    if (j.contains("skins"))
      for (auto& [sn, sj] : j["skins"].items()) ParseSkin(*d, sn, sj);
    // Makes sure a lookup of "default" succeeds, even when the file defines no such skin.
    if (!d->FindSkin("default")) d->skins["default"] = Skin("default");
    if (j.contains("animations"))
      for (auto& [an, aj] : j["animations"].items()) d->animations[an] = ParseAnimation(*d, an, aj);
  } catch (const std::exception& e) {
    // Covers JSON syntax errors, wrong types and ParseError alike. The half-filled data is
    // dropped, so callers get a complete skeleton or null, and the message is optional.
    if (error) *error = "skeleton \"" + name + "\": " + e.what();
    return nullptr;
  }
  return d;
}

std::shared_ptr<SkeletonData> SkeletonData::FromFile(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot open " + path;
    return nullptr;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  std::string base = path;
  // The skeleton is named after the file: "assets/anim/red.json" becomes "red".
  if (auto p = base.find_last_of('/'); p != std::string::npos) base = base.substr(p + 1);
  if (auto p = base.rfind(".json"); p != std::string::npos) base = base.substr(0, p);
  return FromJson(ss.str(), base, error);
}

// --- library --------------------------------------------------------------------------

namespace {
struct LibraryState {
  std::mutex m;
  std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
  std::string dir;
};
LibraryState& Lib() {
  // Built on first use, so the library also works when called while other static objects are being
  // constructed.
  static LibraryState s;
  return s;
}
}  // namespace

std::string SkeletonLibrary::Directory() {
  auto& L = Lib();
  std::lock_guard lock(L.m);
  // An empty directory selects the default folder under the assets.
  if (!L.dir.empty()) return L.dir;
  return LocateAssets().dir + "/anim";
}

void SkeletonLibrary::SetDirectory(const std::string& dir) {
  auto& L = Lib();
  std::lock_guard lock(L.m);
  // Data already cached from the old directory stays in use until Clear is called.
  L.dir = dir;
}

std::shared_ptr<const SkeletonData> SkeletonLibrary::Get(const std::string& name) {
  auto& L = Lib();
  {
    // The lock covers just the lookup. Directory takes the same mutex, which is not recursive, so
    // holding it across the load would deadlock.
    std::lock_guard lock(L.m);
    if (auto it = L.cache.find(name); it != L.cache.end()) return it->second;
  }
  std::string err;
  auto d = SkeletonData::FromFile(Directory() + "/" + name + ".json", &err);
  if (!d) {
    Log::Error("SkeletonLibrary: " + err);
    // Failures are not cached, so the next call for this name tries the file again.
    return nullptr;
  }
  std::lock_guard lock(L.m);
  // Two threads that both missed may each load the file. The later one replaces the entry, and the
  // earlier pointer stays usable through its own reference count.
  L.cache[name] = d;
  return d;
}

void SkeletonLibrary::Register(const std::string& name, std::shared_ptr<const SkeletonData> data) {
  auto& L = Lib();
  std::lock_guard lock(L.m);
  // Replaces an entry of the same name. Get then returns this data without looking for a file.
  L.cache[name] = std::move(data);
}

void SkeletonLibrary::Clear() {
  auto& L = Lib();
  std::lock_guard lock(L.m);
  // Skeletons in use hold their own shared pointers, so their data outlives this; the next Get
  // reads the file again.
  L.cache.clear();
}

}  // namespace engine
