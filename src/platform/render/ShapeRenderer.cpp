/*
 * Turns a shape's parameters into coloured triangles in world space and hands them to the draw
 * list. A circle takes a short path: one or two textured quads, with no tessellation. The other
 * shapes are outlined in local units, cleaned and triangulated into a cache, which is rebuilt when
 * the geometry or segment count changes. Colours are applied on each draw, so changing one costs
 * no rebuild. Bounds are computed straight from the outline and do not depend on an earlier draw.
 */
#include "platform/render/ShapeRenderer.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Geometry.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

void ShapeRenderer::Visit(FieldVisitor& v) {
  v.Enum("shape", shape);
  v.Field("size", size);
  v.Field("radius", radius);
  v.Field("points", points);
  v.Field("offset", offset);
  v.Field("fillColor", fillColor);
  v.Field("gradient", gradient);
  v.Field("fillColorBottom", fillColorBottom);
  v.Field("outlineColor", outlineColor);
  v.Field("outlineWidth", outlineWidth);
  v.Field("segments", segments);
  v.Field("softEdge", softEdge);
  VisitSorting(v);
}

std::vector<Vec2> ShapeRenderer::Outline(int segs) const {
  switch (shape) {
    case ShapeType::Circle:
      if (radius > 0) return geom::CirclePoints(offset, radius, radius, segs);
      return geom::CirclePoints(offset, size.x * 0.5f, size.y * 0.5f, segs);
    case ShapeType::Box: return geom::RoundedBoxPoints(offset, size, 0, 0);
    case ShapeType::RoundedBox:
      return geom::RoundedBoxPoints(offset, size, radius, std::max(2, segs / 8));
    case ShapeType::Polygon: {
      std::vector<Vec2> p;
      p.reserve(points.size());
      for (Vec2 q : points) p.push_back(q + offset);
      return p;
    }
  }
  return {};
}

// Stores the inputs that Draw compares next time, then derives points, triangles, miters and
// height range from them. Triangles index the cleaned points, so cleaning has to come first.
void ShapeRenderer::Rebuild(int segs) {
  Cache& c = cache_;
  c.shape = shape;
  c.size = size;
  c.offset = offset;
  c.radius = radius;
  c.outline = outlineWidth;
  c.segs = segs;
  c.points = points;
  c.pts = Outline(segs);
  // Drop repeated points so miters stay finite.
  std::vector<Vec2> clean;
  for (Vec2 p : c.pts)
    if (clean.empty() || (p - clean.back()).SqrLength() > 1e-10f) clean.push_back(p);
  // An outline that ends on its starting point would give a zero-length closing edge, as edges
  // wrap from last to first.
  if (clean.size() > 1 && (clean.front() - clean.back()).SqrLength() <= 1e-10f) clean.pop_back();
  c.pts = std::move(clean);
  c.tris = geom::Triangulate(c.pts);
  c.miters = geom::OutwardMiters(c.pts, 2.5f);
  c.minY = c.maxY = c.pts.empty() ? 0 : c.pts[0].y;
  for (Vec2 p : c.pts) {
    c.minY = std::min(c.minY, p.y);
    c.maxY = std::max(c.maxY, p.y);
  }
}

