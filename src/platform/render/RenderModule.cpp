/*
 * Turns the scene's renderables into a sorted command list for the backend once a frame. Render
 * builds the view from the main camera, sends visibility callbacks, gathers the draw commands,
 * sorts them and presents the result; Prepare runs the same path without callbacks, overlay or
 * presenting. The stages share list_, view_ and sorted_, and sorted_ holds pointers into list_, so
 * nothing may be added to the list between Sort and the last use of sorted_.
 */
#include "platform/render/RenderModule.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/render/NullBackend.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Logs what a component's callback throws and carries on, so one failing component does not end
// the frame for the others.
template <class F>
void Guarded(Component* c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of " + c->TypeName() + " on " + c->object()->name() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " of " + c->TypeName() + " on " + c->object()->name() + " failed");
  }
}

bool Usable(const Component* c) {
  return c && c->awakened() && c->enabled() && !c->removed() && !c->object()->destroying() &&
         c->object()->activeInHierarchy();
}

// Sends a visibility callback to every component of the renderable's object.
void Notify(Object* o, bool visible) {
  // A callback may destroy the object or change its components, so the guard and the size are
  // tested again before each step.
  Ref<Object> guard(o);
  for (size_t i = 0; guard && i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (c->removed() || !c->awakened()) continue;
    if (visible) Guarded(c, "OnBecameVisible", [&] { c->OnBecameVisible(); });
    else Guarded(c, "OnBecameInvisible", [&] { c->OnBecameInvisible(); });
  }
}

bool Empty(const Rect& r) { return r.w <= 0 && r.h <= 0; }

}  // namespace

RenderModule::RenderModule(Engine& e) : EngineModule(e), backend_(std::make_unique<NullBackend>()) {
  // A loaded scene's art is made ready before its first frame.
  e.scenes().AddLoadedListener([this](Scene&) { Prepare(); });
}
RenderModule::~RenderModule() = default;

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> b) {
  backend_ = b ? std::move(b) : std::make_unique<NullBackend>();
}

void RenderModule::ComponentDestroyed(Component* c) {
  // The lists hold raw pointers, so the component must leave them at once. The flag also covers a
  // removal followed by an addition, which could leave the count the same.
  dirty_ = true;
  if (auto* r = dynamic_cast<Renderable*>(c)) std::erase(renderables_, r);
  if (auto* cam = dynamic_cast<Camera*>(c)) std::erase(cameras_, cam);
}

void RenderModule::Refresh() {
  const auto& all = engine().allComponents();
  const Component* last = all.empty() ? nullptr : all.back();
  // A cheap test for change: additions show in the count or the last component, removals through
  // dirty_.
  if (!dirty_ && all.size() == seenComponents_ && last == seenLast_) return;
  renderables_.clear();
  cameras_.clear();
  for (Component* c : all) {
    if (!c) continue;
    if (auto* r = dynamic_cast<Renderable*>(c)) renderables_.push_back(r);
    else if (auto* cam = dynamic_cast<Camera*>(c)) cameras_.push_back(cam);
  }
  seenComponents_ = all.size();
  seenLast_ = last;
  dirty_ = false;
}

const std::vector<Renderable*>& RenderModule::renderables() {
  Refresh();
  return renderables_;
}

