// Flat vector shapes for level art: circle, box, rounded box and polygon (concave
// allowed), with a solid or vertical-gradient fill, a dark outline around the outside
// and a one-pixel soft edge so the silhouette does not look jagged.
#pragma once
#include "platform/core/EnumNames.h"
#include "platform/render/Renderable.h"

namespace engine {

enum class ShapeType { Circle = 0, Box = 1, Polygon = 2, RoundedBox = 3 };
TWINROLL_ENUM_NAMES(ShapeType, Circle, Box, Polygon, RoundedBox)

class ShapeRenderer : public Renderable {
 public:
  TR_COMPONENT(ShapeRenderer)
  ShapeType shape = ShapeType::Box;
  /// Box / rounded box size, and the circle's diameters when `radius` is 0 (an ellipse).
  Vec2 size{1, 1};
  /// Circle radius; corner radius of a rounded box.
  float radius = 0.5f;
  /// Polygon outline in local units (either winding).
  std::vector<Vec2> points;
  /// Shift of the shape from the object's position, in local units.
  Vec2 offset{0, 0};
  /// Fill (the top colour when `gradient`).
  Color fillColor = Color::Rgb(120, 200, 90);
  /// Vertical gradient from `fillColor` at the top to `fillColorBottom` at the bottom.
  bool gradient = false;
  Color fillColorBottom = Color::Rgb(70, 140, 50);
  /// Outline drawn outside the shape; width in local units, 0 = none.
  Color outlineColor = Color::Rgb(34, 30, 42);
  float outlineWidth = 0.05f;
  /// Circle segments (0 = by on-screen size; at most kMaxSegments).
  int segments = 0;
  static constexpr int kMaxSegments = 512;
  /// One-pixel fade on the outer edge.
  bool softEdge = true;

  void Visit(FieldVisitor& v) override;
  void Draw(DrawList& out) override;
  Rect WorldBounds() const override;

  /// The shape's outline in local units (counter-clockwise for built-in shapes).
  std::vector<Vec2> Outline(int circleSegments = 48) const;

 private:
  struct Cache {
    ShapeType shape{};
    Vec2 size, offset;
    float radius = -1, outline = -1;
    int segs = -1;
    std::vector<Vec2> points;
    std::vector<Vec2> pts, miters;
    std::vector<int> tris;
    float minY = 0, maxY = 0;
  } cache_;
  void Rebuild(int segs);
  std::vector<Vertex> verts_;
};

}  // namespace engine
