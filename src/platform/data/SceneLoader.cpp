/*
 * Builds live objects from scene and prefab JSON and collects problems as messages rather than
 * stopping at the first. A document passes the size and depth limits, then Builder merges each
 * JSON object with its prefabs into an ObjSpec (Collect) and creates the object from it (Make),
 * with JsonReader filling the component fields. References are queued in Build meanwhile and
 * resolved when all objects exist. This runs inside a construction batch, so Awake waits for
 * complete fields, and one error discards the whole build. The prefab cache and the format table
 * are shared, each under its own mutex.
 */
#include "platform/data/SceneLoader.h"

#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Utf8.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataDir.h"
#include "platform/data/Prefabs.h"

namespace engine {
namespace {

using json = nlohmann::json;

// ------------------------------------------------------------------ messages

std::string Describe(const json& j) {
  // Objects are named by kind only, while arrays and scalars are quoted. Text over 48 bytes is cut
  // at 45 and gets three dots. The replace handler matters because dump would otherwise throw on
  // bytes that are not UTF-8, in the middle of reporting an error.
  std::string s;
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: s = j.empty() ? "an empty array" : j.dump(-1, ' ', false, json::error_handler_t::replace); break;
    default: s = j.dump(-1, ' ', false, json::error_handler_t::replace); break;
  }
  if (s.size() > 48) s = std::string(Utf8Head(s, 45)) + "...";
  return s;
}

std::string Message(const std::string& file, const std::string& object, const std::string& component,
                    const std::string& field, const std::string& what) {
  // Empty parts are left out, so a full message reads like "a.json: object 'Root/Gun': component
  // Weapon: field 'speed': expected a number, got null".
  std::string m = file;
  // Long paths keep their start and end, cut between characters.
  std::string obj = object.size() > 160
                        ? std::string(Utf8Head(object, 60)) + "/.../" + std::string(Utf8Tail(object, 80))
                        : object;
  if (!obj.empty()) m += ": object '" + obj + "'";
  if (!component.empty()) m += ": component " + component;
  if (!field.empty()) m += ": field '" + field + "'";
  // Names and values come from the file: bytes that are not UTF-8 are quoted as \xNN.
  return Utf8Escaped(m + ": " + what);
}

// Deepest bracket nesting outside strings; stops counting once past `limit`.
int BracketDepth(const std::string& text, int limit) {
  // Runs over the raw text, so deep nesting is refused before the parser builds anything. Whether
  // brackets match in kind and number is left to the parser.
  int depth = 0, worst = 0;
  bool inString = false, escape = false;
  for (char ch : text) {
    if (inString) {
      // A character after a backslash is skipped, so in "\"[" the escaped quote does not end the
      // string and the bracket is not counted.
      if (escape) escape = false;
      else if (ch == '\\') escape = true;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') inString = true;
    else if (ch == '[' || ch == '{') {
      worst = std::max(worst, ++depth);
      // The first value past the limit answers the caller's comparison, so the rest of the text
      // need not be scanned.
      if (worst > limit) return worst;
    } else if (ch == ']' || ch == '}') --depth;
  }
  return worst;
}

// Parses text with the loader's limits. On failure `error` says why (without the file).
bool ParseLimited(const std::string& text, json& out, std::string& error) {
  // Checked here as well as in ReadFileLimited, because LoadSceneText passes text that was not
  // read from a file by this code. The shift by 20 turns bytes into MiB for the message.
  if (text.size() > kMaxSceneFileBytes) {
    error = "file is larger than " + std::to_string(kMaxSceneFileBytes >> 20) + " MiB";
    return false;
  }
  if (BracketDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    error = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " brackets";
    return false;
  }
  try {
    out = json::parse(text);
    return true;
  } catch (const json::exception& e) {
    std::string what = e.what();
    if (auto p = what.find("] "); what.rfind("[json.exception", 0) == 0 && p != std::string::npos) what = what.substr(p + 2);
    error = "broken JSON: " + Utf8Escaped(what);  // the parser quotes the raw bytes it read
  } catch (const std::exception& e) {
    error = std::string("broken JSON: ") + Utf8Escaped(e.what());
  }
  return false;
}

// Reads and parses one file with the loader's limits.
bool ReadJsonFile(const std::string& fullPath, json& out, std::string& error) {
  std::string text;
  bool tooLarge = false;
  if (!ReadFileLimited(fullPath, text, kMaxSceneFileBytes, &tooLarge)) {
    error = tooLarge ? "file is larger than " + std::to_string(kMaxSceneFileBytes >> 20) + " MiB"
                     : "cannot read the file";
    return false;
  }
  return ParseLimited(text, out, error);
}

// Scene formats other than JSON, by file-name extension.
std::mutex g_formatMutex;
// A function-local static exists from its first use, so a format may be registered during static
// initialisation of another source file. Callers hold g_formatMutex while they use the returned
// map.
std::map<std::string, SceneConverter>& Formats() {
  static std::map<std::string, SceneConverter> formats;
  return formats;
}

// A scene file as a document: JSON read as it stands, another format through its converter.
bool ReadSceneDoc(const std::string& path, json& doc, std::vector<std::string>& errors) {
  std::string error;
  // SceneFormatFor returns the converter by value and releases its lock, so the converter runs
  // unlocked and may look up formats itself. An empty converter means the file is read as JSON.
  if (SceneConverter convert = SceneFormatFor(path)) {
    std::string text;
    bool tooLarge = false;
    if (!ReadFileLimited(AssetPath(path), text, kMaxSceneFileBytes, &tooLarge)) {
      errors.push_back(path + ": " + (tooLarge ? "file is larger than " + std::to_string(kMaxSceneFileBytes >> 20) + " MiB"
                                               : std::string("cannot read the file")));
      return false;
    }
    // Remembered so that a converter that fails silently still gets a message below, while one
    // that explained itself is not reported a second time.
    size_t before = errors.size();
    bool ok = false;
    try {
      ok = convert(path, text, doc, errors);
    } catch (const std::exception& e) {
      errors.push_back(path + ": converting failed: " + e.what());
    } catch (...) {
      errors.push_back(path + ": converting failed");
    }
    if (!ok && errors.size() == before) errors.push_back(path + ": converting failed");
    return ok;
  }
  if (!ReadJsonFile(AssetPath(path), doc, error)) {
    errors.push_back(path + ": " + error);
    return false;
  }
  return true;
}

// ------------------------------------------------------------------ prefab cache

struct PrefabEntry {
  std::shared_ptr<const json> doc;  // null when the file failed
  std::string error;
  int64_t mtime = 0;
  // No real file has size -1, so a new entry differs from the file's stamp and gets read.
  int64_t size = -1;
};

std::mutex g_prefabMutex;
std::map<std::string, PrefabEntry> g_prefabs;

bool FileStamp(const std::string& path, int64_t& mtime, int64_t& size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // Whole nanoseconds, so two writes within the same second can still be told apart where the file
  // system records them.
  mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  size = static_cast<int64_t>(st.st_size);
  return true;
}

// The parsed prefab file, re-read when it changed on disk. Null with `error` on failure.
std::shared_ptr<const json> CachedPrefab(const std::string& fullPath, std::string& error, bool& missing) {
  missing = false;
  int64_t mtime = 0, size = -1;
  // A missing file adds nothing to the cache, so it is looked for again at the next request.
  // `missing` lets the caller say "not found" rather than quote a read error.
  if (!FileStamp(fullPath, mtime, size)) {
    missing = true;
    return nullptr;
  }
  // Held while the file is read and parsed, so two threads asking for the same prefab do not both
  // parse it; requests for other prefabs wait too.
  std::lock_guard<std::mutex> lock(g_prefabMutex);
  auto& e = g_prefabs[fullPath];
  // The stamp is stored before reading and covers failures as well: a broken prefab returns its
  // stored error until its size or time changes.
  if (e.size != size || e.mtime != mtime) {
    json doc;
    e.mtime = mtime;
    e.size = size;
    e.error.clear();
    e.doc.reset();
    if (ReadJsonFile(fullPath, doc, e.error)) e.doc = std::make_shared<const json>(std::move(doc));
  }
  error = e.error;
  // Shared ownership lets a build go on using this document after the entry is re-read or the
  // cache is cleared.
  return e.doc;
}

bool ValidPrefabName(const std::string& n) {
  // The name becomes part of a path below the assets folder. "ui/button" passes, while "/button"
  // and "../button" are refused, and so is "a..b", because two dots are rejected wherever they
  // stand.
  if (n.empty() || n.size() > 200 || n.front() == '/' || n.find("..") != std::string::npos) return false;
  // Taken as unsigned char because isalnum is undefined for negative values, which bytes above 127
  // would be where char is signed.
  for (unsigned char c : n)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '/' || c == '.' || c == ' ')) return false;
  return true;
}

