/*
 * Stands in for a real renderer by counting and recording what each frame would have drawn. It
 * also holds the text width estimate of the RenderBackend base class.
 */
#include "platform/render/NullBackend.h"

#include <algorithm>

#include "platform/core/Screen.h"

namespace engine {

float RenderBackend::MeasureText(const std::string& text, float px, bool bold) const {
  // DejaVu Sans averages a little over half an em per character.
  size_t glyphs = 0;
  // UTF-8 continuation bytes are skipped, so "aé" is three bytes but two characters, about 23.2
  // wide at px 20.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++glyphs;
  return static_cast<float>(glyphs) * px * (bold ? 0.62f : 0.58f);
}

bool FrameRecord::HasText(const std::string& t) const {
  return std::find(textsDrawn.begin(), textsDrawn.end(), t) != textsDrawn.end();
}

NullBackend::NullBackend(int w, int h) { SetSize(w, h); }

void NullBackend::SetSize(int w, int h) {
  // A size of zero or less becomes 1, and the result is published to the shared Screen values.
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  Screen::width = width_;
  Screen::height = height_;
}

void NullBackend::DrawFrame(const RenderView& view, const std::vector<const DrawCmd*>& cmds) {
  // The record starts empty each frame; only the frame number carries over from the last one.
  FrameRecord r;
  r.frame = last_.frame + 1;
  r.hasCamera = view.hasCamera;
  r.cameraCenter = view.center;
  r.orthographicSize = view.orthographicSize;
  r.commands = static_cast<int>(cmds.size());
  for (const DrawCmd* c : cmds) {
    (c->space == Space::World ? r.world : r.screen)++;
    switch (c->kind) {
      case DrawCmd::Kind::Sprite: ++r.sprites; r.spritesDrawn.push_back(c->sprite); break;
      // Counts commands, not the triangles inside them.
      case DrawCmd::Kind::Triangles: ++r.triangles; break;
      case DrawCmd::Kind::Line: ++r.lines; break;
      case DrawCmd::Kind::Text: ++r.texts; r.textsDrawn.push_back(c->text); break;
    }
  }
  last_ = std::move(r);
}

}  // namespace engine
