/*
 * Works out how a canvas scales to the screen, which canvas decides an object's sorting order, and
 * how groups combine their alpha and input locks over a subtree. The queries walk from an object
 * up through its transform parents at call time and cache nothing, so reparenting or toggling a
 * component shows in the next call. Scale comes from the outermost enabled canvas, while order
 * comes from the nearest enabled one that is a root or overrides sorting.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {
namespace {
const Object* ParentOf(const Object* o) {
  return o->transform().parent() ? o->transform().parent()->object() : nullptr;
}
}  // namespace

void Canvas::Visit(FieldVisitor& v) {
  v.Enum("renderMode", renderMode);
  v.Field("referenceResolution", referenceResolution);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
  v.Field("sortingOrder", sortingOrder);
  v.Field("overrideSorting", overrideSorting);
  v.Field("sortingLayerName", sortingLayerName);
}

void Canvas::Awake() {
  // Every canvas needs pointer events; the event system is created with the first one.
  engine().Module<EventSystem>();
}

// Blending the logarithms lets opposite ratios cancel. A screen twice as wide and half as tall as
// the reference has logs 1 and -1, so match 0.5 gives 2^0 = 1, where a plain average of the ratios
// would give 1.25. A size of zero or less yields 1, which keeps log2 in its range and canvasSize()
// from dividing by zero.
float Canvas::ScaleFor(Vec2 screen, Vec2 ref, float match) {
  if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1.f;
  float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
  return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

// The walk goes on to the top instead of stopping at the first canvas found, so the last enabled
// one wins. With no enabled canvas above, this one is its own root, even while disabled.
Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (const Object* o = ParentOf(object()); o; o = ParentOf(o))
    for (auto* c : o->GetComponents<Canvas>())
      if (c->enabled()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* r = rootCanvas();
  return ScaleFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, r->referenceResolution,
                  r->matchWidthOrHeight);
}

Vec2 Canvas::canvasSize() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

Canvas* Canvas::NearestOf(const Object* o) {
  for (; o; o = ParentOf(o))
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

Canvas* Canvas::SortingCanvasOf(const Object* o) {
  for (; o; o = ParentOf(o)) {
    auto* c = o->GetComponent<Canvas>();
    if (!c || !c->enabled()) continue;
    if (c->overrideSorting || c->isRootCanvas()) return c;
  }
  return nullptr;
}

// The search starts at the parent because this canvas is already known not to decide. A nested
// canvas with order 5 and no override under a root with order 2 therefore reports 2.
int Canvas::effectiveSortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  const Object* p = ParentOf(object());
  Canvas* c = p ? SortingCanvasOf(p) : nullptr;
  return c ? c->sortingOrder : sortingOrder;
}

void CanvasGroup::Visit(FieldVisitor& v) {
  v.Field("alpha", alpha);
  v.Field("interactable", interactable);
  v.Field("blocksRaycasts", blocksRaycasts);
  v.Field("ignoreParentGroups", ignoreParentGroups);
}

// Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents still
// applies its own alpha before the walk ends.
float CanvasGroup::AlphaOf(const Object* o) {
  float a = 1.f;
  for (; o; o = ParentOf(o))
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      a *= Clamp01(g->alpha);
      if (g->ignoreParentGroups) return a;
    }
  return a;
}

// The lock is tested before ignoreParentGroups, so a group with both set still locks its subtree.
// Without any enabled group the answer is true.
bool CanvasGroup::InteractableAt(const Object* o) {
  for (; o; o = ParentOf(o))
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  return true;
}

bool CanvasGroup::BlocksRaycastsAt(const Object* o) {
  for (; o; o = ParentOf(o))
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->blocksRaycasts) return false;
      if (g->ignoreParentGroups) return true;
    }
  return true;
}

}  // namespace engine

TWINROLL_COMPONENT(engine::Canvas);
TWINROLL_COMPONENT(engine::CanvasGroup);