// ------------------------------------------------------------------ discarding a failed build

// Holds the objects of a failed build until no construction batch is open: deleting
// objects inside a batch would leave the engine's pending-Awake list pointing at them.
class LoaderQuarantine final : public EngineModule {
 public:
  // Loading a scene is one moment when a batch may have closed; the end of the frame is the other.
  // Flush checks for itself, so both may call it freely.
  explicit LoaderQuarantine(Engine& e) : EngineModule(e) {
    e.scenes().AddLoadedListener([this](Scene&) { Flush(); });
  }
  void EndFrame() override { Flush(); }
  void Hold(Object* root) {
    if (!scene_) scene_ = std::make_unique<Scene>(engine(), "(discarded)", -1);
    // Detached first, so the object becomes a root of the holding scene, which is where Flush
    // looks.
    if (root->transform().parent()) root->transform().SetParent(nullptr, false);
    Scene::MoveSubtree(root, scene_.get());
  }
  void Flush() {
    // While a batch is open the objects simply stay held until a later call.
    if (!scene_ || engine().constructing()) return;
    for (Object* o : scene_->RootObjects()) engine().DestroyNow(o);
  }

 private:
  std::unique_ptr<Scene> scene_;
};

// Ends the construction batch opened for a build without waking anything it made, and
// removes those objects.
void DiscardAndEnd(Engine& engine, const std::vector<Ref<Object>>& roots) {
  for (auto& r : roots)
    if (Object* o = r.get()) o->SetActive(false);  // pending Awake skips inactive objects
  // Batches can nest: when a prefab is instantiated inside another build, constructing() stays
  // true after this call, and the objects go to the quarantine instead of being destroyed. With no
  // outer batch they are destroyed at once.
  engine.EndConstruction();
  for (auto& r : roots) {
    Object* o = r.get();
    if (!o) continue;
    if (engine.constructing()) engine.Module<LoaderQuarantine>().Hold(o);
    else engine.DestroyNow(o);
  }
}

// ------------------------------------------------------------------ the build

struct Layer {
  // Both pointers are borrowed. The JSON belongs to the caller's document or to Build::keep, and
  // the label to Build::files, so those must outlive the layer.
  const json* obj;           // the JSON object holding the fields
  const std::string* file;   // where it was written
  int scope;                 // where its references resolve first
};

struct Scope {
  // Index of the scope in which the prefab was named; -1 ends the outward search.
  int parent = -1;
  Object* root = nullptr;  // the prefab instance root (null for the file's own scope)
  // Objects of this scope and of the scopes nested in it, in creation order, so a search by name
  // finds the earliest.
  std::vector<Object*> objects;
  std::map<std::string, Object*> ids;
};

struct PendingRef {
  std::string target;  // without the '@'
  // An index rather than a pointer, because Build::scopes reallocates as it grows.
  int scope;
  std::string file, object, component, field;
  // Stores the object in the field; false means the object does not suit it, for instance for lack
  // of the right component.
  std::function<bool(Object*)> assign;
};

struct Build {
  Engine& engine;
  Scene& scene;
  std::vector<std::string>& errors;
  // Counts errors beyond the cap on the list as well. Success is judged by this number and not by
  // `errors`, which may hold messages from before the build.
  size_t errorCount = 0;
  std::string assets;
  // A deque does not move its elements on push_back, so the pointers Label hands out stay valid; a
  // vector would break them.
  std::deque<std::string> files;                     // stable file labels
  std::vector<std::shared_ptr<const json>> keep;     // documents specs point into
  std::vector<Scope> scopes;
  std::vector<PendingRef> refs;
  // What DiscardAndEnd has to remove if the build fails.
  std::vector<Ref<Object>> roots;

  Build(Engine& e, Scene& s, std::vector<std::string>& errs) : engine(e), scene(s), errors(errs) {
    assets = AssetsDir();
  }

  void Error(const std::string& file, const std::string& object, const std::string& component,
             const std::string& field, const std::string& what) {
    ++errorCount;
    if (errors.size() < kMaxLoadErrors) errors.push_back(Message(file, object, component, field, what));
  }
  const std::string* Label(const std::string& s) {
    files.push_back(s);
    return &files.back();
  }
  int NewScope(int parent) {
    // Growing the vector invalidates references to earlier scopes, so callers keep the returned
    // index.
    scopes.push_back({});
    scopes.back().parent = parent;
    return static_cast<int>(scopes.size()) - 1;
  }
};

// Reads component fields from one or more layers of JSON (a prefab's component and the
// overrides written on its instance); the last layer that has a key wins.
class JsonReader final : public FieldVisitor {
 public:
  // The prefix is empty for a component and something like "waves[1]." for a record inside it, so
  // messages show the full field path.
  JsonReader(Build& b, std::vector<Layer> layers, std::string object, std::string component, std::string prefix)
      : b_(b), layers_(std::move(layers)), object_(std::move(object)), component_(std::move(component)),
        prefix_(std::move(prefix)) {}

