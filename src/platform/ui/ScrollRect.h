// ScrollRect: drags a content rectangle inside a viewport, with inertia and an elastic
// or clamped edge; PageSnapper: turns a ScrollRect into a pager that settles on the
// nearest page (a child of the content) after each drag. Both run on real time so they
// work while the game is paused.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
TWINROLL_ENUM_NAMES(MovementType, Unrestricted, Elastic, Clamped)

class ScrollRect : public Component, public PointerHandler {
 public:
  TR_COMPONENT(ScrollRect)
  Ref<RectTransform> content;
  /// The visible window (default: this object).
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Seconds the elastic edge takes to pull the content back.
  float elasticity = 0.1f;
  bool inertia = true;
  /// Fraction of the velocity left after one second.
  float decelerationRate = 0.135f;
  /// Content units per second (viewport space).
  Vec2 velocity;

  void Visit(FieldVisitor& v) override;
  void LateUpdate() override;
  unsigned HandledPointerEvents() const override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnDisable() override { dragging_ = false; velocity = {}; }

  bool dragging() const { return dragging_; }
  void StopMovement() { velocity = {}; }
  /// How far the content lies outside the allowed range after moving it by `delta`
  /// (viewport units; 0 when inside).
  Vec2 CalculateOffset(Vec2 delta) const;
  /// Content and viewport rectangles in viewport local units.
  bool Bounds(Rect& contentInView, Rect& view) const;
  /// Moves the content by a viewport-space delta.
  void MoveContent(Vec2 viewDelta);
  /// 0 = start (left / bottom) .. 1 = end.
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetNormalizedPosition(float v, int axis);
  RectTransform* viewRect() const;

 private:
  float NormalizedPosition(int axis) const;
  Vec2 ViewDeltaToContent(Vec2 d) const;
  bool ScreenToView(Vec2 screen, Vec2& out) const;
  bool dragging_ = false;
  Vec2 pointerStart_, contentStart_, prevPosition_;
  bool hasPrev_ = false;
};

/// Pages are the content's active children in order; page i is "on" when its centre is at
/// the viewport's centre.
class PageSnapper : public Component {
 public:
  TR_COMPONENT(PageSnapper)
  int startingPage = 0;
  /// A release within this time after a drag of at least this many pixels flips a page.
  float fastSwipeTime = 0.3f;
  float fastSwipeDistance = 100.f;
  /// Speed of the settle (fraction of the remaining distance per second, x dt).
  float snapSpeed = 10.f;
  std::vector<std::function<void(int)>> onPageChanged;

  void Visit(FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

  int pageCount() const;
  int currentPage() const { return current_; }
  /// Scrolls to page i (clamped); `immediate` jumps there.
  void GoToPage(int i, bool immediate = false);
  void NextPage() { GoToPage(current_ + 1); }
  void PreviousPage() { GoToPage(current_ - 1); }
  /// The page whose centre is nearest the viewport's centre.
  int NearestPage() const;
  bool settling() const { return settling_; }

 private:
  ScrollRect* scroll() const { return GetComponent<ScrollRect>(); }
  int Axis() const;
  /// Viewport-space move that centres page i.
  bool OffsetToPage(int i, Vec2& delta) const;
  int current_ = 0;
  bool settling_ = false;
  double dragStartTime_ = 0;
};

}  // namespace engine
