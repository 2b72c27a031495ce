/*
 * Scrolls a content rectangle by drag, inertia and an elastic or clamped edge, and settles it on
 * pages. Positions are compared in the viewport's local units and converted to the content
 * parent's units when the content moves. During a drag the placement comes from the positions
 * saved at its start, while LateUpdate samples a velocity that it uses after release to coast or
 * spring back. The pager moves the content through the scroller's own methods, and while settling
 * it clears the scroller's velocity so that inertia does not compete with it.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {
namespace {

// Turns a real overshoot into the smaller one shown, which approaches viewSize but does not reach
// it. An overshoot of 100 in a view of 100 gives (1 - 1/1.55) * 100, about 35.5, with the sign
// kept.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1.f - 1.f / ((std::fabs(over) * 0.55f / viewSize) + 1.f)) * viewSize * Sign(over);
}

// Critically damped spring towards target (the usual game-maths SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // True when the step has passed the target, or when it started there and did not move above it.
  // Landing exactly on the target prevents oscillation, and the velocity becomes 0.
  if ((target - current > 0.f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// ---------------------------------------------------------------- ScrollRect

void ScrollRect::Visit(FieldVisitor& v) {
  v.Field("content", content);
  v.Field("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Enum("movementType", movementType);
  v.Field("elasticity", elasticity);
  v.Field("inertia", inertia);
  v.Field("decelerationRate", decelerationRate);
}

unsigned ScrollRect::HandledPointerEvents() const {
  return PointerBit(PointerEventType::BeginDrag) | PointerBit(PointerEventType::Drag) | PointerBit(PointerEventType::EndDrag);
}

RectTransform* ScrollRect::viewRect() const { return viewport ? viewport.get() : GetComponent<RectTransform>(); }

bool ScrollRect::ScreenToView(Vec2 screen, Vec2& out) const {
  UiLayout l;
  // The layout is asked of the object rather than of a RectTransform, so a scroller without one
  // still works.
  if (!RectTransform::LayoutOf(viewport ? viewport->object() : object(), l)) return false;
  out = Inverse(l.toScreen).Apply(screen);
  return true;
}

Vec2 ScrollRect::ViewDeltaToContent(Vec2 d) const {
  RectTransform* c = content.get();
  if (!c || !c->transform().parent()) return d;
  UiLayout vl, pl;
  if (!RectTransform::LayoutOf(viewport ? viewport->object() : object(), vl) ||
      !RectTransform::LayoutOf(c->transform().parent()->object(), pl))
    return d;
  // Maps viewport units to the content parent's units by way of the screen. A delta has no
  // position, so only the linear part is applied and tx and ty are left out.
  Affine m = Inverse(pl.toScreen) * vl.toScreen;
  return {m.a * d.x + m.c * d.y, m.b * d.x + m.d * d.y};
}

void ScrollRect::MoveContent(Vec2 viewDelta) {
  if (RectTransform* c = content.get()) c->SetAnchoredPosition(c->anchoredPosition() + ViewDeltaToContent(viewDelta));
}

// Maps the content's four corners into viewport units and takes their axis-aligned box, so a
// rotated or scaled content is measured by the space it covers. Fails without content or when
// either rectangle has no layout.
bool ScrollRect::Bounds(Rect& cr, Rect& view) const {
  RectTransform* c = content.get();
  if (!c) return false;
  UiLayout vl, cl;
  if (!RectTransform::LayoutOf(viewport ? viewport->object() : object(), vl) || !c->Layout(cl)) return false;
  view = vl.rect;
  Affine m = Inverse(vl.toScreen) * cl.toScreen;
  const Rect& r = cl.rect;
  Vec2 p[4] = {m.Apply(Vec2{r.x, r.y}), m.Apply(Vec2{r.x, r.y + r.h}), m.Apply(Vec2{r.x + r.w, r.y + r.h}),
               m.Apply(Vec2{r.x + r.w, r.y})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  cr = {x0, y0, x1 - x0, y1 - y0};
  // Content smaller than the view is treated as view-sized around its pivot.
  for (int axis = 0; axis < 2; ++axis) {
    float csize = axis == 0 ? cr.w : cr.h, vsize = axis == 0 ? view.w : view.h;
    float excess = vsize - csize;
    if (excess <= 0) continue;
    // Content 60 wide in a view of 100 with pivot 0.5 is extended by 20 on both sides; with pivot
    // 0 it grows only to the right, so it rests at the left edge. Since the box is then at least
    // as large as the view, a gap can open at just one end of an axis.
    float piv = axis == 0 ? c->pivot.x : c->pivot.y;
    if (axis == 0) { cr.x -= excess * piv; cr.w = vsize; }
    else { cr.y -= excess * piv; cr.h = vsize; }
  }
  return true;
}

// The result is the move that closes the gap, not the gap's size. For a view of 0 to 100, content
// at 10 to 310 gives -10 and content at -250 to 50 gives +50. Disabled axes and unrestricted
// movement give 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect cr, view;
  if (!Bounds(cr, view)) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
    float cmin = (axis == 0 ? cr.x : cr.y) + At(delta, axis);
    float cmax = cmin + (axis == 0 ? cr.w : cr.h);
    float vmin = axis == 0 ? view.x : view.y;
    float vmax = vmin + (axis == 0 ? view.w : view.h);
    float minOffset = vmin - cmin, maxOffset = vmax - cmax;
    // The small tolerance keeps rounding errors from counting as an overshoot and restarting the
    // spring.
    if (minOffset < -0.001f) At(offset, axis) = minOffset;
    else if (maxOffset > 0.001f) At(offset, axis) = maxOffset;
  }
  return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
  Rect cr, view;
  if (!Bounds(cr, view)) return 0;
  float csize = axis == 0 ? cr.w : cr.h, vsize = axis == 0 ? view.w : view.h;
  float cmin = axis == 0 ? cr.x : cr.y, vmin = axis == 0 ? view.x : view.y;
  if (csize <= vsize) return vmin > cmin ? 1.f : 0.f;
  // Content 300 wide in a view of 100 can travel 200, so a content edge 50 before the view's edge
  // gives 0.25.
  return (vmin - cmin) / (csize - vsize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  Rect cr, view;
  if (!Bounds(cr, view)) return;
  float csize = axis == 0 ? cr.w : cr.h, vsize = axis == 0 ? view.w : view.h;
  float cmin = axis == 0 ? cr.x : cr.y, vmin = axis == 0 ? view.x : view.y;
  // Solves the normalized position for the content's minimum edge: with the view at 0, content
  // 300, view 100 and value 0.5, the edge goes to -100.
  float wantMin = vmin - value * (csize - vsize);
  Vec2 d;
  At(d, axis) = wantMin - cmin;
  MoveContent(d);
}

// Saves the pointer in viewport units and the content's position; OnDrag works from this pair.
// Clearing the velocity stops any coasting from an earlier drag.
void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  if (!content) return;
  if (!ScreenToView(e.position, pointerStart_)) return;
  contentStart_ = content->anchoredPosition();
  // The drag continues from where the press was, so no jump at the threshold.
  Vec2 press;
  if (ScreenToView(e.pressPosition, press)) pointerStart_ = press;
  dragging_ = true;
  velocity = {};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (!dragging_ || !content) return;
  Vec2 local;
  if (!ScreenToView(e.position, local)) return;
  Vec2 viewDelta = local - pointerStart_;
  if (!horizontal) viewDelta.x = 0;
  if (!vertical) viewDelta.y = 0;
  // Place the content at start + delta, then apply the edge rule to that placement.
  content->SetAnchoredPosition(contentStart_ + ViewDeltaToContent(viewDelta));
  Vec2 offset = CalculateOffset({});
  if (movementType == MovementType::Clamped) {
    MoveContent(offset);
  } else if (movementType == MovementType::Elastic) {
    Rect cr, view;
    if (Bounds(cr, view)) {
      // Beyond the edge the content follows the finger less and less.
      Vec2 rubber;
      for (int axis = 0; axis < 2; ++axis) {
        float o = At(offset, axis);
        // The offset o would pull the content fully back to the edge; subtracting the damped part
        // leaves that much overshoot visible. With o = -100 in a view of 100 the content moves
        // back about 64.5 and stays about 35.5 past the edge.
        if (o != 0) At(rubber, axis) = o - RubberDelta(o, axis == 0 ? view.w : view.h);
      }
      MoveContent(rubber);
    }
  }
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = engine().time().unscaledDeltaTime;
  // A zero step would also divide by zero in the velocity sample below.
  if (dt <= 0) return;
  Vec2 offset = CalculateOffset({});
  // While dragging, OnDrag alone places the content, so the spring and inertia wait for the
  // release.
  if (!dragging_ && (!(offset == Vec2{}) || !(velocity == Vec2{}))) {
    Vec2 move;  // viewport units
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(velocity, axis);
        float now = 0;
        // The offset is measured afresh each frame, so the spring runs from 0 to that offset and
        // its result is directly the distance to move.
        float next = SmoothDamp(now, At(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity, axis) = speed;
        At(move, axis) = next - now;
      } else if (inertia) {
        // The power makes the decay independent of frame rate: at 0.135 and 1/60 s the factor is
        // about 0.967, so a speed of 600 drops to about 580.
        float v = At(velocity, axis) * std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(velocity, axis) = v;
        At(move, axis) = v * dt;
      } else {
        At(velocity, axis) = 0;
      }
    }
    if (!horizontal) { move.x = 0; velocity.x = 0; }
    if (!vertical) { move.y = 0; velocity.y = 0; }
    MoveContent(move);
    // Measured again after the move, because the offset taken earlier does not include this
    // frame's coasting.
    if (movementType == MovementType::Clamped) MoveContent(CalculateOffset({}));
  }
  // Velocity in viewport units from how the content moved this frame while dragged.
  Rect cr, view;
  if (Bounds(cr, view)) {
    Vec2 pos{cr.x, cr.y};
    if (dragging_ && inertia && hasPrev_) {
      Vec2 nv = (pos - prevPosition_) / dt;
      // Blends towards the latest speed, about a sixth of the way per frame at 60 fps, so one
      // uneven frame before the release does not decide the coasting speed.
      velocity = Vec2::Lerp(velocity, nv, std::min(1.f, dt * 10.f));
    }
    // Stored when not dragging too, so the first sample of a new drag spans one frame and not the
    // time since the last drag.
    prevPosition_ = pos;
    hasPrev_ = true;
  }
}

// ---------------------------------------------------------------- PageSnapper

void PageSnapper::Visit(FieldVisitor& v) {
  v.Field("startingPage", startingPage);
  v.Field("fastSwipeTime", fastSwipeTime);
  v.Field("fastSwipeDistance", fastSwipeDistance);
  v.Field("snapSpeed", snapSpeed);
}

// Horizontal is the default; the pager is vertical only when the scroller allows vertical movement
// and not horizontal.
int PageSnapper::Axis() const {
  ScrollRect* s = scroll();
  return (s && !s->horizontal && s->vertical) ? 1 : 0;
}

int PageSnapper::pageCount() const {
  ScrollRect* s = scroll();
  if (!s || !s->content) return 0;
  int n = 0;
  for (Transform* ch : s->content->transform().children())
    if (ch->object()->activeSelf()) ++n;
  return n;
}

bool PageSnapper::OffsetToPage(int i, Vec2& delta) const {
  ScrollRect* s = scroll();
  if (!s || !s->content) return false;
  Transform* page = nullptr;
  int n = 0;
  for (Transform* ch : s->content->transform().children())
    if (ch->object()->activeSelf() && n++ == i) page = ch;
  if (!page) return false;
  UiLayout vl, pl;
  RectTransform* vr = s->viewRect();
  if (!vr || !vr->Layout(vl) || !RectTransform::LayoutOf(page->object(), pl)) return false;
  Vec2 pageCentre = Inverse(vl.toScreen).Apply(pl.toScreen.Apply(pl.rect.Center()));
  Vec2 viewCentre = vl.rect.Center();
  delta = {};
  At(delta, Axis()) = At(viewCentre, Axis()) - At(pageCentre, Axis());
  // Never rest outside the scroll range.
  Vec2 off = s->CalculateOffset(delta);
  delta = delta + off;
  return true;
}

int PageSnapper::NearestPage() const {
  int best = 0;
  float bestDist = std::numeric_limits<float>::max();
  for (int i = 0; i < pageCount(); ++i) {
    Vec2 d;
    if (!OffsetToPage(i, d)) continue;
    float dist = std::fabs(At(d, Axis()));
    // The strict comparison keeps the lower index on a tie.
    if (dist < bestDist) {
      bestDist = dist;
      best = i;
    }
  }
  return best;
}

void PageSnapper::Start() { GoToPage(startingPage, true); }

// Out-of-range indices are clamped, so callers may pass current_ plus or minus one at either end.
// Without pages nothing changes. The page is set before the listeners run, and a request for the
// current page still moves the content but does not notify.
void PageSnapper::GoToPage(int i, bool immediate) {
  int n = pageCount();
  if (n == 0) return;
  i = std::max(0, std::min(n - 1, i));
  bool changed = i != current_;
  current_ = i;
  if (ScrollRect* s = scroll()) s->StopMovement();
  if (immediate) {
    Vec2 d;
    if (OffsetToPage(i, d) && scroll()) scroll()->MoveContent(d);
    settling_ = false;
  } else {
    settling_ = true;
  }
  if (changed) {
    // The copy lets a listener add or remove entries in onPageChanged without disturbing this
    // loop.
    auto handlers = onPageChanged;
    for (auto& f : handlers)
      if (f) f(current_);
  }
}

void PageSnapper::OnBeginDrag(const PointerEvent&) {
  settling_ = false;
  dragStartTime_ = engine().time().unscaledTime;
}

void PageSnapper::OnEndDrag(const PointerEvent& e) {
  int axis = Axis();
  // Screen pixels along the pager's axis; moving towards the start shows the next page.
  float moved = axis == 0 ? e.position.x - e.pressPosition.x : e.position.y - e.pressPosition.y;
  double held = engine().time().unscaledTime - dragStartTime_;
  int target;
  // A fast swipe flips one page from the current one however far it went. With the default limits,
  // -150 pixels within 0.2 s goes to the next page, while a slower or shorter drag settles on the
  // nearest.
  if (held <= fastSwipeTime && std::fabs(moved) >= fastSwipeDistance) target = current_ + (moved < 0 ? 1 : -1);
  else target = NearestPage();
  // The page index grows rightwards and, for a vertical pager, downwards (screen y).
  GoToPage(target);
}

void PageSnapper::LateUpdate() {
  ScrollRect* s = scroll();
  if (!settling_ || !s || s->dragging()) return;
  // Repeated each frame of the settle, since velocity left in the scroller would push the content
  // away from the page.
  s->StopMovement();
  Vec2 d;
  if (!OffsetToPage(current_, d)) {
    settling_ = false;
    return;
  }
  float dt = engine().time().unscaledDeltaTime;
  // At 60 fps and speed 10 each frame covers about a sixth of the remaining distance. The cap at 1
  // keeps a long frame from overshooting: 0.25 s would otherwise give 2.5.
  float k = std::min(1.f, dt * snapSpeed);
  // Proportional steps shrink without ever quite arriving, so the last half unit is covered in one
  // move and the settle ends.
  if (d.Length() < 0.5f) {
    s->MoveContent(d);
    settling_ = false;
    return;
  }
  s->MoveContent(d * k);
}

}  // namespace engine

TWINROLL_COMPONENT(engine::ScrollRect);
TWINROLL_COMPONENT(engine::PageSnapper);
