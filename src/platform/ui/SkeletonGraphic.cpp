/*
 * Draws a skeleton as part of the UI by posing it straight into screen space and then editing the
 * draw commands it appends. Populate first drops out when the clip rectangle is empty or off
 * screen, then combines the rectangle's screen transform with SkeletonToLocal for the pose. Of the
 * commands added after that, sprites become triangles, triangles are cut, and the survivors are
 * packed together with new depth and sequence. World drawing is switched off on awake, on enable
 * and again on each populate that finds a skeleton.
 */
#include "platform/ui/SkeletonGraphic.h"

#include <algorithm>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Geometry.h"

namespace engine {

namespace {

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A sprite command becomes two textured triangles, so it can be cut like the rest.
void SpriteToTriangles(DrawCmd& c) {
  const float hw = c.size.x * 0.5f, hh = c.size.y * 0.5f;
  // Moves the quad so that the pivot lands on the origin: with pivot.x 0 and width 40 the shift is
  // 20, and x runs from 0 to 40.
  const Vec2 shift{(0.5f - c.pivot.x) * c.size.x, (0.5f - c.pivot.y) * c.size.y};
  auto v = [&](float x, float y, float u, float w) {
    // A flip mirrors the texture coordinates and leaves the corners where they are.
    float uu = c.flipX ? 1 - u : u, ww = c.flipY ? 1 - w : w;
    return Vertex{c.xf.Apply(Vec2{x + shift.x, y + shift.y}), c.color,
                  {c.uvRect.x + uu * c.uvRect.w, c.uvRect.y + ww * c.uvRect.h}};
  };
  // Skeleton space is y up: the top edge samples the picture's first row.
  Vertex bl = v(-hw, -hh, 0, 1), tl = v(-hw, hh, 0, 0), tr = v(hw, hh, 1, 0), br = v(hw, -hh, 1, 1);
  c.kind = DrawCmd::Kind::Triangles;
  c.verts = {bl, tl, tr, bl, tr, br};
}

}  // namespace

void SkeletonGraphic::Visit(FieldVisitor& v) {
  Graphic::Visit(v);
  v.Field("fit", fit);
  v.Field("unitSize", unitSize);
  v.Field("scale", scale);
  v.Field("offset", offset);
  v.Field("clip", clip);
  v.Field("clipTo", clipTo);
}

void SkeletonGraphic::Awake() { Claim(); }
void SkeletonGraphic::OnEnable() { Claim(); }

void SkeletonGraphic::Claim() {
  if (SkeletonAnimation* sa = skeleton()) sa->drawInWorld = false;
}

SkeletonAnimation* SkeletonGraphic::skeleton() const { return object() ? GetComponent<SkeletonAnimation>() : nullptr; }

Affine SkeletonGraphic::SkeletonToLocal(const Rect& r) const {
  SkeletonAnimation* sa = skeleton();
  const float flip = sa && sa->flipX ? -1.f : 1.f;
  const Rect b = sa ? sa->setupBounds() : Rect{};
  // A zero-sized rectangle or set-up pose has no usable ratio, so it falls through to the fixed
  // unitSize scale.
  if (fit && b.w > 0 && b.h > 0 && r.w > 0 && r.h > 0) {
    // The smaller ratio keeps the whole pose inside: a 100 by 200 pose in a 200 by 100 rectangle
    // gets min(2, 0.5) = 0.5.
    float k = std::min(r.w / b.w, r.h / b.h) * scale;
    Vec2 bc = b.Center();
    Vec2 rc = r.Center();
    // The pose's centre has to land on the rectangle's centre. Flipped, with bc.x = 10 and k =
    // 0.5, the centre scales to -5 and the translation adds 5 back.
    return Affine::TRS({rc.x - flip * bc.x * k + offset.x, rc.y - bc.y * k + offset.y}, 0, {flip * k, k});
  }
  float k = unitSize * scale;
  return Affine::TRS(offset, 0, {flip * k, k});
}

bool SkeletonGraphic::ClipRect(Rect& out) const {
  const Object* o = clipTo ? clipTo.get() : object();
  UiLayout l;
  if (!o || !RectTransform::LayoutOf(o, l)) return false;
  const Rect& r = l.rect;
  // All four corners are transformed because a rotated or mirrored rectangle can have its extremes
  // at any of them.
  Vec2 c[4] = {l.toScreen.Apply({r.x, r.y}), l.toScreen.Apply({r.x, r.y + r.h}), l.toScreen.Apply({r.x + r.w, r.y + r.h}),
               l.toScreen.Apply({r.x + r.w, r.y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void SkeletonGraphic::Populate(DrawList& out, const Context& ctx) {
  SkeletonAnimation* sa = skeleton();
  if (!sa) {
    // warned_ limits this to one message per component, since Populate can run again and again.
    if (!warned_) Log::Warning("SkeletonGraphic on \"" + object()->name() + "\": the object has no SkeletonAnimation");
    warned_ = true;
    return;
  }
  sa->drawInWorld = false;
  if (!sa->valid()) return;
  Rect clipRect;
  if (clip) {
    if (!ClipRect(clipRect) || clipRect.w <= 0 || clipRect.h <= 0) return;
    // A cell scrolled out of the window costs nothing.
    if (clipRect.x >= Screen::width || clipRect.y >= Screen::height || clipRect.x + clipRect.w <= 0 ||
        clipRect.y + clipRect.h <= 0)
      return;
  }
  // The right-hand matrix applies first: skeleton units to local units, then to screen pixels. The
  // cut below relies on this, as clipRect is in pixels.
  sa->UpdatePose(ctx.layout.toScreen * SkeletonToLocal(ctx.layout.rect));
  auto& cmds = out.commands();
  // Commands before this index were there already and must stay untouched.
  const size_t first = cmds.size();
  sa->skeleton()->Draw(out, Space::Screen, ctx.layer, ctx.order, Times(ctx.color, sa->color));
  std::vector<Vertex> cut;
  size_t kept = first;
  for (size_t i = first; i < cmds.size(); ++i) {
    DrawCmd& c = cmds[i];
    if (c.kind == DrawCmd::Kind::Sprite) SpriteToTriangles(c);
    if (clip && c.kind == DrawCmd::Kind::Triangles) {
      cut.clear();
      geom::ClipTriangles(c.verts, clipRect, cut);
      if (cut.empty()) continue;
      c.verts.swap(cut);
    }
    c.z = ctx.z;
    // Packs the list in place. If commands 10 to 12 are new and 11 is cut away entirely, 12 moves
    // to slot 11 and takes sequence 11, so order is kept without gaps.
    if (kept != i) cmds[kept] = std::move(c);
    cmds[kept].seq = kept;
    ++kept;
  }
  cmds.resize(kept);
}

}  // namespace engine

TWINROLL_COMPONENT(engine::SkeletonGraphic);
