/*
 * Turns simple drawing calls into DrawCmd records and holds the maths and layer table they rely
 * on. Each helper fills one command and passes it to Add, which stamps the submission order used
 * to break sorting ties. Circle builds an outline and goes through Polygon, which fans it into
 * triangles. Renderables get their placement from WorldMatrix and their layer number from
 * SortingLayers.
 */
#include "platform/render/DrawList.h"

#include <cmath>
#include <cstring>

#include "platform/render/Renderable.h"

namespace engine {

Affine Affine::TRS(Vec2 t, float deg, Vec2 s) {
  // The first column is the rotated x axis times s.x, the second the rotated y axis times s.y.
  // With 90 degrees and scale (2, 1), local (1, 0) lands at (0, 2) before the translation.
  float r = deg * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// The right-hand transform acts first: (m * o).Apply(p) equals m.Apply(o.Apply(p)), so a parent
// goes on the left.
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

void DrawList::Sprite(Space sp, int layer, int order, const std::string& name, const Affine& xf, Vec2 size, Color tint,
                      bool flipX, bool flipY) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Sprite;
  c.space = sp;
  c.sortingLayer = layer;
  c.order = order;
  c.sprite = name;
  c.xf = xf;
  c.size = size;
  c.color = tint;
  c.flipX = flipX;
  c.flipY = flipY;
  Add(std::move(c));
}

void DrawList::Polygon(Space sp, int layer, int order, const std::vector<Vec2>& pts, Color fill) {
  if (pts.size() < 3) return;
  DrawCmd c;
  c.kind = DrawCmd::Kind::Triangles;
  c.space = sp;
  c.sortingLayer = layer;
  c.order = order;
  // Every triangle shares pts[0], so five points give three triangles and nine vertices.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    c.verts.push_back({pts[0], fill, {}});
    c.verts.push_back({pts[i], fill, {}});
    c.verts.push_back({pts[i + 1], fill, {}});
  }
  Add(std::move(c));
}

void DrawList::Circle(Space sp, int layer, int order, Vec2 ctr, float r, Color fill, int segments) {
  std::vector<Vec2> pts;
  pts.reserve(static_cast<size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    pts.push_back({ctr.x + r * std::cos(a), ctr.y + r * std::sin(a)});
  }
  // One or two segments draw nothing, because Polygon drops outlines of fewer than three points.
  Polygon(sp, layer, order, pts, fill);
}

void DrawList::Line(Space sp, int layer, int order, const std::vector<Vec2>& pts, float width, Color color, bool loop) {
  if (pts.size() < 2) return;
  DrawCmd c;
  c.kind = DrawCmd::Kind::Line;
  c.space = sp;
  c.sortingLayer = layer;
  c.order = order;
  c.points = pts;
  c.width = width;
  c.color = color;
  c.loop = loop;
  Add(std::move(c));
}

void DrawList::Text(Space sp, int layer, int order, const std::string& text, Vec2 pos, float size, Color color,
                    TextAlign align) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Text;
  c.space = sp;
  c.sortingLayer = layer;
  c.order = order;
  c.text = text;
  c.xf = Affine::TRS(pos, 0, {1, 1});
  c.fontSize = size;
  c.color = color;
  c.align = align;
  Add(std::move(c));
}

void AppendQuad(std::vector<Vertex>& out, Vec2 c, Vec2 ax, Vec2 ay, Color top, Color bottom) {
  // Both triangles share the bl-tr diagonal. The bottom corners get v = 1 because texture row 0 is
  // the top.
  Vec2 bl = c - ax - ay, br = c + ax - ay, tr = c + ax + ay, tl = c - ax + ay;
  out.push_back({bl, bottom, {0, 1}});
  out.push_back({br, bottom, {1, 1}});
  out.push_back({tr, top, {1, 0}});
  out.push_back({bl, bottom, {0, 1}});
  out.push_back({tr, top, {1, 0}});
  out.push_back({tl, top, {0, 0}});
}

DrawCmd& DrawList::Triangles(Space sp, int layer, int order, std::vector<Vertex> verts, const std::string& sprite) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Triangles;
  c.space = sp;
  c.sortingLayer = layer;
  c.order = order;
  c.verts = std::move(verts);
  c.sprite = sprite;
  // The reference points into the command vector, so finish changing the command before adding
  // another, which may move the storage.
  return Add(std::move(c));
}

// Back to front. Level art uses these names; unknown names fall back to "Default".
const char* const SortingLayers::kNames[] = {
    "Background", "BackgroundFar", "BackgroundNear", "Default", "Ground", "Objects",
    "Player",     "Foreground",    "Particles",      "FrontParticles", "UI"};

int SortingLayers::Count() { return static_cast<int>(sizeof(kNames) / sizeof(kNames[0])); }

int SortingLayers::IndexOf(const std::string& name) {
  for (int i = 0; i < Count(); ++i)
    if (name == kNames[i]) return i;
  // This is the position of "Default" in kNames and must follow it if layers are inserted before
  // it.
  return 3;
}

int Renderable::sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName); }

Affine Renderable::WorldMatrix() const {
  const Transform& t = transform();
  return Affine::TRS(t.position().xy(), t.rotation(), t.lossyScale());
}

}  // namespace engine
