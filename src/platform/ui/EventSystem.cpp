/*
 * Turns the frame's pointer events into callbacks on UI objects and offers presses that miss the
 * UI to a world handler. Hit tests and draw numbering share one sorted list of graphics, built
 * afresh for each query, so what is drawn on top is also hit first. Each pointer id has a State
 * that PointerDown fills, PointerMove updates and PointerUp winds down, which is why events must
 * be replayed in the order they arrived. Objects are held there through Ref and checked again
 * before each send, because a callback may change the scene.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {
namespace {

Object* ParentOf(Object* o) { return o->transform().parent() ? o->transform().parent()->object() : nullptr; }

// The index counts graphics across all the canvases in the order they were collected, and breaks
// ties between equal sorting orders.
struct Item {
  Graphic* g;
  int order;
  int index;
};

// Visits parents before children, so a child gets a higher index and lies on top. An inactive or
// dying object cuts off its whole subtree, while a disabled graphic drops out alone and its
// children are still visited.
void Collect(Object* o, int& index, std::vector<Item>& out) {
  if (!o->activeInHierarchy() || o->destroying()) return;
  for (auto* g : o->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    Canvas* sc = Canvas::SortingCanvasOf(o);
    out.push_back({g, sc ? sc->sortingOrder : 0, index++});
  }
  for (Transform* ch : o->transform().children()) Collect(ch->object(), index, out);
}

std::vector<Item> AllGraphics(const Engine& e) {
  std::vector<Item> items;
  int index = 0;
  for (Canvas* c : e.FindObjectsOfType<Canvas>()) {
    // Nested canvases are reached through their root. Starting a walk from them as well would list
    // their graphics twice.
    if (!c->enabled() || !c->isRootCanvas()) continue;
    Collect(c->object(), index, items);
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  return items;
}

// The walk begins at the object itself, so a mask also limits a graphic on its own object. The
// point is taken into each mask's local space, which keeps the test right for a rotated or scaled
// mask. A point must lie inside every enabled mask on the way up that has a layout.
bool InsideMasks(Object* o, Vec2 p) {
  for (Object* x = o; x; x = ParentOf(x)) {
    auto* m = x->GetComponent<RectMask2D>();
    if (!m || !m->enabled()) continue;
    UiLayout l;
    if (!RectTransform::LayoutOf(x, l)) continue;
    if (!l.rect.Contains(Inverse(l.toScreen).Apply(p))) return false;
  }
  return true;
}

void Call(Component* c, PointerEventType t, const PointerEvent& e) {
  switch (t) {
    case PointerEventType::Down: c->OnPointerDown(e); break;
    case PointerEventType::Up: c->OnPointerUp(e); break;
    case PointerEventType::Click: c->OnPointerClick(e); break;
    case PointerEventType::BeginDrag: c->OnBeginDrag(e); break;
    case PointerEventType::Drag: c->OnDrag(e); break;
    case PointerEventType::EndDrag: c->OnEndDrag(e); break;
    case PointerEventType::Enter: c->OnPointerEnter(e); break;
    case PointerEventType::Exit: c->OnPointerExit(e); break;
    case PointerEventType::Move: break;
  }
}

}  // namespace

std::vector<Graphic*> EventSystem::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  for (auto& it : AllGraphics(engine())) out.push_back(it.g);
  return out;
}

// Numbers restart at 0 each frame. Graphic::Draw turns them into depth, so this has to run after
// the hierarchy has settled and before drawing.
void EventSystem::AfterLateUpdate() {
  int i = 0;
  for (auto& it : AllGraphics(engine())) it.g->SetDrawIndex(i++);
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 p) const {
  std::vector<Graphic*> hits;
  auto items = AllGraphics(engine());
  // Draw order runs back to front, so reading it in reverse gives the topmost graphic first, which
  // RaycastTop relies on.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->g;
    if (!g->raycastTarget) continue;
    if (!CanvasGroup::BlocksRaycastsAt(g->object())) continue;
    if (!g->Raycast(p) || !InsideMasks(g->object(), p)) continue;
    hits.push_back(g);
  }
  return hits;
}

Graphic* EventSystem::RaycastTop(Vec2 p) const {
  auto hits = RaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

// Tests each component's mask for the bit of this event kind and returns the object, not the
// component. Send then calls all enabled components there, including those that are no handlers
// themselves.
Object* EventSystem::HandlerFor(Object* o, PointerEventType type) {
  unsigned bit = PointerBit(type);
  for (Object* x = o; x; x = ParentOf(x))
    for (auto& c : x->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && c->enabled() && !c->removed() && (h->HandledPointerEvents() & bit)) return x;
    }
  return nullptr;
}

void EventSystem::Send(Object* target, PointerEventType type, const PointerEvent& e) {
  if (!target || target->destroying() || !target->activeInHierarchy()) return;
  // The components are copied into references first because a callback may add or remove some,
  // which would upset a loop over the live list. Each one is checked again just before its call,
  // so one removed or disabled by an earlier callback is skipped.
  std::vector<Ref<Component>> cs;
  for (auto& c : target->components()) cs.emplace_back(c.get());
  for (auto& r : cs) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled() || c->removed()) continue;
    Call(c, type, e);
  }
}

const PointerEvent* EventSystem::GetPointerEvent(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second.ev;
}

bool EventSystem::IsPointerOverUI(int id) const {
  auto it = pointers_.find(id);
  return it != pointers_.end() && it->second.ev.pressed && !it->second.world && it->second.press;
}

void EventSystem::BeginFrame() {
  auto* input = engine().FindModule<Input>();
  if (!input) return;
  for (const InputEvent& e : input->pointerEvents()) {
    switch (e.type) {
      case InputEvent::Type::PointerDown: PointerDown(e.pointerId, e.position); break;
      case InputEvent::Type::PointerMove: PointerMove(e.pointerId, e.position); break;
      case InputEvent::Type::PointerUp: PointerUp(e.pointerId, e.position); break;
      default: break;
    }
  }
}

// Compares handler objects, not hit graphics, so moving from a button's label to its background
// sends nothing. The old object gets its exit before the new one gets its enter, and a null hit
// only sends the exit.
void EventSystem::UpdateEnter(State& s, Object* hit) {
  Object* target = hit ? HandlerFor(hit, PointerEventType::Enter) : nullptr;
  if (s.enter.get() == target) return;
  if (Object* old = s.enter.get()) Send(old, PointerEventType::Exit, s.ev);
  s.enter.Reset(target);
  if (target) Send(target, PointerEventType::Enter, s.ev);
}

void EventSystem::PointerDown(int id, Vec2 pos) {
  if (!enabled) return;
  // A second press without a release first ends the old one at its last position, so the object
  // holding it gets its pointer-up before the state is overwritten.
  if (auto it = pointers_.find(id); it != pointers_.end() && it->second.ev.pressed) PointerUp(id, it->second.ev.position);
  State& s = pointers_[id];
  s.ev = PointerEvent{};
  s.ev.pointerId = id;
  s.ev.position = s.ev.pressPosition = pos;
  s.ev.pressed = true;
  s.ev.pressTime = engine().time().unscaledTime;
  // The enter reference is left alone here: a hovering mouse has already entered its object, and
  // UpdateEnter needs the old value to tell whether anything changed.
  s.press.Reset(nullptr);
  s.drag.Reset(nullptr);
  s.dragCandidate.Reset(nullptr);
  s.world = false;
  s.eligibleForClick = false;

  Graphic* g = RaycastTop(pos);
  Object* hit = g ? g->object() : nullptr;
  s.ev.pointerCurrentRaycast = hit;
  if (g) {
    UiLayout l;
    if (RectTransform::LayoutOf(hit, l)) s.ev.canvasScale = l.scale;
  }
  UpdateEnter(s, hit);
  if (!hit) {
    selected_.Reset(nullptr);
    // If the handler declines, the pointer stays tracked as pressed but has no press or drag
    // object, so its moves only bring enter and exit events.
    if (world_) s.world = world_(s.ev, PointerEventType::Down);
    return;
  }
  Object* press = HandlerFor(hit, PointerEventType::Down);
  // An object that takes clicks but not presses must still be remembered as the press, since
  // PointerUp compares the click handler with it.
  if (!press) press = HandlerFor(hit, PointerEventType::Click);
  s.press.Reset(press);
  // Looked up separately from the press because it may be another object, such as a scroll area
  // around a button. Nothing is sent to it until the pointer has moved far enough.
  s.dragCandidate.Reset(HandlerFor(hit, PointerEventType::Drag));
  s.eligibleForClick = true;
  s.ev.pointerPress = press;
  // Selection follows presses: a selectable control becomes selected, anything else clears it.
  Object* sel = nullptr;
  if (press)
    for (auto& c : press->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->IsSelectableHandler()) sel = press;
  // Set before the Down callback, so the callback sees the new selection and can still change it.
  selected_.Reset(sel);
  if (press) Send(press, PointerEventType::Down, s.ev);
}

void EventSystem::PointerMove(int id, Vec2 pos) {
  if (!enabled) return;
  State& s = pointers_[id];
  s.ev.pointerId = id;
  // The delta must be taken before the stored position is replaced.
  s.ev.delta = pos - s.ev.position;
  s.ev.position = pos;
  if (!s.ev.pressed) {
    // Hover (mouse without a button): only enter and exit.
    Graphic* g = RaycastTop(pos);
    s.ev.pointerCurrentRaycast = g ? g->object() : nullptr;
    UpdateEnter(s, s.ev.pointerCurrentRaycast);
    return;
  }
  // A pointer claimed by the world skips the hit test, so dragging it across a button does not
  // enter the button.
  if (s.world) {
    if (world_) world_(s.ev, PointerEventType::Drag);
    return;
  }
  Graphic* g = RaycastTop(pos);
  s.ev.pointerCurrentRaycast = g ? g->object() : nullptr;
  UpdateEnter(s, s.ev.pointerCurrentRaycast);
  // Distance is measured from the press point, not from the last move. With a threshold of 10, two
  // moves of 6 in the same direction start the drag on the second, at 12.
  if (!s.ev.dragging && s.dragCandidate && Vec2::Distance(pos, s.ev.pressPosition) >= dragThreshold) {
    s.ev.dragging = true;
    s.drag = s.dragCandidate;
    s.ev.pointerDrag = s.drag.get();
    Send(s.drag.get(), PointerEventType::BeginDrag, s.ev);
    if (s.press && s.press.get() != s.drag.get()) {
      // Someone else drags: the press ends here without a click.
      Send(s.press.get(), PointerEventType::Up, s.ev);
      s.press.Reset(nullptr);
      s.ev.pointerPress = nullptr;
      s.eligibleForClick = false;
    }
  }
  // The move that starts a drag also gets here, so BeginDrag is followed at once by a first Drag.
  if (s.ev.dragging && s.drag) Send(s.drag.get(), PointerEventType::Drag, s.ev);
}

void EventSystem::PointerUp(int id, Vec2 pos) {
  if (!enabled) return;
  auto it = pointers_.find(id);
  // A release without a press is ignored, for example one whose press came while the system was
  // disabled.
  if (it == pointers_.end() || !it->second.ev.pressed) return;
  State& s = it->second;
  s.ev.delta = pos - s.ev.position;
  s.ev.position = pos;
  s.ev.pressed = false;
  if (s.world) {
    if (world_) world_(s.ev, PointerEventType::Up);
    s.world = false;
    return;
  }
  Graphic* g = RaycastTop(pos);
  Object* hit = g ? g->object() : nullptr;
  s.ev.pointerCurrentRaycast = hit;
  Object* press = s.press.get();
  if (press) {
    Send(press, PointerEventType::Up, s.ev);
    Object* clickHandler = hit ? HandlerFor(hit, PointerEventType::Click) : nullptr;
    // Releasing over another child of the same button still clicks, because both points lead to
    // the same handler. A drag by the pressed object itself does not cancel the click; only a drag
    // by another object does.
    if (s.eligibleForClick && clickHandler == press) Send(press, PointerEventType::Click, s.ev);
  }
  // The dragging flag is cleared only after this, so the Up, Click and EndDrag callbacks can all
  // see that the release ended a drag.
  if (s.ev.dragging && s.drag) Send(s.drag.get(), PointerEventType::EndDrag, s.ev);
  s.ev.dragging = false;
  s.ev.pointerPress = nullptr;
  s.ev.pointerDrag = nullptr;
  s.press.Reset(nullptr);
  s.drag.Reset(nullptr);
  s.dragCandidate.Reset(nullptr);
  s.eligibleForClick = false;
  // A finger that lifts has left whatever it was over; the mouse stays where it is.
  if (id != kMousePointerId) {
    // The exit must be sent before the erase, which destroys the state that s refers to.
    UpdateEnter(s, nullptr);
    pointers_.erase(it);
  } else {
    UpdateEnter(s, hit);
  }
}

// Runs the normal press and release, hit test included, so an object lying on top receives the tap
// instead. True means that a layout was found, not that a click was delivered.
bool EventSystem::Tap(Object* o, int pointerId) {
  UiLayout l;
  if (!o || !RectTransform::LayoutOf(o, l)) return false;
  Vec2 c = l.toScreen.Apply(l.rect.Center());
  PointerDown(pointerId, c);
  PointerUp(pointerId, c);
  return true;
}

}  // namespace engine

TWINROLL_COMPONENT(engine::RectMask2D);
