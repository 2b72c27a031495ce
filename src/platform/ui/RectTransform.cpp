/*
 * Computes where UI objects lie by walking up the parents to an enabled root canvas and composing
 * one transform per level on the way back down. Sizes, corners, hit tests and screen positions are
 * derived from that walk, which is repeated for each query, so a result reflects the fields as
 * they are at that moment. Setters work backwards from a wanted size or pixel to sizeDelta or the
 * anchored position.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

Affine Inverse(const Affine& m) {
  float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return {};
  float id = 1.f / det;
  Affine r;
  r.a = m.d * id;
  r.b = -m.b * id;
  r.c = -m.c * id;
  r.d = m.a * id;
  // The translation is undone after the linear part: for scale 2 and tx 10, a is 0.5 and tx is -5,
  // so 10 maps back to 0.
  r.tx = -(r.a * m.tx + r.c * m.ty);
  r.ty = -(r.b * m.tx + r.d * m.ty);
  return r;
}

void RectTransform::Visit(FieldVisitor& v) {
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("pivot", pivot);
  v.Field("sizeDelta", sizeDelta);
  // The position lives in the Transform, so the visitor gets a copy, which is written back just
  // when the visitor changed it.
  Vec2 ap = anchoredPosition();
  v.Field("anchoredPosition", ap);
  if (!(ap == anchoredPosition())) SetAnchoredPosition(ap);
}

Vec2 RectTransform::anchoredPosition() const { return transform().localPosition().xy(); }
void RectTransform::SetAnchoredPosition(Vec2 p) { transform().SetLocalPosition(p); }

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  SetAnchoredPosition({0, 0});
}

// Recursive: the parent's layout is found first and this object is placed inside it. `out` is
// written only on success. A canvas that is disabled or not a root is laid out like an ordinary
// object.
bool RectTransform::LayoutOf(const Object* o, UiLayout& out) {
  if (!o) return false;
  auto* canvas = o->GetComponent<Canvas>();
  if (canvas && canvas->enabled() && canvas->isRootCanvas()) {
    // The root canvas covers the screen; its local origin is the screen centre.
    out.canvas = canvas;
    out.scale = canvas->scaleFactor();
    Vec2 size = canvas->canvasSize();
    out.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    out.toCanvas = Affine{};
    // The negative d flips y. With scale 2 on a 1600x1200 screen, the canvas's top-right corner
    // (400, 300) lands on pixel (1600, 0).
    out.toScreen = Affine{out.scale, 0, 0, -out.scale, Screen::width * 0.5f, Screen::height * 0.5f};
    return true;
  }
  Transform* pt = o->transform().parent();
  if (!pt) return false;
  UiLayout parent;
  if (!LayoutOf(pt->object(), parent)) return false;
  const Rect& P = parent.rect;
  Vec2 amin{0, 0}, amax{1, 1}, piv{0.5f, 0.5f}, delta{0, 0};
  if (auto* rt = o->GetComponent<RectTransform>()) {
    amin = rt->anchorMin;
    amax = rt->anchorMax;
    piv = rt->pivot;
    delta = rt->sizeDelta;
  }
  Vec2 pmin{P.x, P.y}, psize{P.w, P.h};
  Vec2 aMinPt{pmin.x + amin.x * psize.x, pmin.y + amin.y * psize.y};
  Vec2 aMaxPt{pmin.x + amax.x * psize.x, pmin.y + amax.y * psize.y};
  // With a parent 400 wide, anchors 0 to 1 and a delta of -20 give 380; with equal anchors the
  // span is 0 and the size is the delta itself.
  Vec2 size{aMaxPt.x - aMinPt.x + delta.x, aMaxPt.y - aMinPt.y + delta.y};
  Vec2 ref{aMinPt.x + (aMaxPt.x - aMinPt.x) * piv.x, aMinPt.y + (aMaxPt.y - aMinPt.y) * piv.y};
  const Transform& t = o->transform();
  Vec2 pivotPos = ref + t.localPosition().xy();
  out.canvas = parent.canvas;
  out.scale = parent.scale;
  out.rect = {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
  // Local space has its origin at the pivot, so rotation and scale act around the pivot.
  Affine local = Affine::TRS(pivotPos, t.localRotation(), t.localScale());
  out.toCanvas = parent.toCanvas * local;
  out.toScreen = parent.toScreen * local;
  return true;
}

bool RectTransform::Layout(UiLayout& out) const { return LayoutOf(object(), out); }

Rect RectTransform::rect() const {
  UiLayout l;
  if (Layout(l)) return l.rect;
  // Without a canvas there is no parent size for the anchors to span, so sizeDelta alone is the
  // size.
  return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

void RectTransform::SetSize(Vec2 s) {
  Vec2 cur = size();
  // Size and sizeDelta differ by the anchor span, which stays fixed here, so adding the difference
  // is exact. A stretched 380 with delta -20 set to 300 ends at delta -100.
  sizeDelta = sizeDelta + (s - cur);
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  UiLayout l;
  if (!Layout(l)) {
    for (int i = 0; i < 4; ++i) out[i] = {};
    return;
  }
  const Rect& r = l.rect;
  out[0] = l.toScreen.Apply({r.x, r.y});
  out[1] = l.toScreen.Apply({r.x, r.y + r.h});
  out[2] = l.toScreen.Apply({r.x + r.w, r.y + r.h});
  out[3] = l.toScreen.Apply({r.x + r.w, r.y});
}

Rect RectTransform::ScreenRect() const {
  Vec2 c[4];
  GetWorldCorners(c);
  // The minimum and maximum are needed even without rotation, because the y flip gives the local
  // bottom edge the larger screen y.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenCenter() const {
  UiLayout l;
  if (!Layout(l)) return {};
  return l.toScreen.Apply(Vec2{l.rect.x + l.rect.w * 0.5f, l.rect.y + l.rect.h * 0.5f});
}

Vec2 RectTransform::ScreenPosition() const {
  UiLayout l;
  if (!Layout(l)) return {};
  return l.toScreen.Apply(Vec2{0, 0});
}

void RectTransform::SetScreenPosition(Vec2 px) {
  UiLayout l;
  if (!Layout(l)) return;
  Transform* pt = transform().parent();
  UiLayout pl;
  if (!pt || !LayoutOf(pt->object(), pl)) return;
  // Both pixels are taken into the parent's units and only their difference is applied, so the
  // anchor reference point cancels out.
  Vec2 inParent = Inverse(pl.toScreen).Apply(px);
  Vec2 nowInParent = Inverse(pl.toScreen).Apply(l.toScreen.Apply(Vec2{0, 0}));
  SetAnchoredPosition(anchoredPosition() + (inParent - nowInParent));
}

void RectTransform::SetPivotKeepRect(Vec2 p) {
  Vec2 s = size();
  Vec2 shift{(p.x - pivot.x) * s.x, (p.y - pivot.y) * s.y};  // in local units
  // The pivot moves by `shift` in local space, which is rotated and scaled in the parent.
  const Transform& t = transform();
  Vec2 scaled{shift.x * t.localScale().x, shift.y * t.localScale().y};
  Vec2 inParent = Rotate(scaled, t.localRotation());
  // The anchor reference point itself moves with the pivot when the anchors span.
  Vec2 span = anchorMax - anchorMin;
  Rect pr{};
  if (Transform* pt = t.parent()) {
    UiLayout pl;
    if (LayoutOf(pt->object(), pl)) pr = pl.rect;
  }
  // For a fully stretched object in a parent 400 wide, moving the pivot from 0.5 to 0 shifts both
  // the pivot and the reference point by -200, so the anchored position stays unchanged.
  Vec2 refShift{span.x * pr.w * (p.x - pivot.x), span.y * pr.h * (p.y - pivot.y)};
  pivot = p;
  SetAnchoredPosition(anchoredPosition() + inParent - refShift);
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
  UiLayout l;
  if (!Layout(l)) return false;
  // Inverse returns identity for a singular matrix, which would pass screen pixels off as local
  // units, so an object scaled to zero is rejected here and is not hit.
  float det = l.toScreen.a * l.toScreen.d - l.toScreen.b * l.toScreen.c;
  if (std::fabs(det) < 1e-12f) return false;
  local = Inverse(l.toScreen).Apply(screen);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 p;
  if (!ScreenPointToLocal(screen, p)) return false;
  Rect r = rect();
  return r.Contains(p);
}

}  // namespace engine

TWINROLL_COMPONENT(engine::RectTransform);
