// RectTransform: the rectangle of a UI object relative to its parent's rectangle.
//
// Coordinates follow the usual UI layout convention: inside a canvas, x grows right and
// y grows up, anchors (0,0) are the parent's bottom-left corner and (1,1) its top-right.
// The rectangle's pivot sits at the anchor reference point (anchors lerped by the pivot)
// plus anchoredPosition; its size is the anchor span times the parent size plus
// sizeDelta. Rotation and scale come from the object's Transform, and anchoredPosition
// IS the Transform's local x/y, so tweens of the local position move UI objects too.
//
// Screen results (corners, hit tests, pointer positions) are in window pixels with the
// origin at the top-left and y down, like pointer events and screen draw commands.
// An object under a canvas without a RectTransform fills its parent's rectangle.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace engine {

class Canvas;

/// Where a UI object lies this frame.
struct UiLayout {
  /// Local units (y up, origin at the pivot) -> canvas units (origin at the canvas centre).
  Affine toCanvas;
  /// Local units -> screen pixels (y down).
  Affine toScreen;
  /// The rectangle in local units (x, y = bottom-left relative to the pivot).
  Rect rect;
  /// The root canvas, and its pixels per canvas unit.
  Canvas* canvas = nullptr;
  float scale = 1.f;
};

class RectTransform : public Component {
 public:
  TR_COMPONENT(RectTransform)
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  void Visit(FieldVisitor& v) override;

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  /// Sets anchors to the same point (a fixed-size rectangle).
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
  /// Stretches over the whole parent with no margins.
  void Stretch();

  /// The rectangle in local units (relative to the pivot), and its size.
  Rect rect() const;
  Vec2 size() const { Rect r = rect(); return {r.w, r.h}; }
  /// Sets sizeDelta so the rectangle gets this size with the current anchors.
  void SetSize(Vec2 size);

  /// Full layout, false when the object is not under a canvas.
  bool Layout(UiLayout& out) const;
  /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec2 out[4]) const;
  /// Axis-aligned bounds of the corners, in screen pixels.
  Rect ScreenRect() const;
  Vec2 ScreenCenter() const;
  /// The pivot's screen pixel.
  Vec2 ScreenPosition() const;
  /// Moves the object so its pivot lands on this screen pixel.
  void SetScreenPosition(Vec2 px);
  /// Changes the pivot and moves the object so the rectangle stays where it is.
  void SetPivotKeepRect(Vec2 newPivot);
  /// A screen pixel in this rectangle's local units (y up, relative to the pivot).
  bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  /// Layout of any object (with or without a RectTransform).
  static bool LayoutOf(const Object* o, UiLayout& out);
};

/// Inverse of an affine transform (identity when singular).
Affine Inverse(const Affine& m);

}  // namespace engine
