// A trigger-zoom zone: while the follow camera's first target is inside this rectangle
// (centred on the object, `size` wide and high), the camera eases to `targetSize`;
// after it leaves, the camera eases back to the size it had before.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {

class ZoomTrigger : public Component {
 public:
  TR_COMPONENT(ZoomTrigger)
  Vec2 size{6, 6};
  /// Camera size (half height) inside the zone.
  float targetSize = 3.5f;
  /// Time constant of the size easing, seconds (0 = jump).
  float zoomSmoothness = 0.5f;
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  Rect Area() const;
  bool Contains(Vec2 p) const;
};

}  // namespace engine
