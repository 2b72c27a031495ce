/*
 * Turns a named sprite into one world-space draw command per Draw call and reports the box it
 * covers. Draw and WorldBounds both take their size from drawSize, so what is drawn and what is
 * culled agree. The natural aspect ratio comes from SpriteAssets, which needs no renderer.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Sprites.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

void SpriteRenderer::Visit(FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("color", color);
  v.Field("flipX", flipX);
  v.Field("flipY", flipY);
  v.Field("size", size);
  v.Field("pivot", pivot);
  VisitSorting(v);
}

Vec2 SpriteRenderer::drawSize() const {
  // One non-zero side is enough for the size to be taken as it stands; the other side is not
  // derived.
  if (size.x != 0 || size.y != 0) return size;
  const SpriteInfo* info = SpriteAssets::Find(sprite);
  float a = info ? info->aspect() : 1.f;
  // A 200x100 picture has aspect 2 and becomes 1 by 0.5; a 50x100 one becomes 0.5 by 1.
  return a >= 1 ? Vec2{1, 1 / a} : Vec2{a, 1};
}

void SpriteRenderer::Draw(DrawList& out) {
  if (sprite.empty() || color.a <= 0) return;
  DrawCmd c;
  c.kind = DrawCmd::Kind::Sprite;
  c.space = Space::World;
  c.sortingLayer = sortingLayerIndex();
  c.order = sortingOrder;
  c.sprite = sprite;
  c.xf = WorldMatrix();
  c.size = drawSize();
  c.pivot = pivot;
  c.uvRect = uvRect;
  c.color = color;
  c.flipX = flipX;
  c.flipY = flipY;
  out.Add(std::move(c));
}

Rect SpriteRenderer::WorldBounds() const {
  if (sprite.empty()) return {};
  Affine m = WorldMatrix();
  Vec2 s = drawSize();
  Vec2 lo{-pivot.x * s.x, -pivot.y * s.y}, hi{lo.x + s.x, lo.y + s.y};
  Vec2 pts[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  // All four corners are needed, because under rotation any of them can be the extreme one.
  for (Vec2 p : pts) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine

TWINROLL_COMPONENT(engine::SpriteRenderer);
