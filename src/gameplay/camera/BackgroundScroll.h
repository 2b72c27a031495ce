// An endlessly scrolling strip of scenery: its x runs by `speed` every frame and wraps by
// one tile.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

class BackgroundScroll : public engine::Component {
 public:
  TR_COMPONENT(BackgroundScroll)
  /// Units added to `pos` every frame.
  float speed = -0.02f;
  /// Width of one tile.
  float tileSize = 20;
  /// Current x.
  float pos = 0;

  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
};