  /// The value of `name` (marking it as known), or null when no layer has it.
  const json* Find(const std::string& name, const Layer** from = nullptr) {
    visited_.push_back(name);
    // Searched from the last layer back. With a prefab layer {"speed": 2, "size": 1} and an
    // instance layer {"speed": 5}, speed gives 5 and size gives 1.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
      auto f = it->obj->find(name);
      if (f != it->obj->end()) {
        // The layer tells which file an error belongs to and, for a reference, the scope where its
        // search starts.
        if (from) *from = &*it;
        return &*f;
      }
    }
    return nullptr;
  }

  /// Reports every key that no Visit asked for.
  void CheckUnknown(std::initializer_list<const char*> reserved) {
    // Must run after Visit, since a key is known only once Find was asked for it. Each layer is
    // checked, so a misspelt key in the prefab is reported even when the instance overrides other
    // fields.
    for (auto& l : layers_) {
      for (auto it = l.obj->begin(); it != l.obj->end(); ++it) {
        const std::string& k = it.key();
        bool known = std::find(visited_.begin(), visited_.end(), k) != visited_.end();
        for (const char* r : reserved) known = known || k == r;
        if (!known) Bad(&l, k, "unknown field");
      }
    }
  }

  void Field(const char* n, bool& v) override {
    const Layer* l;
    // The pattern of the scalar fields: without the key the component keeps the value it was
    // constructed with, and a value of the wrong type is reported without changing it.
    if (auto* j = Find(n, &l)) {
      if (j->is_boolean()) v = j->get<bool>();
      else Expected(l, n, "true or false", *j);
    }
  }
  void Field(const char* n, int& v) override {
    const Layer* l;
    if (auto* j = Find(n, &l)) ToInt(l, n, *j, v);
  }
  void Field(const char* n, float& v) override {
    const Layer* l;
    if (auto* j = Find(n, &l)) ToFloat(l, n, *j, v);
  }
  void Field(const char* n, double& v) override {
    const Layer* l;
    if (auto* j = Find(n, &l)) {
      if (j->is_number() && std::isfinite(j->get<double>())) v = j->get<double>();
      else Expected(l, n, "a number", *j);
    }
  }
  void Field(const char* n, std::string& v) override {
    const Layer* l;
    if (auto* j = Find(n, &l)) {
      if (j->is_string()) v = j->get<std::string>();
      else Expected(l, n, "a string", *j);
    }
  }
  void Field(const char* n, Vec2& v) override {
    const Layer* l;
    if (auto* j = Find(n, &l)) ToVec2(l, n, *j, v);
  }
  void Field(const char* n, Vec3& v) override {
    const Layer* l;
    if (auto* j = Find(n, &l)) ToVec3(l, n, *j, v);
  }
  void Field(const char* n, Color& v) override {
    const Layer* l;
    if (auto* j = Find(n, &l)) ToColor(l, n, *j, v);
  }
  void EnumField(const char* n, int& v, EnumNames names) override {
    const Layer* l;
    const json* j = Find(n, &l);
    if (!j) return;
    if (j->is_string()) {
      const std::string& s = j->get_ref<const std::string&>();
      if (!EnumValueOf(names, s, v)) Bad(l, n, "unknown name " + Describe(*j) + " (allowed: " + EnumNameList(names) + ")");
      return;
    }
    // Files written before the names keep their integers.
    if (j->is_number()) ToInt(l, n, *j, v);
    else Expected(l, n, "one of " + EnumNameList(names) + " (or its number)", *j);
  }
  void Field(const char* n, std::vector<int>& v) override { List(n, v, &JsonReader::ToInt, "a list of integers"); }
  void Field(const char* n, std::vector<float>& v) override { List(n, v, &JsonReader::ToFloat, "a list of numbers"); }
  void Field(const char* n, std::vector<std::string>& v) override {
    List(n, v, &JsonReader::ToString, "a list of strings");
  }
  void Field(const char* n, std::vector<Vec2>& v) override { List(n, v, &JsonReader::ToVec2, "a list of [x, y]"); }
  void Field(const char* n, std::vector<Vec3>& v) override { List(n, v, &JsonReader::ToVec3, "a list of [x, y, z]"); }

  void Reference(const char* n, const char* typeName, std::function<bool(Object*)> assign,
                 std::function<Object*()>) override {
    const Layer* l;
    const json* j = Find(n, &l);
    if (!j) return;
    // The prefix is added here because OneRef reports the name exactly as it gets it, unlike Bad,
    // which adds the prefix itself.
    OneRef(l, prefix_ + n, *j, std::move(assign));
  }

  void ReferenceList(const char* n, const char* typeName, std::function<void(size_t)> resize,
                     std::function<bool(size_t, Object*)> assign, std::function<size_t()>,
                     std::function<Object*(size_t)>) override {
    const Layer* l;
    const json* j = Find(n, &l);
    if (!j) return;
    if (!j->is_array()) return Expected(l, n, "a list of references (\"@name\" or null)", *j);
    // The slots are made now, but most are filled later by ResolveReferences. The lambda therefore
    // keeps the index, and a null entry keeps its place in the list.
    resize(j->size());
    for (size_t i = 0; i < j->size(); ++i)
      OneRef(l, prefix_ + n + "[" + std::to_string(i) + "]", (*j)[i],
             [assign, i](Object* o) { return assign(i, o); });
  }

  void RecordList(const char* n, std::function<void(size_t)> resize, std::function<size_t()> size,
                  std::function<void(size_t, FieldVisitor&)> visitItem) override {
    const Layer* l;
    const json* j = Find(n, &l);
    if (!j) return;
    if (!j->is_array()) return Expected(l, n, "a list of records ({...})", *j);
    resize(j->size());
    // Asked again after resizing: should the component hold fewer records than requested, the loop
    // stops there instead of visiting one that does not exist.
    size_t have = size();
    for (size_t i = 0; i < j->size() && i < have; ++i) {
      const json& item = (*j)[i];
      std::string itemName = prefix_ + n + "[" + std::to_string(i) + "]";
      if (!item.is_object()) {
        b_.Error(*l->file, object_, component_, itemName, "expected a record ({...}), got " + Describe(item));
        continue;
      }
      // The record gets a single layer, so lists are not merged element by element: an instance
      // that writes the list replaces the prefab's list as a whole.
      JsonReader sub(b_, {Layer{&item, l->file, l->scope}}, object_, component_, itemName + ".");
      visitItem(i, sub);
      sub.CheckUnknown({"comment"});
    }
  }

 private:
  void Bad(const Layer* l, const std::string& n, const std::string& what) {
    b_.Error(*l->file, object_, component_, prefix_ + n, what);
  }
  void Expected(const Layer* l, const std::string& n, const std::string& what, const json& got) {
    Bad(l, n, "expected " + what + ", got " + Describe(got));
  }

  bool Number(const Layer* l, const std::string& n, const json& j, float& out) {
    if (!j.is_number()) {
      Expected(l, n, "a number", j);
      return false;
    }
    double d = j.get<double>();
    // Checked before the cast, because converting a double outside the float range is undefined.
    // 1e39 is a valid JSON number but exceeds FLT_MAX and is refused.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
      Bad(l, n, "number out of range: " + Describe(j));
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
  bool ToFloat(const Layer* l, const std::string& n, const json& j, float& v) {
    float f;
    if (!Number(l, n, j, f)) return false;
    v = f;
    return true;
  }
  bool ToInt(const Layer* l, const std::string& n, const json& j, int& v) {
    if (j.is_number_integer()) {
      // Signed and unsigned integers both arrive here; check the range in 64 bits.
      if (j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                 : (j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX)) {
        v = static_cast<int>(j.get<int64_t>());
        return true;
      }
      Bad(l, n, "number out of range: " + Describe(j));
      return false;
    }
    // A whole number written as a float is accepted: 3.0 gives 3, while 2.5 falls through to the
    // "an integer" message.
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) {
        v = static_cast<int>(d);
        return true;
      }
    }
    Expected(l, n, "an integer", j);
    return false;
  }
  bool ToString(const Layer* l, const std::string& n, const json& j, std::string& v) {
    if (!j.is_string()) {
      Expected(l, n, "a string", j);
      return false;
    }
    v = j.get<std::string>();
    return true;
  }
  bool ToVec2(const Layer* l, const std::string& n, const json& j, Vec2& v) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
      Expected(l, n, "[x, y]", j);
      return false;
    }
    // Read into a local first, so a bad y does not leave v with a new x and its old y.
    Vec2 r;
    if (!Number(l, n, j[0], r.x) || !Number(l, n, j[1], r.y)) return false;
    v = r;
    return true;
  }
  bool ToVec3(const Layer* l, const std::string& n, const json& j, Vec3& v) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) {
      Expected(l, n, "[x, y] or [x, y, z]", j);
      return false;
    }
    for (auto& e : j)
      if (!e.is_number()) {
        Expected(l, n, "[x, y] or [x, y, z]", j);
        return false;
      }
    // With [x, y] the z is that of the fresh r and not the one v had, because v is replaced whole.
    Vec3 r;
    if (!Number(l, n, j[0], r.x) || !Number(l, n, j[1], r.y)) return false;
    if (j.size() == 3 && !Number(l, n, j[2], r.z)) return false;
    v = r;
    return true;
  }
  bool ToColor(const Layer* l, const std::string& n, const json& j, Color& v) {
    static const char* kWhat = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1)";
    if (j.is_string()) {
      const std::string& s = j.get_ref<const std::string&>();
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
          std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isxdigit(c); })) {
        // Reads two hex digits at the given offset. "#FF8000" gives 255 from offset 1, 128 from 3
        // and 0 from 5, and alpha is 255 because the text has 7 characters.
        auto byte = [&](size_t i) { return static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)); };
        v = Color::Rgb(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
        return true;
      }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4) &&
               std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); })) {
      // Three channels leave alpha at 1.
      float c[4] = {1, 1, 1, 1};
      for (size_t i = 0; i < j.size(); ++i) {
        double d = j[i].get<double>();
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well.
        if (!(d >= 0 && d <= 1)) {
          Bad(l, n, "colour channel out of 0..1: " + Describe(j));
          return false;
        }
        c[i] = static_cast<float>(d);
      }
      v = Color(c[0], c[1], c[2], c[3]);
      return true;
    }
    Expected(l, n, kWhat, j);
    return false;
  }

  template <class T>
  void List(const char* n, std::vector<T>& v, bool (JsonReader::*one)(const Layer*, const std::string&, const json&, T&),
            const char* what) {
    const Layer* l;
    const json* j = Find(n, &l);
    if (!j) return;
    if (!j->is_array()) return Expected(l, n, what, *j);
    // Filled apart from v and moved in only if every element was good, so one bad entry leaves the
    // component's list as it was.
    std::vector<T> out(j->size());
    bool ok = true;
    // The conversion stands before "&& ok", so it still runs after a failure and all bad elements
    // get reported.
    for (size_t i = 0; i < j->size(); ++i)
      ok = (this->*one)(l, std::string(n) + "[" + std::to_string(i) + "]", (*j)[i], out[i]) && ok;
    if (ok) v = std::move(out);
  }

  void OneRef(const Layer* l, const std::string& field, const json& j, std::function<bool(Object*)> assign) {
    // Null needs no search and is assigned at once. Because the last layer wins, an instance can
    // clear a reference its prefab sets.
    if (j.is_null()) {
      assign(nullptr);
      return;
    }
    // The length test refuses a lone "@", which names nothing.
    if (!j.is_string() || j.get_ref<const std::string&>().size() < 2 || j.get_ref<const std::string&>()[0] != '@') {
      b_.Error(*l->file, object_, component_, field, "expected a reference (\"@name\" or null), got " + Describe(j));
      return;
    }
    // The scope is that of the layer holding the value: a reference written in a prefab is
    // searched for inside that instance first, and one written as an override starts in the file
    // that wrote it. The strings are copied, as the reader is gone by the time the reference is
    // resolved.
    b_.refs.push_back({j.get<std::string>().substr(1), l->scope, *l->file, object_, component_, field, std::move(assign)});
  }

  Build& b_;
  std::vector<Layer> layers_;
  std::string object_, component_, prefix_;
  std::vector<std::string> visited_;
};

