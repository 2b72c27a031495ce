/*
 * Keeps a list of points and submits them as a single Line command, leaving the building of the
 * strip to whoever draws it. WorldPoints feeds both Draw and WorldBounds, so the two agree on
 * where the points lie.
 */
#include "platform/render/LineRenderer.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

void LineRenderer::Visit(FieldVisitor& v) {
  v.Field("positions", positions);
  v.Field("useWorldSpace", useWorldSpace);
  v.Field("startWidth", startWidth);
  v.Field("endWidth", endWidth);
  v.Field("startColor", startColor);
  v.Field("endColor", endColor);
  v.Field("loop", loop);
  VisitSorting(v);
}

void LineRenderer::SetPosition(int i, Vec3 p) {
  // An index out of range is ignored and doesn't grow the list, so call SetPositionCount first.
  if (i >= 0 && static_cast<size_t>(i) < positions.size()) positions[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  return (i >= 0 && static_cast<size_t>(i) < positions.size()) ? positions[static_cast<size_t>(i)] : Vec3{};
}

void LineRenderer::SetPositions(const std::vector<Vec2>& p) {
  positions.clear();
  for (Vec2 q : p) positions.push_back(Vec3(q, 0));
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
  std::vector<Vec2> pts;
  pts.reserve(positions.size());
  if (useWorldSpace) {
    for (const Vec3& p : positions) pts.push_back(p.xy());
  } else {
    Affine m = WorldMatrix();
    for (const Vec3& p : positions) pts.push_back(m.Apply(p.xy()));
  }
  return pts;
}

void LineRenderer::Draw(DrawList& out) {
  // A line is skipped for transparency only if both ends are invisible; one visible end still
  // leaves a fade to draw.
  if (positions.size() < 2 || (startColor.a <= 0 && endColor.a <= 0)) return;
  DrawCmd c;
  c.kind = DrawCmd::Kind::Line;
  c.space = Space::World;
  c.sortingLayer = sortingLayerIndex();
  c.order = sortingOrder;
  c.points = WorldPoints();
  float s = 1;
  if (!useWorldSpace) {
    Vec2 ls = transform().lossyScale();
    // A width has no direction, so it takes the mean of both scales: (2, -4) gives 3. The absolute
    // values keep a mirrored object from getting a negative width.
    s = (std::fabs(ls.x) + std::fabs(ls.y)) * 0.5f;
  }
  c.width = startWidth * s;
  c.endWidth = endWidth * s;
  c.color = startColor;
  c.useEndColor = !(startColor == endColor);
  c.endColor = endColor;
  c.loop = loop;
  out.Add(std::move(c));
}

Rect LineRenderer::WorldBounds() const {
  // Returns before pts[0] is read below, which needs at least one point.
  if (positions.empty()) return {};
  auto pts = WorldPoints();
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (Vec2 p : pts) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  float h = std::max(startWidth, endWidth) * 0.5f;
  return {x0 - h, y0 - h, x1 - x0 + 2 * h, y1 - y0 + 2 * h};
}

}  // namespace engine

TWINROLL_COMPONENT(engine::LineRenderer);
