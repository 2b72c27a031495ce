// Text in the world (labels over level objects, floating "+N" numbers). The size is the
// height of a line in world units; UI text is drawn by the UI widgets in screen space.
#pragma once
#include "platform/render/Renderable.h"

namespace engine {

class TextRenderer : public Renderable {
 public:
  TR_COMPONENT(TextRenderer)
  std::string text;
  float fontSize = 0.5f;
  Color color = Color::White();
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  Color outlineColor = Color::Rgb(30, 24, 40);
  /// Outline thickness in world units (0 = none).
  float outlineWidth = 0;

  void Visit(FieldVisitor& v) override;
  void Draw(DrawList& out) override;
  Rect WorldBounds() const override;
};

}  // namespace engine