// Everything one object gets from its file and from the prefabs it instantiates, the
// later layers overriding the earlier ones.
struct ObjSpec {
  struct Val {
    const json* v = nullptr;
    const std::string* file = nullptr;
  };
  Val name, tag, layer, active, position, rotation, scale;
  struct Id {
    std::string id;
    int scope;
    const std::string* file;
  };
  // Ids add up instead of overriding: an object can have one id inside its prefab and another in
  // the scene that instantiates it, each registered in its own scope.
  std::vector<Id> ids;
  struct Comp {
    std::string type;
    // Earliest first, the order JsonReader relies on to let overrides win.
    std::vector<Layer> layers;
  };
  std::vector<Comp> comps;
  struct Child {
    Layer layer;
    std::vector<std::string> chain;  // prefabs being expanded where the child was written
  };
  std::vector<Child> children;
  // One for each prefab in the object's chain. A prefab whose root is itself an instance of
  // another prefab gives two scopes with the same root object.
  std::vector<int> instanceScopes;
  int scope = -1;  // innermost scope the object belongs to
};

std::string DisplayName(const json& obj) {
  if (obj.is_object()) {
    // Used for paths in messages; the object's real name comes from the merged spec in Make. An
    // unnamed instance is therefore listed under its prefab's name.
    auto n = obj.find("name");
    if (n != obj.end() && n->is_string()) return n->get<std::string>();
    auto p = obj.find("prefab");
    if (p != obj.end() && p->is_string()) return p->get<std::string>();
  }
  return "Object";
}

