// One pointer event as the UI and the world see it: a mouse button or a finger.
#pragma once
#include "platform/core/Math.h"

namespace engine {

class Object;

/// Pointer id of the mouse (its left button). Fingers are numbered from 0.
constexpr int kMousePointerId = -1;

/// What happened to a pointer in one event.
enum class PointerEventType { Down, Up, Click, BeginDrag, Drag, EndDrag, Enter, Exit, Move };

struct PointerEvent {
  /// kMousePointerId for the mouse, 0, 1, ... for fingers.
  int pointerId = kMousePointerId;
  /// Screen position in pixels (origin top-left, y down).
  Vec2 position;
  /// Where the pointer went down.
  Vec2 pressPosition;
  /// Movement since the previous event of this pointer, in pixels.
  Vec2 delta;
  /// Object that received the press (the handler the down bubbled to), null when none.
  Object* pointerPress = nullptr;
  /// Object receiving drag events, null when not dragging.
  Object* pointerDrag = nullptr;
  /// Object the pointer is over (the hit graphic's object), null when none.
  Object* pointerCurrentRaycast = nullptr;
  /// True once the pointer moved beyond the drag threshold while pressed.
  bool dragging = false;
  /// True while the button or finger is down.
  bool pressed = false;
  /// Real time (engine unscaled seconds) of the press.
  double pressTime = 0;
  /// Canvas scale factor of the canvas that was hit (1 when none): divide pixel deltas by it
  /// to get canvas units.
  float canvasScale = 1;
};

}  // namespace engine