void ShapeRenderer::Draw(DrawList& out) {
  Affine m = WorldMatrix();
  // Root of the determinant's size: scaling by 2 and 8 gives 4, and mirroring does not make it
  // negative.
  float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  if (scale <= 1e-9f) return;
  float px = out.pixelSize / scale;  // one screen pixel in local units
  if (segments > kMaxSegments) {
    // Clamped in place so the line is written once.
    Log::Warning("ShapeRenderer '" + object()->Path() + "': segments " + std::to_string(segments) + " clamped to " +
                 std::to_string(kMaxSegments));
    segments = kMaxSegments;
  }
  int segs = segments;
  if (segs <= 0) {
    float r = shape == ShapeType::Circle ? (radius > 0 ? radius : std::max(size.x, size.y) * 0.5f)
                                         : std::min(radius, std::min(size.x, size.y) * 0.5f);
    // Limited before the conversion: a huge radius over a tiny pixel is not an int.
    float rpx = Clamp(r / std::max(px, 1e-6f), 1.f, 1e6f);
    // True only for NaN, which must not reach the int conversion.
    if (rpx != rpx) rpx = 1;
    segs = static_cast<int>(std::sqrt(rpx) * 5.f);
    // Rounds up to a multiple of 8, so small zoom changes mostly keep the cached mesh. Radius 0.5
    // at 0.01 per pixel is 50 pixels: 35 segments, rounded to 40.
    segs = std::clamp((segs + 7) / 8 * 8, 16, 128);
  }
  if (shape == ShapeType::Circle) {
    // Two textured quads (outline behind, fill in front): smooth edges at any size.
    Vec2 r = radius > 0 ? Vec2{radius, radius} : Vec2{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    Vec2 ctr = m.Apply(offset);
    Vec2 ax{m.a, m.b}, ay{m.c, m.d};
    std::vector<Vertex> q;
    q.reserve(12);
    // Appended before the fill so that it lies behind. Radius 0.5 with width 0.05 makes a disc of
    // 0.55.
    if (outlineWidth > 0 && outlineColor.a > 0) {
      float w = outlineWidth;
      AppendQuad(q, ctr, ax * (r.x + w), ay * (r.y + w), outlineColor, outlineColor);
    }
    Color top = fillColor, bottom = gradient ? fillColorBottom : fillColor;
    if (top.a > 0 || bottom.a > 0) AppendQuad(q, ctr, ax * r.x, ay * r.y, top, bottom);
    if (!q.empty()) out.Triangles(Space::World, sortingLayerIndex(), sortingOrder, std::move(q), kDiscSprite);
    return;
  }
  Cache& c = cache_;
  // The cached segment count starts at -1, which Draw never asks for, so the first draw always
  // rebuilds.
  if (c.shape != shape || !(c.size == size) || !(c.offset == offset) || c.radius != radius || c.segs != segs ||
      c.outline != outlineWidth || c.points != points)
    Rebuild(segs);
  if (c.pts.size() < 3) return;

  // Runs from the bottom colour at minY to the top colour at maxY, in local units, so the gradient
  // turns with the object. A flat shape would divide by zero and takes the plain fill.
  auto fillAt = [&](float y) {
    if (!gradient || c.maxY <= c.minY) return fillColor;
    return Color::Lerp(fillColorBottom, fillColor, (y - c.minY) / (c.maxY - c.minY));
  };
  verts_.clear();
  verts_.reserve(c.tris.size() + c.pts.size() * 12);
  bool fillVisible = fillColor.a > 0 || (gradient && fillColorBottom.a > 0);
  if (fillVisible)
    for (int i : c.tris) {
      Vec2 p = c.pts[static_cast<size_t>(i)];
      verts_.push_back({p, fillAt(p.y), {}});
    }
  bool outlined = outlineWidth > 0 && outlineColor.a > 0;
  if (outlined) geom::Ring(c.pts, c.miters, 0, outlineWidth, outlineColor, outlineColor, verts_);
  // Adds a strip one pixel wide beyond the outline, or beyond the fill when there is none.
  if (softEdge && (outlined || fillVisible)) {
    float d0 = outlined ? outlineWidth : 0;
    size_t n = c.pts.size();
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      Color ci = outlined ? outlineColor : fillAt(c.pts[i].y), cj = outlined ? outlineColor : fillAt(c.pts[j].y);
      Color ti = ci, tj = cj;
      // Only alpha drops to zero; keeping the colour stops the edge from darkening as it fades.
      ti.a = tj.a = 0;
      Vec2 a0 = c.pts[i] + c.miters[i] * d0, a1 = c.pts[i] + c.miters[i] * (d0 + px);
      Vec2 b0 = c.pts[j] + c.miters[j] * d0, b1 = c.pts[j] + c.miters[j] * (d0 + px);
      verts_.push_back({a0, ci, {}});
      verts_.push_back({b0, cj, {}});
      verts_.push_back({b1, tj, {}});
      verts_.push_back({a0, ci, {}});
      verts_.push_back({b1, tj, {}});
      verts_.push_back({a1, ti, {}});
    }
  }
  if (verts_.empty()) return;
  // The list takes over this vector, while verts_ keeps its capacity for the next draw.
  std::vector<Vertex> world(verts_.size());
  for (size_t i = 0; i < verts_.size(); ++i) world[i] = {m.Apply(verts_[i].pos), verts_[i].color, {}};
  out.Triangles(Space::World, sortingLayerIndex(), sortingOrder, std::move(world));
}

Rect ShapeRenderer::WorldBounds() const {
  std::vector<Vec2> pts = Outline(16);
  if (pts.empty()) return {};
  Affine m = WorldMatrix();
  float pad = std::max(0.f, outlineWidth);
  Vec2 p0 = m.Apply(pts[0]);
  float x0 = p0.x, x1 = p0.x, y0 = p0.y, y1 = p0.y;
  for (Vec2 q : pts) {
    Vec2 p = m.Apply(q);
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  // Width 0.05 at scale 2 pads each side by 0.1.
  float s = std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * pad;
  return {x0 - s, y0 - s, x1 - x0 + 2 * s, y1 - y0 + 2 * s};
}

}  // namespace engine

TWINROLL_COMPONENT(engine::ShapeRenderer);