class Builder {
 public:
  explicit Builder(Build& b) : b_(b) {}

  // Gathers `obj` (and the prefab chain under it) into `spec`.
  void Collect(const json& obj, const std::string* file, int scope, const std::string& path, int depth,
               ObjSpec& spec) {
    if (!obj.is_object()) {
      b_.Error(*file, path, "", "", "expected an object ({...}), got " + Describe(obj));
      // The caller goes on to Make even after this error, so the spec still needs a scope. The
      // object it makes goes away with the failed build.
      if (spec.scope < 0) spec.scope = scope;
      return;
    }
    // Expanded before the object's own keys, wherever "prefab" stands in the file, so the values
    // written beside it replace those of the prefab.
    if (auto p = obj.find("prefab"); p != obj.end()) Prefab(*p, file, scope, path, depth, spec);
    // If a prefab was expanded above, its nested Collect has already set the innermost scope,
    // which must not be replaced.
    if (spec.scope < 0) spec.scope = scope;

    for (auto it = obj.begin(); it != obj.end(); ++it) {
      const std::string& k = it.key();
      const json& v = it.value();
      // The slot changes only for a good value, so a mistyped override is reported while the
      // prefab's value stays in place.
      auto expect = [&](bool ok, ObjSpec::Val& slot, const char* what) {
        if (ok) slot = {&v, file};
        else b_.Error(*file, path, "", k, std::string("expected ") + what + ", got " + Describe(v));
      };
      if (k == "prefab" || k == "comment") continue;
      if (k == "name") expect(v.is_string(), spec.name, "a string");
      else if (k == "tag") expect(v.is_string(), spec.tag, "a string");
      else if (k == "active") expect(v.is_boolean(), spec.active, "true or false");
      else if (k == "layer") {
        bool ok = v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31 &&
                  !(v.is_number_unsigned() && v.get<uint64_t>() > 31);
        expect(ok, spec.layer, "a layer number 0..31");
      } else if (k == "position") {
        expect(IsVec(v, 2, 3), spec.position, "[x, y] or [x, y, z]");
      } else if (k == "rotation") {
        expect(IsNum(v), spec.rotation, "a number of degrees");
      } else if (k == "scale") {
        expect(IsNum(v) || IsVec(v, 2, 2), spec.scale, "a number or [sx, sy]");
      } else if (k == "id") {
        // Registered under the scope of the file that wrote it, so two instances of one prefab can
        // carry the same inner ids.
        if (v.is_string() && !v.get_ref<const std::string&>().empty())
          spec.ids.push_back({v.get<std::string>(), scope, file});
        else b_.Error(*file, path, "", k, "expected a non-empty string, got " + Describe(v));
      } else if (k == "components") {
        Components(v, file, scope, path, spec);
      } else if (k == "children") {
        // Children are appended to those the prefab brought and do not replace them. Each one
        // takes a copy of the prefab chain, because it is expanded later, in Make, when stack_ no
        // longer holds it.
        if (!v.is_array()) b_.Error(*file, path, "", k, "expected a list of objects, got " + Describe(v));
        else
          for (auto& c : v) spec.children.push_back({{&c, file, scope}, stack_});
      } else {
        b_.Error(*file, path, "", k, "unknown field");
      }
    }
  }

