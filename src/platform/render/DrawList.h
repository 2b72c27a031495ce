// Draw commands. Renderables fill a DrawList each frame; the render module sorts the
// commands by sorting layer and order and hands them to a backend (SDL or null).
// World commands are in world units (y up); screen commands (UI) in canvas pixels of the
// window (origin top-left, y down). A sprite quad's local frame follows its space: in
// world space y is up (pivot and uvRect from the bottom-left); in screen space y is down
// (pivot and uvRect from the top-left).
#pragma once
#include <string>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

namespace engine {

enum class Space { World, Screen };

/// Built-in sprite: a white anti-aliased disc filling its square (for circles and
/// particles drawn as textured quads).
inline constexpr const char* kDiscSprite = "@disc";


enum class TextAlign { Left, Center, Right };
TWINROLL_ENUM_NAMES(TextAlign, Left, Center, Right)

struct Vertex {
  Vec2 pos;
  Color color;
  Vec2 uv;  // texture coordinates in the bound sprite, 0..1, v down (row 0 = top); ignored without one
};

/// Appends two triangles of a quad centred on `c` with half axes `ax`, `ay` (vectors from
/// the centre to the right and top edges), textured with the whole sprite; colours at its top and bottom edges.
void AppendQuad(std::vector<Vertex>& out, Vec2 c, Vec2 ax, Vec2 ay, Color top, Color bottom);

/// A 2D affine transform: p' = [a c; b d] p + [tx ty].
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// Translation * rotation (degrees) * scale.
  static Affine TRS(Vec2 t, float deg, Vec2 s);
  Affine operator*(const Affine& o) const;
};

struct DrawCmd {
  enum class Kind { Sprite, Triangles, Line, Text };
  Kind kind = Kind::Triangles;
  Space space = Space::World;
  int sortingLayer = 0;  // index from the sorting-layer table
  int order = 0;         // order in layer
  float z = 0;           // ties: larger z drawn first (further away)
  uint64_t seq = 0;      // ties after that: submission order
  // Sprite: name of a sprite in assets/sprites (without .svg/.png), drawn as a quad of
  // `size` centred on the pivot through `xf`, tinted; uvRect picks a part (fill bars).
  std::string sprite;
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  Rect uvRect{0, 0, 1, 1};
  bool flipX = false, flipY = false;
  Affine xf;
  Color color;
  // Triangles (3 vertices per triangle, already in the command's space), optional sprite texture.
  std::vector<Vertex> verts;
  // Line: polyline points and width.
  std::vector<Vec2> points;
  float width = 0.1f;
  float endWidth = -1;           // width at the last point; < 0 = same as `width`
  bool useEndColor = false;      // colour goes from `color` to `endColor` along the line
  Color endColor;
  bool loop = false;
  // Text.
  std::string text;
  float fontSize = 32;   // pixels for screen text, world units for world text
  TextAlign align = TextAlign::Center;
  bool bold = false;
  Color outline = Color::Clear();
  float outlineWidth = 0;  // same units as fontSize; 0 = none
  float wrapWidth = 0;     // > 0 wraps lines at this width (same units as fontSize)
  // Text is anchored at xf's origin: horizontally by `align`, vertically centred.
};

class DrawList {
 public:
  void Clear() { cmds_.clear(); }
  /// Size of one screen pixel in world units for this frame (set by the render module;
  /// renderables use it for soft edges and hairlines).
  float pixelSize = 0.01f;
  DrawCmd& Add(DrawCmd c) {
    c.seq = cmds_.size();
    cmds_.push_back(std::move(c));
    return cmds_.back();
  }
  const std::vector<DrawCmd>& commands() const { return cmds_; }
  std::vector<DrawCmd>& commands() { return cmds_; }

  // Helpers used by renderables.
  void Sprite(Space sp, int layer, int order, const std::string& name, const Affine& xf, Vec2 size, Color tint,
              bool flipX = false, bool flipY = false);
  void Polygon(Space sp, int layer, int order, const std::vector<Vec2>& pts, Color fill);  // convex or fan-able
  void Circle(Space sp, int layer, int order, Vec2 c, float r, Color fill, int segments = 32);
  void Line(Space sp, int layer, int order, const std::vector<Vec2>& pts, float width, Color color, bool loop = false);
  void Text(Space sp, int layer, int order, const std::string& text, Vec2 pos, float size, Color color,
            TextAlign align = TextAlign::Center);
  /// Raw triangles (3 vertices each), optionally textured with a sprite (uv 0..1).
  DrawCmd& Triangles(Space sp, int layer, int order, std::vector<Vertex> verts, const std::string& sprite = {});

 private:
  std::vector<DrawCmd> cmds_;
};

}  // namespace engine
