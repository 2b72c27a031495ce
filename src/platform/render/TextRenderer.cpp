/*
 * Queues a world-space text command and estimates the area it covers without measuring a font.
 * Empty text yields neither a command nor a box.
 */
#include "platform/render/TextRenderer.h"

#include "platform/render/RenderBackend.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

void TextRenderer::Visit(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("fontSize", fontSize);
  v.Field("color", color);
  v.Enum("alignment", alignment);
  v.Field("bold", bold);
  v.Field("outlineColor", outlineColor);
  v.Field("outlineWidth", outlineWidth);
  VisitSorting(v);
}

void TextRenderer::Draw(DrawList& out) {
  if (text.empty() || color.a <= 0) return;
  DrawCmd c;
  c.kind = DrawCmd::Kind::Text;
  c.space = Space::World;
  c.sortingLayer = sortingLayerIndex();
  c.order = sortingOrder;
  c.text = text;
  c.xf = WorldMatrix();
  c.fontSize = fontSize;
  c.color = color;
  c.align = alignment;
  c.bold = bold;
  c.outline = outlineColor;
  c.outlineWidth = outlineWidth;
  out.Add(std::move(c));
}

Rect TextRenderer::WorldBounds() const {
  if (text.empty()) return {};
  Vec2 s = transform().lossyScale();
  float h = fontSize * std::fabs(s.y);
  // A rough width (no font needed): the visibility pass only needs a bound.
  size_t glyphs = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
  // once.
  for (unsigned char ch : text)
    if ((ch & 0xC0) != 0x80) ++glyphs;
  // Ten characters at fontSize 0.5 and scale 1 give a width of 3.1.
  float w = static_cast<float>(glyphs) * fontSize * 0.62f * std::fabs(s.x);
  Vec2 p = transform().position().xy();
  // The object's position is the left edge, right edge or middle of the text, as the alignment
  // says; vertically it is the middle.
  float x = alignment == TextAlign::Left ? p.x : alignment == TextAlign::Right ? p.x - w : p.x - w * 0.5f;
  return {x, p.y - h * 0.5f, w, h};
}

}  // namespace engine

TWINROLL_COMPONENT(engine::TextRenderer);