  // Creates the object described by `spec` and, recursively, its children.
  Object* Make(ObjSpec& spec, Transform* parent, const std::string& path, int depth) {
    std::string name = spec.name.v ? spec.name.v->get<std::string>() : "Object";
    Object* o = b_.scene.CreateObject(name, parent);
    // Only parentless objects are noted, since DiscardAndEnd works root by root.
    if (!parent) b_.roots.emplace_back(o);
    // Registers the object in its own scope and every scope around it, so a reference in the scene
    // file can name an object inside a prefab. With a prefab scope 1 whose parent is scene scope
    // 0, the object is added to 1 and then to 0.
    for (int k = spec.scope; k >= 0; k = b_.scopes[static_cast<size_t>(k)].parent)
      b_.scopes[static_cast<size_t>(k)].objects.push_back(o);
    for (int s : spec.instanceScopes) b_.scopes[static_cast<size_t>(s)].root = o;
    for (auto& id : spec.ids) {
      auto& ids = b_.scopes[static_cast<size_t>(id.scope)].ids;
      // emplace keeps the first object under a repeated id. The clash counts only within one
      // scope.
      if (!ids.emplace(id.id, o).second) b_.Error(*id.file, path, "", "id", "id '" + id.id + "' is used twice");
    }
    if (spec.tag.v) o->SetTag(spec.tag.v->get<std::string>());
    if (spec.layer.v) o->SetLayer(static_cast<int>(spec.layer.v->get<int64_t>()));
    Transform& t = o->transform();
    if (spec.position.v) {
      Vec3 p;
      // Floats fills x, y and z through one pointer, so they must stay adjacent and in this order
      // in Vec3. A two-number position leaves the z of p as it was.
      if (Floats(*spec.position.v, &p.x, 3, spec.position, path, "position")) t.SetLocalPosition(p);
    }
    if (spec.rotation.v) {
      float r = 0;
      if (Floats(*spec.rotation.v, &r, 1, spec.rotation, path, "rotation")) t.SetLocalRotation(r);
    }
    if (spec.scale.v) {
      Vec2 s{1, 1};
      if (spec.scale.v->is_number()) {
        // A single number scales both axes; only s.x is read.
        if (Floats(*spec.scale.v, &s.x, 1, spec.scale, path, "scale")) t.SetLocalScale(s.x);
      } else if (Floats(*spec.scale.v, &s.x, 2, spec.scale, path, "scale")) {
        t.SetLocalScale(s);
      }
    }

    for (auto& cs : spec.comps) {
      std::unique_ptr<Component> c = ComponentRegistry::Create(cs.type);
      if (!c) {
        // Creation moves on to the next component after an unknown type, so one load reports as
        // many mistakes as it can.
        b_.Error(*cs.layers.front().file, path, cs.type, "", "unknown component type '" + cs.type + "'");
        continue;
      }
      // Ownership passes to the object here, and the raw pointer is what the rest of the loop
      // uses. The component is attached before its fields are read.
      Component* raw = o->AddComponent(std::move(c));
      JsonReader reader(b_, cs.layers, path, cs.type, "");
      // Visit is the component's own code; catching here limits an exception to this component and
      // lets the others be read.
      try {
        raw->Visit(reader);
      } catch (const std::exception& e) {
        b_.Error(*cs.layers.front().file, path, cs.type, "", std::string("reading fields failed: ") + e.what());
      } catch (...) {
        b_.Error(*cs.layers.front().file, path, cs.type, "", "reading fields failed");
      }
      bool enabled = true;
      // Not left to Visit, because every component has it. Going through Find applies the layer
      // order and marks the key as known, so CheckUnknown need not list it.
      if (const Layer* l = nullptr; const json* e = reader.Find("enabled", &l)) {
        if (e->is_boolean()) enabled = e->get<bool>();
        else b_.Error(*l->file, path, cs.type, "enabled", "expected true or false, got " + Describe(*e));
      }
      if (!enabled) raw->SetEnabled(false);
      reader.CheckUnknown({"type", "comment"});
    }

    // Kept because the loop sets stack_ to each child's own chain, while the caller still relies
    // on the one it had.
    const std::vector<std::string> chain = stack_;
    for (auto& child : spec.children) {
      const Layer& c = child.layer;
      std::string childPath = path + "/" + DisplayName(*c.obj);
      // The level is checked before descending, which bounds the recursion between Make and
      // Collect.
      if (depth + 1 >= kMaxObjectDepth) {
        b_.Error(*c.file, childPath, "", "", "nesting deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        continue;
      }
      ObjSpec cs;
      // Restores the prefabs that were open where the child was written. If prefab "tree" has a
      // child that is again a "tree", the chain holds "tree" and Prefab reports the loop, though
      // the outer expansion ended long before.
      stack_ = child.chain;
      Collect(*c.obj, c.file, c.scope, childPath, depth + 1, cs);
      Make(cs, &o->transform(), childPath, depth + 1);
    }
    stack_ = chain;
    // The merged value decides, so an instance can write "active": true to switch on a prefab
    // saved as inactive.
    if (spec.active.v && !spec.active.v->get<bool>()) o->SetActive(false);
    return o;
  }

  // The instance of prefab `name` as a whole object (Prefabs::Instantiate).
  Object* MakePrefabRoot(const std::string& name, Transform* parent) {
    // Presents the request as a scene object that has nothing but a prefab name, so code and scene
    // files share the same expansion, checks and messages.
    json wrapper = json::object({{"prefab", name}});
    auto doc = std::make_shared<const json>(std::move(wrapper));
    // The spec points into this document, so it is kept for the life of the build.
    b_.keep.push_back(doc);
    const std::string* file = b_.Label("prefabs/" + name + ".json");
    ObjSpec spec;
    int scope = b_.NewScope(-1);
    Collect(*doc, file, scope, name, 0, spec);
    return Make(spec, parent, name, 0);
  }

 private:
  static bool IsNum(const json& v) { return v.is_number(); }
  static bool IsVec(const json& v, size_t lo, size_t hi) {
    return v.is_array() && v.size() >= lo && v.size() <= hi &&
           std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
  }
  // Reads a number or an array of numbers into `out`, refusing values a float cannot hold.
  bool Floats(const json& v, float* out, size_t n, const ObjSpec::Val& src, const std::string& path, const char* field) {
    for (size_t i = 0; i < n; ++i) {
      // Past the end of an array the element is null and is skipped: [3, 4] read with n = 3 sets
      // two values and leaves the third alone.
      const json& e = v.is_array() ? (i < v.size() ? v[i] : json()) : v;
      if (e.is_null()) continue;  // z left as it was
      double d = e.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        b_.Error(*src.file, path, "", field, "number out of range: " + Describe(v));
        return false;
      }
      out[i] = static_cast<float>(d);
    }
    return true;
  }

