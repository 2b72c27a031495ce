// Graphic: the base of UI drawables (Image, Text). A graphic draws in screen pixels on the
// "UI" sorting layer; its order is its canvas's sorting order and, within a canvas, the
// hierarchy order (parents before children, earlier siblings first), so later objects
// draw on top and win hit tests. The event system numbers the graphics every frame.
#pragma once
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderable.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Graphic : public Renderable {
 public:
  Graphic() { sortingLayerName = "UI"; }
  /// Base colour (with alpha).
  Color color = Color::White();
  /// Catches pointer hits; false lets them through to what is below.
  bool raycastTarget = true;

  void Visit(FieldVisitor& v) override;
  void Draw(DrawList& out) final;

  /// Colour multiplier set by a Selectable's transition (pressed, disabled).
  void SetTint(Color c) { tint_ = c; }
  Color tint() const { return tint_; }
  /// Colour actually drawn: colour x tint x the canvas groups' alpha.
  Color drawColor() const;
  /// Whether a screen pixel lies on this graphic (its rectangle).
  virtual bool Raycast(Vec2 screen) const;
  /// Position in its canvas's draw order (set each frame by the event system).
  int drawIndex() const { return drawIndex_; }
  void SetDrawIndex(int i) { drawIndex_ = i; }

  struct Context {
    UiLayout layout;
    Color color;
    int layer = 0;
    int order = 0;
    float z = 0;
  };

 protected:
  virtual void Populate(DrawList& out, const Context& ctx) = 0;
  /// A screen-space triangle command with this graphic's layer, order and z.
  static DrawCmd& AddTriangles(DrawList& out, const Context& ctx, std::vector<Vertex> verts, const std::string& sprite);

 private:
  Color tint_ = Color::White();
  int drawIndex_ = 0;
};

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
TWINROLL_ENUM_NAMES(ImageType, Simple, Filled)
TWINROLL_ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial360)
/// Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial360: Bottom 0, Right 1,
/// Top 2, Left 3 (where the filled part starts).
using FillOrigin = int;

/// A sprite or a plain rectangle of colour; Filled images show a part (bars, timers).
class Image : public Graphic {
 public:
  TR_COMPONENT(Image)
  /// Sprite name (assets/sprites, without extension); empty draws plain colour.
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.f;
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;
  /// Keeps the sprite's aspect ratio inside the rectangle (centred).
  bool preserveAspect = false;

  void Visit(FieldVisitor& v) override;
  /// The rectangle actually covered (local units) after preserveAspect.
  Rect DrawRect(const Rect& r) const;
  /// The outline of the filled part in local units (empty when nothing shows).
  std::vector<Vec2> FilledOutline(const Rect& r) const;

 protected:
  void Populate(DrawList& out, const Context& ctx) override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
TWINROLL_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                    LowerCenter, LowerRight)

/// One piece of a rich-text line.
struct TextRun {
  std::string text;
  Color color;
  bool hasColor = false;
  bool bold = false;
};

/// A label. With a `term` its text comes from the localisation table. Rich text supports
/// <color=#RRGGBB[AA]>..</color> (and a few colour names) and <b>..</b>; "\n" breaks lines.
class Text : public Graphic {
 public:
  TR_COMPONENT(Text)
  std::string text;
  /// Localisation term; when set it replaces `text`.
  std::string term;
  /// Canvas units (scaled to pixels with the canvas).
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool outline = false;
  Color outlineColor = Color::Black();
  /// Outline width in canvas units.
  float outlineWidth = 2;
  bool richText = true;

  void Visit(FieldVisitor& v) override;
  /// The text as shown (term resolved), tags included.
  std::string displayedText() const;
  /// Lines of runs after parsing the tags.
  std::vector<std::vector<TextRun>> Lines() const;
  /// Text without tags.
  std::string plainText() const;
  static std::vector<std::vector<TextRun>> Parse(const std::string& s, bool rich, bool bold);

 protected:
  void Populate(DrawList& out, const Context& ctx) override;
};

}  // namespace engine
