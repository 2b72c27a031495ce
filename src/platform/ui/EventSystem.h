// EventSystem: turns pointer input into UI events, and passes what misses the UI on to
// the world.
//
// For every pointer event of the frame (replayed in arrival order from the Input module,
// or fed directly), the UI is hit-tested first: the topmost Graphic under the point that
// has raycastTarget set, is active and enabled, is not under a CanvasGroup that stops
// raycasts and is not outside an enclosing RectMask2D. "Topmost" is the draw order:
// higher canvas sortingOrder first, then later in the hierarchy.
//
// Bubbling: an event goes to the nearest object, starting at the hit graphic's object and
// walking up its parents, that has an enabled component deriving from PointerHandler which
// takes that kind of event (HandledPointerEvents). Every enabled component of that object
// then gets the callback (OnPointerDown, ...). So a Text inside a Button delivers the
// Button's click, and a drag on a Button inside a ScrollRect drags the ScrollRect (the
// Button then gets its pointer-up and no click). Game components that want pointer events
// derive from PointerHandler as well as Component.
//
// Clicks: a click is sent on release when the object that took the press would also take
// a click at the release point, and no drag of another object started in between.
// Each pointer (mouse, every finger) is tracked on its own, so two buttons can be held at
// once. Presses that miss the UI go to the world handler, which may claim the pointer
// (return true) to get its moves (as Drag) and its release.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/PointerEvent.h"

namespace engine {

class Graphic;

constexpr unsigned PointerBit(PointerEventType t) { return 1u << static_cast<unsigned>(t); }
constexpr unsigned kAllPointerEvents = 0xFFFFu;

/// Marker for components that receive pointer events (see above).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// The event kinds this handler takes; others bubble on to the parents.
  virtual unsigned HandledPointerEvents() const { return kAllPointerEvents; }
  /// True for controls that become EventSystem::selected when pressed.
  virtual bool IsSelectableHandler() const { return false; }
};

/// Clips hit tests (not drawing) of its children to its rectangle: scroll viewports.
class RectMask2D : public Component {
 public:
  TR_COMPONENT(RectMask2D)
};

using WorldPointerHandler = std::function<bool(const PointerEvent&, PointerEventType)>;

class EventSystem : public EngineModule {
 public:
  explicit EventSystem(Engine& e) : EngineModule(e) {}
  /// Right after Input.
  int order() const override { return -900; }
  void BeginFrame() override;
  /// Numbers the graphics in draw order before rendering.
  void AfterLateUpdate() override;

  // Feeding pointers by hand (the Input module's events are replayed automatically).
  void PointerDown(int id, Vec2 pos);
  void PointerMove(int id, Vec2 pos);
  void PointerUp(int id, Vec2 pos);
  /// Down and up at the centre of `o`'s rectangle; false when `o` is not on a canvas.
  bool Tap(Object* o, int pointerId = 0);

  /// Graphics under a screen point that take raycasts, topmost first.
  std::vector<Graphic*> RaycastAll(Vec2 screen) const;
  Graphic* RaycastTop(Vec2 screen) const;
  bool IsPointerOverUI(Vec2 screen) const { return RaycastTop(screen) != nullptr; }
  /// True while the pointer is down and its press landed on the UI.
  bool IsPointerOverUI(int pointerId) const;
  /// Every active graphic of every canvas in draw order (back to front).
  std::vector<Graphic*> GraphicsInDrawOrder() const;

  /// The object that takes `type` for a hit on `o` (o or an ancestor), or null.
  static Object* HandlerFor(Object* o, PointerEventType type);
  /// Calls the event's callback on every enabled component of `target`.
  static void Send(Object* target, PointerEventType type, const PointerEvent& e);

  void SetWorldPointerHandler(WorldPointerHandler h) { world_ = std::move(h); }

  Object* selected() const { return selected_.get(); }
  void SetSelected(Object* o) { selected_.Reset(o); }

  /// Pixels a pressed pointer must move before a drag begins.
  float dragThreshold = 10.f;
  /// False ignores all pointers.
  bool enabled = true;
  /// State of a pointer (null when unknown).
  const PointerEvent* GetPointerEvent(int id) const;

 private:
  struct State {
    PointerEvent ev;
    Ref<Object> press, drag, enter, dragCandidate;
    bool eligibleForClick = false;
    bool world = false;
  };
  void UpdateEnter(State& s, Object* hit);

  std::map<int, State> pointers_;
  WorldPointerHandler world_;
  Ref<Object> selected_;
};

}  // namespace engine