  void Prefab(const json& p, const std::string* file, int scope, const std::string& path, int depth, ObjSpec& spec) {
    // Like the other errors here, this drops the prefab only; Collect still reads the object's
    // remaining keys.
    if (!p.is_string()) return b_.Error(*file, path, "", "prefab", "expected a prefab name, got " + Describe(p));
    const std::string& name = p.get_ref<const std::string&>();
    if (!ValidPrefabName(name)) return b_.Error(*file, path, "", "prefab", "bad prefab name " + Describe(p));
    auto in = std::find(stack_.begin(), stack_.end(), name);
    if (in != stack_.end()) {
      std::string chain;
      // Spells out the loop: with "a" and "b" being expanded and "a" asked for again, the message
      // shows "a -> b -> a".
      for (auto it = in; it != stack_.end(); ++it) chain += *it + " -> ";
      return b_.Error(*file, path, "", "prefab", "prefab '" + name + "' includes itself (" + chain + name + ")");
    }
    // A prefab inside a prefab uses up a level just as a child does, so a long chain of prefabs is
    // bounded too.
    if (depth + 1 >= kMaxObjectDepth)
      return b_.Error(*file, path, "", "prefab", "nesting deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    std::string rel = "prefabs/" + name + ".json";
    std::string error;
    bool missing = false;
    auto doc = CachedPrefab(b_.assets + "/" + rel, error, missing);
    if (!doc) {
      if (missing) b_.Error(*file, path, "", "prefab", "prefab '" + name + "' not found (" + rel + ")");
      else b_.Error(*file, path, "", "prefab", "prefab '" + name + "' cannot be used: " + rel + ": " + error);
      return;
    }
    // The spec and its layers point into the document, and the cache may drop its own copy when
    // the file changes during the build.
    b_.keep.push_back(doc);
    // The new scope's parent is the place that named the prefab, so what is not found inside the
    // instance is searched for there.
    int s = b_.NewScope(scope);
    spec.instanceScopes.push_back(s);
    stack_.push_back(name);
    // From here messages name the prefab's file, while the object path stays that of the instance.
    Collect(*doc, b_.Label(rel), s, path, depth + 1, spec);
    stack_.pop_back();
  }

  void Components(const json& v, const std::string* file, int scope, const std::string& path, ObjSpec& spec) {
    if (!v.is_array()) return b_.Error(*file, path, "", "components", "expected a list of components, got " + Describe(v));
    // A component merges into one of the same type from an earlier layer (the prefab);
    // within one layer every entry is its own component.
    size_t earlier = spec.comps.size();
    // Each earlier component takes at most one override, in order. If the prefab has two
    // components of type T and the instance lists three, the first two merge into the prefab's and
    // the third is added as new.
    std::vector<bool> taken(earlier, false);
    for (size_t i = 0; i < v.size(); ++i) {
      const json& c = v[i];
      std::string field = "components[" + std::to_string(i) + "]";
      if (!c.is_object()) {
        b_.Error(*file, path, "", field, "expected a component ({\"type\": ...}), got " + Describe(c));
        continue;
      }
      auto t = c.find("type");
      if (t == c.end() || !t->is_string() || t->get_ref<const std::string&>().empty()) {
        b_.Error(*file, path, "", field, "a component needs \"type\": \"Name\"");
        continue;
      }
      const std::string& type = t->get_ref<const std::string&>();
      Layer layer{&c, file, scope};
      bool merged = false;
      for (size_t k = 0; k < earlier && !merged; ++k)
        if (!taken[k] && spec.comps[k].type == type) {
          taken[k] = true;
          // Appended last, so JsonReader finds its values before the prefab's.
          spec.comps[k].layers.push_back(layer);
          merged = true;
        }
      if (!merged) spec.comps.push_back({type, {layer}});
    }
  }

  Build& b_;
  std::vector<std::string> stack_;  // prefabs being expanded, outermost first
};

// ------------------------------------------------------------------ references

Object* FindBelow(Object* o, const std::string& rest) {
  Transform* t = o->transform().Find(rest);
  return t ? t->object() : nullptr;
}

Object* FindInScope(const Scope& s, const std::string& ref) {
  size_t slash = ref.find('/');
  if (slash == std::string::npos) {
    // An id goes before a name; among equal names the object created first is taken.
    if (auto it = s.ids.find(ref); it != s.ids.end()) return it->second;
    for (Object* o : s.objects)
      if (o->name() == ref) return o;
    return nullptr;
  }
  std::string head = ref.substr(0, slash), rest = ref.substr(slash + 1);
  // In a prefab whose root is "Robot", "Arm/Hand" first means Robot/Arm/Hand. If that fails, the
  // head is tried as an id and then as an object name.
  if (s.root)
    if (Object* o = FindBelow(s.root, ref)) return o;  // relative to the prefab's root
  if (auto it = s.ids.find(head); it != s.ids.end())
    if (Object* f = FindBelow(it->second, rest)) return f;
  // "a/b" starts at the scope's top-level objects first, then at any object named a.
  for (int pass = 0; pass < 2; ++pass) {
    for (Object* o : s.objects) {
      if (o->name() != head) continue;
      // Top-level means that the parent is absent or outside this scope, so the root of a prefab
      // placed under a scene object still counts as top in its own scope.
      bool top = true;
      if (Transform* p = o->transform().parent())
        top = std::find(s.objects.begin(), s.objects.end(), p->object()) == s.objects.end();
      if (top != (pass == 0)) continue;
      // A match on the head alone is not enough: when the rest is not found below it, the next
      // object of that name is tried.
      if (Object* f = FindBelow(o, rest)) return f;
    }
  }
  return nullptr;
}

Object* FindInScene(const Scene& scene, const std::string& ref) {
  size_t slash = ref.find('/');
  if (slash == std::string::npos) return scene.Find(ref);
  std::string head = ref.substr(0, slash), rest = ref.substr(slash + 1);
  // With a slash, the first part must name a root object. Several roots may share a name, and the
  // first that has the rest below it is taken.
  for (Object* r : scene.RootObjects())
    if (r->name() == head)
      if (Object* f = FindBelow(r, rest)) return f;
  return nullptr;
}

void ResolveReferences(Build& b) {
  for (auto& r : b.refs) {
    Object* found = nullptr;
    // Goes outward from where the reference was written, so an object inside the instance is
    // preferred to one of the same name in the scene.
    for (int k = r.scope; k >= 0 && !found; k = b.scopes[static_cast<size_t>(k)].parent)
      found = FindInScope(b.scopes[static_cast<size_t>(k)], r.target);
    // Reaches objects that were in the scene before this build, such as those a newly instantiated
    // prefab refers to.
    if (!found) found = FindInScene(b.scene, r.target);
    // Other scenes come last, so a match in the target scene takes precedence.
    if (!found)
      for (Scene* s : b.engine.scenes().allScenes())
        if (s != &b.scene && (found = FindInScene(*s, r.target))) break;
    if (!found) {
      b.Error(r.file, r.object, r.component, r.field, "no object '" + r.target + "' for reference '@" + r.target + "'");
      continue;
    }
    bool ok = false;
    // assign runs code supplied by the component; an exception is reported like a refusal.
    try {
      ok = r.assign(found);
    } catch (...) {
      ok = false;
    }
    if (!ok)
      b.Error(r.file, r.object, r.component, r.field,
              "object '" + found->Path() + "' has no component of the type this field needs");
  }
  b.refs.clear();
}

// Finishes a build: either wakes everything up or removes it all.
bool Finish(Build& b) {
  // Has to come before EndConstruction, which wakes the objects: Awake may use the references. Its
  // own errors also count in the decision below.
  ResolveReferences(b);
  if (b.errorCount > kMaxLoadErrors)
    b.errors.push_back("... and " + std::to_string(b.errorCount - kMaxLoadErrors) + " more errors");
  if (b.errorCount == 0) {
    b.engine.EndConstruction();
    return true;
  }
  // Ends the batch too, so either way out of Finish closes what the caller opened.
  DiscardAndEnd(b.engine, b.roots);
  return false;
}

bool BuildScene(Build& b, const std::string& label, const json& doc) {
  const std::string* file = b.Label(label);
  if (!doc.is_object()) {
    // Success is decided by the error count; LoadDoc does not look at this function's result.
    b.Error(label, "", "", "", "expected a scene ({\"objects\": [...]}), got " + Describe(doc));
    return false;
  }
  int scope = b.NewScope(-1);
  Builder builder(b);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "comment") continue;
    if (it.key() != "objects") {
      b.Error(label, "", "", it.key(), "unknown field");
      continue;
    }
    if (!it->is_array()) {
      b.Error(label, "", "", "objects", "expected a list of objects, got " + Describe(*it));
      continue;
    }
    // Objects are made one after another, yet a reference to a later one works, because references
    // are only queued here.
    for (auto& obj : *it) {
      ObjSpec spec;
      std::string path = DisplayName(obj);
      builder.Collect(obj, file, scope, path, 0, spec);
      builder.Make(spec, nullptr, path, 0);
    }
  }
  return true;
}

bool LoadDoc(Scene& scene, const std::string& label, const json& doc, std::vector<std::string>& errors, bool keep) {
  Build b(scene.engine(), scene, errors);
  // Needs exactly one matching end, which Finish or DiscardAndEnd supplies. That is why exceptions
  // are caught below instead of leaving the function with the batch open.
  b.engine.BeginConstruction();
  try {
    BuildScene(b, label, doc);
  } catch (const std::exception& e) {
    b.Error(label, "", "", "", std::string("loading failed: ") + e.what());
  } catch (...) {
    b.Error(label, "", "", "", "loading failed");
  }
  // Validation resolves references just to collect their errors, then removes the objects without
  // waking them.
  if (!keep) {
    ResolveReferences(b);
    DiscardAndEnd(b.engine, b.roots);
    return b.errorCount == 0;
  }
  return Finish(b);
}

}  // namespace

