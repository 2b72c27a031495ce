// The orthographic world camera. Its object's position is the centre of the view; the
// view is `orthographicSize` world units from the centre to the top edge, and as wide as
// the screen's aspect ratio makes it. Screen points are window pixels, origin top-left,
// y down; world points are y up.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  TR_COMPONENT(Camera)
  /// Half the view height in world units.
  float orthographicSize = 5.f;
  /// Colour the frame is cleared to.
  Color backgroundColor = Color::Rgb(49, 77, 121);
  /// Cameras with a higher depth win Camera::main() when neither is tagged "MainCamera".
  float depth = 0;

  void Visit(FieldVisitor& v) override;
  void Awake() override;

  /// Width / height of the screen.
  float aspect() const;
  /// World units per screen pixel.
  float PixelSize() const;
  /// Centre of the view (the object's world position).
  Vec2 Center() const;
  Vec2 WorldToScreenPoint(Vec2 world) const;
  Vec2 WorldToScreenPoint(Vec3 world) const { return WorldToScreenPoint(world.xy()); }
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  /// The world rectangle the camera sees.
  Rect ViewRect() const;

  /// The camera the game sees through: the first active camera tagged "MainCamera",
  /// else the active enabled camera with the highest depth (first created on a tie).
  static Camera* main();
};

/// True when two rectangles overlap (touching edges count).
inline bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace engine
