/*
 * Drives the frame and the life of objects and components. Frame advances the clocks, then runs
 * starts, fixed steps, updates, late updates and rendering with module calls in between, and
 * finally carries out queued destruction and scene changes. New objects go through Awaken, which
 * waits while a construction batch is open; RequestDestroy only marks, queues or schedules, and
 * ProcessDestroys and DestroyNow do the work. The passes share components_, so during a frame a
 * removed entry turns null and is erased at the end. The enabledCalled_ flag keeps OnEnable and
 * OnDisable paired.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {
// Engines nest: each one stores the engine that was current before it and puts that back when it
// is destroyed.
Engine* g_current = nullptr;

// Runs one callback; a throwing callback is logged and the game goes on.
template <class F>
inline void Safe(Component* c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of " + c->TypeName() + " on " + c->object()->name() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " of " + c->TypeName() + " on " + c->object()->name() + " failed");
  }
}
}  // namespace

Engine::Engine() {
  previous_ = g_current;
  g_current = this;
  scenes_ = std::make_unique<SceneManager>(*this);
  sequences_ = std::make_unique<SequenceScheduler>(*this);
  Log::SetClock([this] { return time_.unscaledTime; });
}

Engine::~Engine() {
  sequences_->StopAll();
  // Unload every scene so components get OnDisable/OnDestroy while modules still exist.
  for (Scene* s : scenes_->allScenes()) {
    for (Object* o : s->RootObjects()) DestroyNow(o);
  }
  scenes_.reset();
  modules_.clear();
  sequences_.reset();
  if (g_current == this) g_current = previous_;
  if (g_current) {
    // The log clock captured the engine being destroyed, so it must be pointed at the remaining
    // one or cleared.
    Engine* outer = g_current;
    Log::SetClock([outer] { return outer->time_.unscaledTime; });
  } else {
    Log::SetClock({});
  }
}

Engine& Engine::Current() {
  if (!g_current) {
    Log::Error("no engine is running");
    std::terminate();
  }
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::AddModule(std::unique_ptr<EngineModule> m) {
  modules_.push_back(std::move(m));
  // The sort is stable, so modules of equal order run in the order they were added.
  std::stable_sort(modules_.begin(), modules_.end(), [](auto& a, auto& b) { return a->order() < b->order(); });
}

// The frame loops walk this copy, so a module added during a callback does not disturb them and
// joins from the next snapshot.
std::vector<EngineModule*> Engine::ModuleSnapshot() const {
  std::vector<EngineModule*> v;
  v.reserve(modules_.size());
  for (auto& m : modules_) v.push_back(m.get());
  return v;
}

void Engine::Register(Component* c) { components_.push_back(c); }

// Batches nest, and only closing the outermost one wakes the waiting objects. Calls without an
// open batch do nothing.
void Engine::EndConstruction() {
  if (construction_ <= 0) return;
  if (--construction_ > 0) return;
  // Objects destroyed while the batch was open have turned null here.
  std::vector<Ref<Object>> refs;
  for (auto& r : pendingAwake_)
    if (r) refs.push_back(r);
  pendingAwake_.clear();
  // Sorting by serial fixes the wake order and also brings duplicates together, which unique
  // needs; an object may have been queued several times.
  std::sort(refs.begin(), refs.end(), [](const Ref<Object>& a, const Ref<Object>& b) { return a->serial_ < b->serial_; });
  refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
  for (auto& r : refs)
    if (Object* o = r.get(); o && !o->destroying() && o->activeInHierarchy()) Awaken(o);
}

void Engine::Awaken(Object* o) {
  if (constructing()) {
    pendingAwake_.emplace_back(o);
    return;
  }
  // A callback may destroy the object, so the guard is tested after each one before o is touched
  // again. Looping by index also reaches components that a callback adds.
  Ref<Object> guard(o);
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->awake_ || c->removed_) continue;
    // Set before the call, so a nested wake of the same object does not run Awake twice.
    c->awake_ = true;
    Safe(c, "Awake", [&] { c->Awake(); });
    if (!guard) return;
    // Checked after Awake because Awake may have disabled the component, deactivated the object or
    // already caused OnEnable.
    if (c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy()) {
      c->enabledCalled_ = true;
      Safe(c, "OnEnable", [&] { c->OnEnable(); });
      if (!guard) return;
    }
  }
}

void Engine::AwakenPending(Object* o) { Awaken(o); }

void Engine::NotifyActiveChanged(Object* o, bool active) {
  if (active) {
    // Awake for components that never ran it, OnEnable for the rest.
    Ref<Object> guard(o);
    for (size_t i = 0; i < o->components_.size() && guard; ++i) {
      Component* c = o->components_[i].get();
      if (c->removed_) continue;
      if (!c->awake_) {
        if (constructing()) { pendingAwake_.emplace_back(o); continue; }
        c->awake_ = true;
        Safe(c, "Awake", [&] { c->Awake(); });
      }
      if (guard && c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy()) {
        c->enabledCalled_ = true;
        Safe(c, "OnEnable", [&] { c->OnEnable(); });
      }
    }
  } else {
    // Deactivation ends the object's sequences for good; activating it again does not resume them.
    sequences_->StopOwnedBy(o);
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Safe(c, "OnDisable", [&] { c->OnDisable(); });
      }
    }
  }
  for (auto& m : modules_) m->ObjectActiveChanged(o, active);
}

// The flag is changed before the callback, so a callback that switches the component again sees
// the right state. Modules are told even when no callback was due.
void Engine::NotifyEnabledChanged(Component* c, bool enabled) {
  if (enabled && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    Safe(c, "OnEnable", [&] { c->OnEnable(); });
  } else if (!enabled && c->enabledCalled_) {
    c->enabledCalled_ = false;
    Safe(c, "OnDisable", [&] { c->OnDisable(); });
  }
  for (auto& m : modules_) m->ComponentEnabledChanged(c, enabled);
}

void Engine::RequestDestroy(Object* o, float delay) {
  if (!o || o->destroying_) return;
  if (delay > 0) {
    // The delay is counted in scaled game time, so it stands still while timeScale is 0.
    delayed_.push_back({Ref<Object>(o), time_.time + delay});
    return;
  }
  // The whole subtree is marked at once and drops out of updates and searches right away, but only
  // the root is queued, since DestroyNow collects the children itself.
  std::vector<Transform*> stack{&o->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->object()->destroying_ = true;
    for (auto* c : t->children()) stack.push_back(c);
  }
  destroyQueue_.emplace_back(o);
}

void Engine::RequestDestroy(Component* c) {
  if (!c || c->removed_) return;
  // The mark stops further updates immediately; OnDisable, OnDestroy and the deletion follow in
  // ProcessDestroys.
  c->removed_ = true;
  componentDestroyQueue_.emplace_back(c);
}

// Works in separate passes over the subtree: all OnDisable calls, then all OnDestroy calls, then
// module notices, and deletion last. Thus a callback can still reach any object of the subtree.
void Engine::DestroyNow(Object* root) {
  if (!root) return;
  std::vector<Object*> sub;
  std::vector<Transform*> stack{&root->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    sub.push_back(t->object());
    // Children are pushed in reverse so that they pop in their own order, giving parents before
    // children and siblings first to last.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  for (Object* o : sub) o->destroying_ = true;
  // Callbacks first, while every object of the subtree still exists.
  for (Object* o : sub) {
    sequences_->StopOwnedBy(o);
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Safe(c, "OnDisable", [&] { c->OnDisable(); });
      }
    }
  }
  for (Object* o : sub) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awake_) Safe(c, "OnDestroy", [&] { c->OnDestroy(); });
      // Stops sequences that a callback may have started after the first stop.
      sequences_->StopOwnedBy(c);
    }
  }
  for (Object* o : sub) {
    for (auto& c : o->components_)
      for (auto& m : modules_) m->ComponentDestroyed(c.get());
    for (auto& m : modules_) m->ObjectDestroyed(o);
  }
  // Unhook the root from its parent, then delete the subtree.
  Transform& rt = root->transform();
  // Only the root has a parent that survives, so only its link must be removed to leave no pointer
  // to a deleted transform.
  if (rt.parent()) {
    auto& v = rt.parent()->children_;
    v.erase(std::find(v.begin(), v.end(), &rt));
    rt.parent_ = nullptr;
  }
  for (Object* o : sub) {
    *o->alive_ = false;
    for (auto& c : o->components_) {
      *c->alive_ = false;
      auto it = std::find(components_.begin(), components_.end(), c.get());
      // The slot is nulled, not erased, because a pass over components_ may be running and relies
      // on its indexes.
      if (it != components_.end()) *it = nullptr;
    }
  }
  componentsDirty_ = true;
  // The scenes are gathered before anything is deleted, as scene_ is read from the objects
  // themselves.
  std::vector<Scene*> touched;
  for (Object* o : sub)
    if (std::find(touched.begin(), touched.end(), o->scene_) == touched.end()) touched.push_back(o->scene_);
  for (Scene* s : touched) {
    std::erase_if(s->objects_, [&](const std::unique_ptr<Object>& u) {
      return u->destroying_ && std::find(sub.begin(), sub.end(), u.get()) != sub.end();
    });
  }
  // Outside a frame no pass is walking the list, so the null slots can go at once.
  if (!inFrame_) {
    std::erase(components_, nullptr);
    componentsDirty_ = false;
  }
}

void Engine::ProcessDestroys() {
  for (size_t i = 0; i < delayed_.size();) {
    if (!delayed_[i].obj) { delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i)); continue; }
    if (delayed_[i].at <= time_.time) {
      Object* o = delayed_[i].obj.get();
      delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
      // The entry is removed first and the object joins the ordinary queue, which the loop below
      // empties in this same call.
      RequestDestroy(o, 0);
      continue;
    }
    ++i;
  }
  // OnDestroy may destroy more; loop until quiet.
  for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
    // The queue is moved out so that requests made by callbacks collect in a fresh one for the
    // next round. Whatever is left after 16 rounds waits for the next call, which keeps endless
    // chains from hanging the frame.
    auto cq = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& r : cq) {
      Component* c = r.get();
      // The component may have gone already, together with its object.
      if (!c) continue;
      Object* o = c->object_;
      sequences_->StopOwnedBy(c);
      if (c->enabledCalled_) { c->enabledCalled_ = false; Safe(c, "OnDisable", [&] { c->OnDisable(); }); }
      if (c->awake_) Safe(c, "OnDestroy", [&] { c->OnDestroy(); });
      for (auto& m : modules_) m->ComponentDestroyed(c);
      auto it = std::find(components_.begin(), components_.end(), c);
      if (it != components_.end()) *it = nullptr;
      componentsDirty_ = true;
      // This deletes the component, so it comes after the callbacks and module notices that still
      // use it.
      std::erase_if(o->components_, [&](auto& u) { return u.get() == c; });
    }
    auto q = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : q)
      if (Object* o = r.get()) DestroyNow(o);
  }
}

template <class F>
void Engine::EachActive(F&& f) {
  // The count is taken up front, so components added during the pass wait for the next one. The
  // checks are made just before each call, so one callback can still disable or destroy a later
  // component.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->enabled_ || !c->awake_ || c->removed_) continue;
    Object* o = c->object_;
    if (o->destroying_ || !o->activeInHierarchy()) continue;
    f(c);
  }
}

void Engine::RunStarts() {
  // Index loop: Start may add components, which then start in this same pass.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || c->started_ || !c->enabled_ || !c->awake_ || c->removed_) continue;
    Object* o = c->object_;
    if (o->destroying_ || !o->activeInHierarchy()) continue;
    // Set before the call, so a Start that throws is logged once and not tried again.
    c->started_ = true;
    Safe(c, "Start", [&] { c->Start(); });
  }
}

void Engine::RunFixedStep() {
  float dt = time_.fixedDeltaTime;
  time_.inFixedStep = true;
  float frameDt = time_.deltaTime;
  // Code that reads deltaTime during a fixed step gets the step length; the frame's value is put
  // back afterwards.
  time_.deltaTime = dt;
  EachActive([&](Component* c) {
    if (c->started_) Safe(c, "FixedUpdate", [&] { c->FixedUpdate(); });
  });
  for (EngineModule* m : ModuleSnapshot()) m->FixedStep(dt);
  time_.fixedTime += dt;
  ++time_.fixedStepCount;
  sequences_->TickFixed();
  time_.deltaTime = frameDt;
  time_.inFixedStep = false;
}

// Negative input counts as zero. The order of the phases is a contract for components and modules,
// and destruction waits until rendering is over.
void Engine::Frame(float realDt) {
  if (realDt < 0) realDt = 0;
  inFrame_ = true;
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDt;
  time_.unscaledTime += realDt;
  float scale = std::max(0.f, time_.timeScale);
  // The cap applies before the scale: 0.25 real seconds with a maximum of 0.1 and a scale of 0.5
  // give 0.05. The unscaled clock still advances by the full 0.25.
  time_.deltaTime = std::min(realDt, time_.maximumDeltaTime) * scale;
  time_.time += time_.deltaTime;

  for (EngineModule* m : ModuleSnapshot()) m->BeginFrame();
  RunStarts();

  if (time_.deltaTime > 0 && time_.fixedDeltaTime > 0) {
    accumulator_ += time_.deltaTime;
    // A little slack so a frame of exactly one step does not lose it to rounding.
    const double eps = 1e-7;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. At most 64 steps
    // run per frame; time beyond that stays in the accumulator.
    while (accumulator_ + eps >= time_.fixedDeltaTime && steps < 64) {
      accumulator_ -= time_.fixedDeltaTime;
      RunFixedStep();
      ++steps;
    }
    // The slack can let a step run slightly early and leave a tiny negative rest.
    if (accumulator_ < 0) accumulator_ = 0;
  }

  // Components created during the fixed steps get their Start here, before their first Update.
  RunStarts();
  EachActive([&](Component* c) {
    if (c->started_) Safe(c, "Update", [&] { c->Update(); });
  });
  sequences_->TickFrame();
  for (EngineModule* m : ModuleSnapshot()) m->AfterUpdate();
  EachActive([&](Component* c) {
    if (c->started_) Safe(c, "LateUpdate", [&] { c->LateUpdate(); });
  });
  for (EngineModule* m : ModuleSnapshot()) m->AfterLateUpdate();
  for (EngineModule* m : ModuleSnapshot()) m->Render();

  ProcessDestroys();
  scenes_->ProcessPending();
  // Runs again for destruction requested while the scene changes were processed.
  ProcessDestroys();
  if (componentsDirty_) {
    std::erase(components_, nullptr);
    componentsDirty_ = false;
  }
  for (EngineModule* m : ModuleSnapshot()) m->EndFrame();
  inFrame_ = false;
}

// ---------------------------------------------------------------- finding

void Engine::ForEachComponent(const std::function<void(Component*)>& f, bool includeInactive) const {
  for (Component* c : components_) {
    if (!c || c->removed_ || c->object_->destroying_) continue;
    if (!includeInactive && !c->object_->activeInHierarchy()) continue;
    f(c);
  }
}

// A plain name matches an active object at any depth. With a slash, as in "A/B", the first part
// must name an object without a parent, the rest is looked up below it, and activity is not
// checked here.
Object* Engine::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Scene* s : scenes_->allScenes()) {
    for (auto& u : s->objects()) {
      Object* o = u.get();
      if (o->destroying_ || o->name() != head) continue;
      if (slash == std::string::npos) {
        if (o->activeInHierarchy()) return o;
        continue;
      }
      if (o->transform().parent()) continue;
      if (Transform* t = o->transform().Find(path.substr(slash + 1))) return t->object();
    }
  }
  return nullptr;
}

std::vector<Object*> Engine::FindObjectsWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (Scene* s : scenes_->allScenes())
    for (auto& u : s->objects())
      if (!u->destroying_ && u->tag() == tag && u->activeInHierarchy()) out.push_back(u.get());
  return out;
}

// With several matches, the first in scene order and then object order is returned.
Object* Engine::FindWithTag(const std::string& tag) const {
  auto v = FindObjectsWithTag(tag);
  return v.empty() ? nullptr : v.front();
}

}  // namespace engine