std::string AssetPath(const std::string& relative) {
  // An absolute path is used as it is; "scenes/a.json" is looked up below the assets folder.
  if (!relative.empty() && relative[0] == '/') return relative;
  return AssetsDir() + "/" + relative;
}

bool LoadSceneText(Scene& scene, const std::string& label, const std::string& text, std::vector<std::string>& errors) {
  json doc;
  std::string error;
  if (!ParseLimited(text, doc, error)) {
    errors.push_back(label + ": " + error);
    return false;
  }
  return LoadDoc(scene, label, doc, errors, true);
}

void RegisterSceneFormat(const std::string& extension, SceneConverter converter) {
  std::lock_guard<std::mutex> lock(g_formatMutex);
  // Registering an extension again replaces its converter.
  Formats()[extension] = std::move(converter);
}

SceneConverter SceneFormatFor(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_formatMutex);
  // Extensions are tried in the map's sorted order and the first matching ending wins, so for
  // "a.scene.json" an entry ".json" comes before ".scene.json". A path that consists of the
  // extension alone does not match.
  for (auto& [ext, convert] : Formats())
    if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0) return convert;
  return nullptr;
}

bool LoadSceneFile(Scene& scene, const std::string& path, std::vector<std::string>& errors) {
  json doc;
  if (!ReadSceneDoc(path, doc, errors)) return false;
  return LoadDoc(scene, path, doc, errors, true);
}

bool ValidateSceneFile(const std::string& path, std::vector<std::string>& errors) {
  // Messages the caller collected earlier must not make this file count as invalid.
  size_t before = errors.size();
  json doc;
  if (!ReadSceneDoc(path, doc, errors)) return false;
  // Noted before the scratch engine exists, while Current still means the caller's engine.
  Engine* outer = Engine::HasCurrent() ? &Engine::Current() : nullptr;
  {
    // The block fixes the order of destruction: the scene goes before the engine it belongs to,
    // and both are gone before the clock is set again.
    Engine scratch;
    Scene scene(scratch, "(validating)", -1);
    LoadDoc(scene, path, doc, errors, false);
  }
  // The scratch engine resets the log clock when it goes; give it back to the outer one.
  if (outer) Log::SetClock([outer] { return outer->time().unscaledTime; });
  return errors.size() == before;
}

void InstallSceneLoader(Engine& engine) {
  // Creates the module up front, so its listener and end-of-frame flush are in place before the
  // first failed build needs them.
  engine.Module<LoaderQuarantine>();
  engine.scenes().SetFileLoader([](Scene& scene, const BuildEntry& entry, std::string& error) {
    // A scene change is where the saves of the scene before it reach the disk for sure.
    WaitForPendingFlushes();
    if (entry.path.empty()) {
      error = "scene '" + entry.name + "' has no file";
      return false;
    }
    std::vector<std::string> errors;
    if (LoadSceneFile(scene, entry.path, errors)) return true;
    // Starts at 1 because the first message is returned through `error`; the others would
    // otherwise be lost, since the loader interface carries a single string.
    for (size_t i = 1; i < errors.size(); ++i) Log::Error(errors[i]);
    error = errors.empty() ? entry.path + ": failed" : errors.front();
    if (errors.size() > 1) error += " (and " + std::to_string(errors.size() - 1) + " more errors)";
    return false;
  });
}

bool ReadBuildList(const std::string& path, std::vector<BuildEntry>& out, std::string& error) {
  json doc;
  std::string why;
  if (!ReadJsonFile(AssetPath(path), doc, why)) {
    error = path + ": " + why;
    return false;
  }
  auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
  if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) {
    error = path + ": expected {\"scenes\": [{\"name\": ..., \"path\": ...}, ...]}";
    return false;
  }
  // Filled apart from `out`, so an error halfway leaves the caller's list unchanged.
  std::vector<BuildEntry> list;
  for (size_t i = 0; i < scenes->size(); ++i) {
    const json& e = (*scenes)[i];
    std::string where = path + ": scenes[" + std::to_string(i) + "]: ";
    // The contains checks must come first: operator[] on a const object requires the key to exist.
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("path") ||
        !e["path"].is_string()) {
      error = where + "expected {\"name\": \"...\", \"path\": \"...\"}, got " + Describe(e);
      return false;
    }
    BuildEntry b{e["name"].get<std::string>(), e["path"].get<std::string>()};
    // Scene names must be unique in the list; two names may still share a path.
    for (auto& prev : list)
      if (prev.name == b.name) {
        error = where + "scene name '" + b.name + "' is listed twice";
        return false;
      }
    list.push_back(std::move(b));
  }
  out = std::move(list);
  return true;
}

bool LoadBuildList(Engine& engine, const std::string& path) {
  std::vector<BuildEntry> list;
  std::string error;
  if (!ReadBuildList(path, list, error)) {
    Log::Error("build list: " + error);
    return false;
  }
  // Reached only with a complete list, so a failed read leaves the engine with the list it had.
  engine.scenes().SetBuildList(std::move(list));
  return true;
}

Object* Prefabs::Instantiate(Engine& engine, const std::string& prefab, Scene& scene, Transform* parent,
                             Vec2 position) {
  std::vector<std::string> errors;
  Build b(engine, scene, errors);
  // May open a batch inside another one, for example when called while a scene is loading; the new
  // objects then wait for the outer batch to end.
  engine.BeginConstruction();
  Object* root = nullptr;
  try {
    Builder builder(b);
    root = builder.MakePrefabRoot(prefab, parent);
    // Make has already noted a parentless root, while one under a parent is not noted. Clearing
    // first leaves exactly one entry in both cases.
    if (parent == nullptr) b.roots.clear();
    b.roots.emplace_back(root);
    // Set before Finish, so Awake already sees the final position.
    root->transform().SetPosition(position);
  } catch (const std::exception& e) {
    b.Error("prefabs/" + prefab + ".json", prefab, "", "", std::string("instantiating failed: ") + e.what());
  } catch (...) {
    b.Error("prefabs/" + prefab + ".json", prefab, "", "", "instantiating failed");
  }
  if (Finish(b)) return root;
  // The caller receives just a null pointer, so the collected messages are logged here.
  for (auto& e : errors) Log::Error("Instantiate " + prefab + ": " + e);
  return nullptr;
}

void Prefabs::ClearCache() {
  std::lock_guard<std::mutex> lock(g_prefabMutex);
  // Builds in progress hold their own shared pointers, so their documents stay alive.
  g_prefabs.clear();
}

}  // namespace engine
