// A thick polyline (beams, ropes, trails). Width and colour go from start to end along
// the line; points are world points with useWorldSpace, else local to the object.
#pragma once
#include "platform/render/Renderable.h"

namespace engine {

class LineRenderer : public Renderable {
 public:
  TR_COMPONENT(LineRenderer)
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::White(), endColor = Color::White();
  /// Joins the last point back to the first.
  bool loop = false;

  void Visit(FieldVisitor& v) override;
  void Draw(DrawList& out) override;
  Rect WorldBounds() const override;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
  void SetPosition(int i, Vec3 p);
  Vec3 GetPosition(int i) const;
  void SetPositions(const std::vector<Vec3>& p) { positions = p; }
  void SetPositions(const std::vector<Vec2>& p);
  /// Both widths / both colours at once.
  void SetWidth(float w) { startWidth = endWidth = w; }
  void SetColor(Color c) { startColor = endColor = c; }
  /// The drawn points in world units.
  std::vector<Vec2> WorldPoints() const;
};

}  // namespace engine
