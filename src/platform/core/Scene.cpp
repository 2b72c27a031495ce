/*
 * Holds each scene's objects and switches between scenes. A load request is resolved to an index,
 * from 0 up for the build list and from -2 down for code-built scenes, and then runs at once or
 * waits in pending_ for ProcessPending. DoLoad unloads the old scenes for a Single load, creates
 * the new Scene, has a builder or the file loader fill it between BeginConstruction and
 * EndConstruction, and tells the listeners. Scenes own their objects, while active_ is a plain
 * pointer that must be reset before its scene is erased. The persistent scene lives outside
 * scenes_ and so outlasts Single loads.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

// The parent's scene wins over this one, so an object and its parent share an owner. The new
// object is linked straight into the tree and copies the parent's cached active state: under an
// inactive parent it starts inactive in the hierarchy though its own flag is on.
Object* Scene::CreateObject(std::string name, Transform* parent) {
  Scene* home = parent ? parent->object()->scene() : this;
  auto o = std::make_unique<Object>(home, std::move(name));
  Object* raw = o.get();
  raw->serial_ = engine_.NextSerial();
  home->objects_.push_back(std::move(o));
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    raw->activeInHierarchy_ = parent->object()->activeInHierarchy();
  }
  return raw;
}

std::vector<Object*> Scene::RootObjects() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->destroying()) out.push_back(o.get());
  return out;
}

Object* Scene::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name() == name && !o->destroying()) return o.get();
  return nullptr;
}

// ---------------------------------------------------------------- SceneManager

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  persistent_ = std::make_unique<Scene>(engine, "DontDestroyOnLoad", -1);
  persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

int SceneManager::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

// A repeated name replaces the function in its slot. Slots must not move, because queued loads
// refer to them by position.
void SceneManager::RegisterBuilder(const std::string& name, SceneBuilder b) {
  for (auto& [n, f] : builders_)
    if (n == name) { f = std::move(b); return; }
  builders_.emplace_back(name, std::move(b));
}

namespace {
bool Known(const std::vector<std::pair<std::string, SceneBuilder>>& b, const std::string& n) {
  return std::any_of(b.begin(), b.end(), [&](auto& p) { return p.first == n; });
}
}  // namespace

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  int idx = BuildIndexOf(name);
  if (idx < 0 && !Known(builders_, name)) {
    Log::Error("Scene '" + name + "' is not in the build list");
    return false;
  }
  // Position 0 becomes -2 and position 3 becomes -5; -1 stays free as the not-found value.
  if (idx < 0) {
    // A code-built scene outside the build list: index -(position+2).
    for (size_t i = 0; i < builders_.size(); ++i)
      if (builders_[i].first == name) idx = -static_cast<int>(i) - 2;
  }
  // Unloading mid-frame could free objects whose code is still running, so the request waits; true
  // then means queued, not loaded.
  if (engine_.inFrame()) {
    pending_.push_back({idx, mode, nullptr, false, {}, {}, 0});
    return true;
  }
  DoLoad(idx, mode);
  return true;
}

bool SceneManager::LoadScene(int index, LoadSceneMode mode) {
  if (index < 0 || index >= static_cast<int>(build_.size())) {
    Log::Error("Scene with build index " + std::to_string(index) + " is not in the build list");
    return false;
  }
  return LoadScene(build_[static_cast<size_t>(index)].name, mode);
}

// Queues even outside a frame. An unknown name gives an operation that is already done, so a
// caller polling isDone does not wait for ever, but completed is not called for it.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  int idx = BuildIndexOf(name);
  if (idx < 0 && !Known(builders_, name)) {
    Log::Error("Scene '" + name + "' is not in the build list");
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  if (idx < 0)
    for (size_t i = 0; i < builders_.size(); ++i)
      if (builders_[i].first == name) idx = -static_cast<int>(i) - 2;
  // A framesLeft of 1 makes the first ProcessPending report 0.9 and requeue, and the second one
  // load.
  pending_.push_back({idx, mode, op, false, {}, {}, 1});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index, LoadSceneMode mode) {
  if (index < 0 || index >= static_cast<int>(build_.size())) {
    Log::Error("Scene with build index " + std::to_string(index) + " is not in the build list");
    auto op = std::make_shared<AsyncOperation>();
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  return LoadSceneAsync(build_[static_cast<size_t>(index)].name, mode);
}

// The name is looked up only when the request is processed, so it can match a scene that LoadScene
// queued earlier in the same frame.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name, std::function<void()> done) {
  auto op = std::make_shared<AsyncOperation>();
  Pending p{0, LoadSceneMode::Additive, op, true, name, std::move(done), 0};
  pending_.push_back(std::move(p));
  return op;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

std::vector<Scene*> SceneManager::allScenes() const {
  auto out = loadedScenes();
  out.push_back(persistent_.get());
  return out;
}

void SceneManager::ProcessPending() {
  if (pending_.empty()) return;
  // Taking the list first lets callbacks and builders queue new work without disturbing this loop;
  // that work runs on the next call.
  auto work = std::move(pending_);
  pending_.clear();
  for (auto& p : work) {
    if (p.unload) {
      Scene* s = GetSceneByName(p.unloadName);
      if (!s) Log::Warning("UnloadScene: '" + p.unloadName + "' is not loaded");
      else DoUnload(s);
      // The operation completes even when no such scene was loaded, so waiters are released.
      if (p.op) { p.op->progress = 1; p.op->isDone = true; if (p.op->completed) p.op->completed(*p.op); }
      if (p.done) p.done();
      continue;
    }
    if (p.framesLeft > 0) {
      // An asynchronous load reports progress for a frame before it activates.
      if (p.op) p.op->progress = 0.9f;
      --p.framesLeft;
      pending_.push_back(std::move(p));
      continue;
    }
    DoLoad(p.index, p.mode);
    if (p.op) {
      p.op->progress = 1;
      p.op->isDone = true;
      if (p.op->completed) p.op->completed(*p.op);
    }
  }
}

// Roots go through the engine first; clear() then frees whatever the scene still owns, such as
// roots already being destroyed, which RootObjects leaves out. active_ is nulled before the erase
// frees the scene, then falls back to the last scene left.
void SceneManager::DoUnload(Scene* s) {
  auto roots = s->RootObjects();
  for (Object* o : roots) engine_.DestroyNow(o);
  s->objects_.clear();
  if (active_ == s) active_ = nullptr;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& u) { return u.get() == s; });
  if (it != scenes_.end()) scenes_.erase(it);
  if (!active_ && !scenes_.empty()) active_ = scenes_.back().get();
}

void SceneManager::DoLoad(int index, LoadSceneMode mode) {
  BuildEntry entry;
  const SceneBuilder* builder = nullptr;
  if (index <= -2) {
    // Undoes the mapping: -5 gives slot 3.
    auto& b = builders_[static_cast<size_t>(-index - 2)];
    entry.name = b.first;
    builder = &b.second;
  } else {
    entry = build_[static_cast<size_t>(index)];
    for (auto& [n, f] : builders_)
      if (n == entry.name) builder = &f;
  }
  if (mode == LoadSceneMode::Single) {
    while (!scenes_.empty()) DoUnload(scenes_.back().get());
  }
  Log::Debug("loading scene " + entry.name);
  scenes_.push_back(std::make_unique<Scene>(engine_, entry.name, index < 0 ? -1 : index));
  Scene* s = scenes_.back().get();
  if (mode == LoadSceneMode::Single || !active_) active_ = s;

  std::string error;
  bool ok = true;
  engine_.BeginConstruction();
  if (builder) ok = (*builder)(*s, entry, error);
  else if (fileLoader_) ok = fileLoader_(*s, entry, error);
  else { ok = false; error = "no loader for scene files"; }
  if (!ok) {
    // A broken scene never half-runs: drop what was built and keep an empty scene.
    auto roots = s->RootObjects();
    for (Object* o : roots) engine_.DestroyNow(o);
    s->objects_.clear();
    lastError_ = "Scene " + entry.name + ": " + error;
    Log::Error(lastError_);
  } else {
    lastError_.clear();
  }
  // Set even after a failure: the empty scene counts as loaded and the listeners still hear of it.
  s->loaded_ = true;
  engine_.EndConstruction();
  for (size_t i = 0; i < loaded_.size(); ++i) loaded_[i](*s);
}

// Ownership moves with the unique_ptr, so object addresses and pointers to them stay valid. Parent
// links are not touched: a root that still has a parent would leave its tree spanning two scenes.
// The final sort puts an arriving serial 4 between 2 and 9.
void Scene::MoveSubtree(Object* root, Scene* to) {
  Scene* from = root->scene();
  if (from == to) return;
  std::vector<Object*> sub;
  std::vector<Transform*> stack{&root->transform()};
  while (!stack.empty()) {
    Transform* x = stack.back();
    stack.pop_back();
    sub.push_back(x->object());
    for (auto* c : x->children()) stack.push_back(c);
  }
  for (Object* m : sub) {
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(), [&](auto& u) { return u.get() == m; });
    if (it != from->objects_.end()) {
      to->objects_.push_back(std::move(*it));
      from->objects_.erase(it);
    }
    m->scene_ = to;
  }
  // Keep creation order within the receiving scene.
  std::stable_sort(to->objects_.begin(), to->objects_.end(), [](auto& a, auto& b) { return a->serial_ < b->serial_; });
}

void DontDestroyOnLoad(Object* o) {
  if (!o) return;
  Object* root = o;
  while (root->transform().parent()) root = root->transform().parent()->object();
  if (root != o) Log::Warning("DontDestroyOnLoad only works on root objects; keeping the root of " + o->name());
  Scene::MoveSubtree(root, &o->engine().scenes().persistentScene());
}

}  // namespace engine
