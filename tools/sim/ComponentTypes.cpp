/*
 * Describes component types as JSON by running their own Visit code against a recording visitor,
 * so there is no separate field table to keep in step. ComponentTypes builds a scratch engine and
 * scene, attaches one component per registry name to an object of its own, and passes it to
 * ComponentFields. That runs Visit with a FieldRecorder, whose overrides append one entry per
 * visited field to `fields`, so the output order is the visit order. The teardown order matters:
 * objects are deactivated, the construction batch is closed, and only then are the objects
 * destroyed, while scene and engine still exist.
 */
#include "ComponentTypes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"

namespace sim {

namespace {

using ojson = nlohmann::ordered_json;
using namespace engine;

// Floats as the shortest text that reads back the same (0.15f gives 0.15, not 0.150000006).
ojson Num(float f) {
  // JSON has no NaN or infinity, so such a value is written as null.
  if (!std::isfinite(f)) return nullptr;
  char buf[32];
  // Nine significant digits are enough to bring any 32-bit float back, so the last pass always has
  // an exact text. One third as a float fails with 6 and 7 digits and stops at 8, with 0.33333334.
  for (int p = 6; p <= 9; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  // The text is read back as a double because widening `f` directly would bring the float's
  // rounding error into the JSON.
  return std::strtod(buf, nullptr);
}
ojson V(Vec2 v) { return ojson::array({Num(v.x), Num(v.y)}); }
ojson V(Vec3 v) { return ojson::array({Num(v.x), Num(v.y), Num(v.z)}); }
std::string Hex(Color c) {
  // Clamping comes before scaling so that a channel always fits two hex digits: 1.7 gives FF, and
  // 0.5 gives 127.5, which rounds to 128 and prints as 80.
  auto ch = [](float x) { return static_cast<int>(std::lround(std::fmin(1.f, std::fmax(0.f, x)) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b), ch(c.a));
  return buf;
}

// Records each field's name, kind and present value.
class FieldRecorder : public FieldVisitor {
 public:
  ojson fields = ojson::array();

  void Field(const char* n, bool& v) override { Add(n, "bool", v); }
  void Field(const char* n, int& v) override { Add(n, "int", v); }
  void EnumField(const char* n, int& v, EnumNames names) override {
    ojson list = ojson::array();
    for (const EnumName& e : names) list.push_back(std::string(e.name));
    std::string_view current = EnumNameOf(names, v);
    ojson f = Entry(n, "enum");
    f["names"] = std::move(list);
    // A value without a declared name is recorded as its plain number, so the default can be a
    // string or an integer.
    f["default"] = current.empty() ? ojson(v) : ojson(std::string(current));
    fields.push_back(std::move(f));
  }
  void Field(const char* n, float& v) override { Add(n, "float", Num(v)); }
  // Goes through float so that both floating types share one kind and the same shortest-text rule.
  void Field(const char* n, double& v) override { Add(n, "float", Num(static_cast<float>(v))); }
  void Field(const char* n, std::string& v) override { Add(n, "string", v); }
  void Field(const char* n, Vec2& v) override { Add(n, "vec2", V(v)); }
  void Field(const char* n, Vec3& v) override { Add(n, "vec3", V(v)); }
  void Field(const char* n, Color& v) override { Add(n, "color", Hex(v)); }
  void Field(const char* n, std::vector<int>& v) override { List(n, "int", ojson(v)); }
  void Field(const char* n, std::vector<float>& v) override {
    ojson a = ojson::array();
    for (float f : v) a.push_back(Num(f));
    List(n, "float", a);
  }
  void Field(const char* n, std::vector<std::string>& v) override { List(n, "string", ojson(v)); }
  void Field(const char* n, std::vector<Vec2>& v) override {
    ojson a = ojson::array();
    for (Vec2 p : v) a.push_back(V(p));
    List(n, "vec2", a);
  }
  void Field(const char* n, std::vector<Vec3>& v) override {
    ojson a = ojson::array();
    for (Vec3 p : v) a.push_back(V(p));
    List(n, "vec3", a);
  }
  // The callbacks are left uncalled: the entry depends on the declared type name alone, and the
  // default is null even if the component already refers to something.
  void Reference(const char* n, const char* typeName, std::function<bool(Object*)>, std::function<Object*()>) override {
    ojson f = Entry(n, "ref");
    f["of"] = typeName;
    f["default"] = nullptr;
    fields.push_back(std::move(f));
  }
  void ReferenceList(const char* n, const char* typeName, std::function<void(size_t)>, std::function<bool(size_t, Object*)>,
                     std::function<size_t()>, std::function<Object*(size_t)>) override {
    ojson f = Entry(n, "list");
    f["of"] = "ref";
    f["refOf"] = typeName;
    f["default"] = ojson::array();
    fields.push_back(std::move(f));
  }
  void RecordList(const char* n, std::function<void(size_t)> resize, std::function<size_t()> size,
                  std::function<void(size_t, FieldVisitor&)> visitItem) override {
    // The fields of a fresh record: a scratch item is made, visited and taken away again.
    size_t had = size();
    // Growing by one makes `had` the index of the new item, so this works for an empty list too: 0
    // items become 1, item 0 is visited, and the size goes back to 0. Items already present are
    // not visited.
    resize(had + 1);
    // A recorder of its own keeps the record's fields apart from the outer list. Records inside
    // records recurse through this same override.
    FieldRecorder inner;
    visitItem(had, inner);
    resize(had);
    ojson f = Entry(n, "records");
    f["fields"] = std::move(inner.fields);
    fields.push_back(std::move(f));
  }

 private:
  static ojson Entry(const char* n, const char* kind) {
    ojson f = ojson::object();
    f["name"] = n;
    f["kind"] = kind;
    return f;
  }
  void Add(const char* n, const char* kind, ojson value) {
    ojson f = Entry(n, kind);
    f["default"] = std::move(value);
    fields.push_back(std::move(f));
  }
  void List(const char* n, const char* of, ojson value) {
    ojson f = Entry(n, "list");
    f["of"] = of;
    f["default"] = std::move(value);
    fields.push_back(std::move(f));
  }
};

}  // namespace

// The component is taken by non-const reference because visitors receive its fields as writable
// references, and record lists are resized for a moment during the visit.
ojson ComponentFields(Component& c) {
  FieldRecorder r;
  c.Visit(r);
  return std::move(r.fields);
}

ojson ComponentTypes() {
  // Each type is made on an object of its own in a scratch engine, inside a construction
  // batch so that nothing wakes up, and thrown away again.
  Engine scratch;
  Scene scene(scratch, "(component types)", -1);
  scratch.BeginConstruction();
  std::vector<Object*> made;
  ojson list = ojson::array();
  for (const std::string& name : ComponentRegistry::Names()) {
    std::unique_ptr<Component> c = ComponentRegistry::Create(name);
    // A name for which the registry yields no component is left out of the list.
    if (!c) continue;
    Object* o = scene.CreateObject(name, nullptr);
    made.push_back(o);
    // Ownership moves into the object here, so the visit below has to use the returned raw pointer
    // and not `c`.
    Component* raw = o->AddComponent(std::move(c));
    ojson t = ojson::object();
    t["type"] = name;
    t["fields"] = ComponentFields(*raw);
    list.push_back(std::move(t));
  }
  // Done while the batch is still open, so that closing it finds these objects already inactive.
  for (Object* o : made) o->SetActive(false);
  scratch.EndConstruction();
  for (Object* o : made) scratch.DestroyNow(o);
  ojson doc = ojson::object();
  doc["components"] = std::move(list);
  return doc;
}

}  // namespace sim
