/*
 * Turns live objects into JSON by having each component present its fields to a FieldVisitor that
 * copies them out. ObjectToJson writes the object's own properties, calls ComponentToJson for its
 * components and recurses into its children. Tag, layer, active, rotation and scale are left out
 * when they hold the default tested here, which keeps dumps short. The visitor gets fields by
 * mutable reference but does not change them.
 */
#include "platform/data/ObjectJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The shortest decimal that reads back as the same float, so dumps show 0.1 rather
// than 0.10000000149011612.
json Num(float f) {
  // JSON cannot hold NaN or infinity, so null is written in their place.
  if (!std::isfinite(f)) return nullptr;
  // The shortest form of a float needs at most 15 characters, as in -1.17549435e-38, so the
  // terminator fits too. to_chars does not write one, and strtod needs it.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = 0;
  return std::strtod(buf, nullptr);
}

json Vec(Vec2 v) { return json::array({Num(v.x), Num(v.y)}); }
json Vec(Vec3 v) { return json::array({Num(v.x), Num(v.y), Num(v.z)}); }

json Col(Color c) {
  // "#RRGGBBAA" when every channel is a whole byte, else the exact numbers.
  float ch[4] = {c.r, c.g, c.b, c.a};
  int bytes[4];
  for (int i = 0; i < 4; ++i) {
    float b = ch[i] * 255.f;
    bytes[i] = static_cast<int>(std::lround(b));
    // Alpha serves as the probe for all four channels: the byte must turn back into exactly the
    // same float. For example 0.5 gives 127.5, rounded to 128, and if 128 does not convert back to
    // 0.5 the colour is written as numbers.
    if (ch[i] < 0 || ch[i] > 1 || Color::Rgb(0, 0, 0, static_cast<uint8_t>(bytes[i])).a != ch[i])
      return json::array({Num(c.r), Num(c.g), Num(c.b), Num(c.a)});
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
  return std::string(buf);
}

// The '@' is what the loader's OneRef expects and strips; null reads back as a cleared reference.
json RefText(Object* o) { return o ? json("@" + o->Path()) : json(nullptr); }

class JsonWriter final : public FieldVisitor {
 public:
  explicit JsonWriter(json& out) : out_(out) {}
  void Field(const char* n, bool& v) override { out_[n] = v; }
  void Field(const char* n, int& v) override { out_[n] = v; }
  void Field(const char* n, float& v) override { out_[n] = Num(v); }
  void Field(const char* n, double& v) override { out_[n] = std::isfinite(v) ? json(v) : json(nullptr); }
  void Field(const char* n, std::string& v) override { out_[n] = v; }
  void Field(const char* n, Vec2& v) override { out_[n] = Vec(v); }
  void Field(const char* n, Vec3& v) override { out_[n] = Vec(v); }
  void Field(const char* n, Color& v) override { out_[n] = Col(v); }
  void Field(const char* n, std::vector<int>& v) override { out_[n] = v; }
  void EnumField(const char* n, int& v, EnumNames names) override {
    // A value without a name is written as its integer, which the loader's EnumField accepts as
    // well.
    std::string_view name = EnumNameOf(names, v);
    out_[n] = name.empty() ? json(v) : json(std::string(name));
  }
  void Field(const char* n, std::vector<float>& v) override {
    json a = json::array();
    for (float f : v) a.push_back(Num(f));
    out_[n] = std::move(a);
  }
  void Field(const char* n, std::vector<std::string>& v) override { out_[n] = v; }
  void Field(const char* n, std::vector<Vec2>& v) override {
    json a = json::array();
    for (auto& p : v) a.push_back(Vec(p));
    out_[n] = std::move(a);
  }
  void Field(const char* n, std::vector<Vec3>& v) override {
    json a = json::array();
    for (auto& p : v) a.push_back(Vec(p));
    out_[n] = std::move(a);
  }
  void Reference(const char* n, const char*, std::function<bool(Object*)>, std::function<Object*()> current) override {
    out_[n] = RefText(current());
  }
  void ReferenceList(const char* n, const char*, std::function<void(size_t)>, std::function<bool(size_t, Object*)>,
                     std::function<size_t()> size, std::function<Object*(size_t)> current) override {
    json a = json::array();
    for (size_t i = 0, e = size(); i < e; ++i) a.push_back(RefText(current(i)));
    out_[n] = std::move(a);
  }
  void RecordList(const char* n, std::function<void(size_t)>, std::function<size_t()> size,
                  std::function<void(size_t, FieldVisitor&)> visitItem) override {
    json a = json::array();
    for (size_t i = 0, e = size(); i < e; ++i) {
      json item = json::object();
      // A nested writer fills a separate object, so a record's field names cannot collide with
      // those of the component around it.
      JsonWriter w(item);
      visitItem(i, w);
      a.push_back(std::move(item));
    }
    out_[n] = std::move(a);
  }

 private:
  // Held by reference: the JSON being filled must outlive the writer.
  json& out_;
};

}  // namespace

json ComponentToJson(Component* c) {
  json j = json::object();
  if (!c) return j;
  j["type"] = ComponentRegistry::NameOf(*c);
  if (!c->enabled()) j["enabled"] = false;
  // Fields land in the same object as "type" and "enabled", so a visited field with either name
  // would overwrite it.
  JsonWriter w(j);
  c->Visit(w);
  return j;
}

json ObjectToJson(Object* o) {
  json j = json::object();
  if (!o) return j;
  j["name"] = o->name();
  if (o->tag() != "Untagged") j["tag"] = o->tag();
  if (o->layer() != 0) j["layer"] = o->layer();
  if (!o->activeSelf()) j["active"] = false;
  Transform& t = o->transform();
  Vec3 p = t.localPosition();
  j["position"] = p.z == 0 ? Vec(p.xy()) : Vec(p);
  if (t.localRotation() != 0) j["rotation"] = Num(t.localRotation());
  Vec2 s = t.localScale();
  // An equal scale becomes one number: (2, 2) is written as 2, and (2, 1) as [2, 1].
  if (s.x != 1 || s.y != 1) j["scale"] = s.x == s.y ? Num(s.x) : Vec(s);
  json comps = json::array();
  // Components already removed and, below, children being destroyed are skipped, since they may
  // still be listed.
  for (auto& c : o->components())
    if (!c->removed()) comps.push_back(ComponentToJson(c.get()));
  if (!comps.empty()) j["components"] = std::move(comps);
  json kids = json::array();
  for (Transform* ch : t.children())
    if (!ch->object()->destroying()) kids.push_back(ObjectToJson(ch->object()));
  if (!kids.empty()) j["children"] = std::move(kids);
  return j;
}

}  // namespace engine