Camera* RenderModule::MainCamera() {
  Refresh();
  Camera* best = nullptr;
  for (Camera* c : cameras_) {
    if (!Usable(c)) continue;
    if (c->CompareTag("MainCamera")) return c;
    // The strict comparison lets the first camera found win when depths are equal. A usable camera
    // tagged MainCamera wins whatever its depth.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

void RenderModule::VisibilityPass(const Rect* view) {
  // Index loop over a copy: callbacks may add or remove renderables.
  std::vector<Ref<Renderable>> refs(renderables_.begin(), renderables_.end());
  for (auto& ref : refs) {
    Renderable* r = ref.get();
    if (!r || !r->awakened() || r->removed()) continue;
    Object* o = r->object();
    if (!Usable(r)) {
      if (r->isVisible()) {
        r->SetVisibleState(false);
        // A disabled renderer on a live object is no longer seen; an inactive object hears nothing.
        if (!o->destroying() && o->activeInHierarchy()) Notify(o, false);
      }
      continue;
    }
    Rect b;
    Guarded(r, "WorldBounds", [&] { b = r->WorldBounds(); });
    // A renderable without bounds counts as visible and gets no callback.
    if (Empty(b)) {
      r->SetVisibleState(true);
      continue;
    }
    // Without a camera `view` is null, so everything that has bounds becomes invisible.
    bool vis = view && Overlaps(b, *view);
    if (vis == r->isVisible()) continue;
    // The state is set before the callbacks run, so they already see the new value.
    r->SetVisibleState(vis);
    Notify(o, vis);
  }
}

Camera* RenderModule::MakeView(Rect& viewRect) {
  Refresh();
  Camera* cam = MainCamera();
  // Starts from defaults so nothing of an earlier camera remains. `viewRect` is written only when
  // a camera is found, so callers must check the result before using it.
  view_ = RenderView{};
  if (cam) {
    view_.hasCamera = true;
    view_.center = cam->Center();
    view_.orthographicSize = cam->orthographicSize;
    view_.background = cam->backgroundColor;
    viewRect = cam->ViewRect();
  }
  return cam;
}

int RenderModule::Gather() {
  list_.Clear();
  list_.pixelSize = view_.PixelSize(backend_->height());
  int drawn = 0;
  for (size_t i = 0; i < renderables_.size(); ++i) {
    Renderable* r = renderables_[i];
    if (!Usable(r)) continue;
    size_t before = list_.commands().size();
    Guarded(r, "Draw", [&] { r->Draw(list_); });
    ++drawn;
    auto& cmds = list_.commands();
    if (cmds.size() == before) continue;
    float z = r->transform().position().z;
    // Commands that left z at 0 take the object's depth; a command that set its own keeps it. For
    // an object at z 5, commands with z 0 and 2 end up at 5 and 2.
    if (z != 0)
      for (size_t k = before; k < cmds.size(); ++k)
        if (cmds[k].z == 0) cmds[k].z = z;
  }
  return drawn;
}

void RenderModule::Sort() {
  sorted_.clear();
  sorted_.reserve(list_.commands().size());
  for (const DrawCmd& c : list_.commands())
    if (c.space == Space::Screen || view_.hasCamera) sorted_.push_back(&c);
  std::sort(sorted_.begin(), sorted_.end(), [](const DrawCmd* a, const DrawCmd* b) {
    if (a->space != b->space) return a->space == Space::World;
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->order != b->order) return a->order < b->order;
    if (a->z != b->z) return a->z > b->z;
    // std::sort does not keep the order of equal elements, so the submission number settles ties.
    return a->seq < b->seq;
  });
}

void RenderModule::Prepare() {
  if (!drawing) return;
  auto t0 = Clock::now();
  // No visibility pass: notices go out with the first frame, as they always have.
  Rect viewRect;
  MakeView(viewRect);
  Gather();
  Sort();
  // Drawn, never shown: textures are rasterised and uploaded (and the drawing code warmed)
  // now, and the first frame clears it all.
  backend_->Prepare(view_, sorted_);
  stats_.prepareMs = Ms(t0, Clock::now());
}

void RenderModule::Render() {
  auto t0 = Clock::now();
  Rect viewRect;
  Camera* cam = MakeView(viewRect);
  VisibilityPass(cam ? &viewRect : nullptr);
  // The visibility callbacks may have added or destroyed components, so the lists are brought up
  // to date before Gather walks them.
  Refresh();
  int drawn = drawing ? Gather() : 0;
  // An empty list makes Sort give an empty result, so no commands of an earlier frame linger while
  // drawing is off.
  if (!drawing) list_.Clear();
  else
    for (const DrawCmd& c : overlay) list_.Add(c);
  auto t1 = Clock::now();
  Sort();
  auto t2 = Clock::now();
  if (drawing) {
    backend_->DrawFrame(view_, sorted_);
    backend_->Present();
  }
  auto t3 = Clock::now();
  stats_.gatherMs = Ms(t0, t1);
  stats_.sortMs = Ms(t1, t2);
  stats_.backendMs = Ms(t2, t3);
  stats_.renderables = drawn;
  stats_.commands = static_cast<int>(sorted_.size());
}

bool RenderModule::SaveScreenshot(const std::string& path) {
  // Drawn again because the backend can save only between DrawFrame and Present, and Render has
  // already presented. The pointers in sorted_ still hold, as list_ keeps its commands until the
  // next frame or Prepare.
  backend_->DrawFrame(view_, sorted_);
  bool ok = backend_->SaveScreenshot(path);
  if (ok) Log::Info("screenshot saved: " + path);
  else Log::Warning("screenshot not saved: " + path);
  return ok;
}

}  // namespace engine
