// A breakable object: a tap shatters its sprite and pushes the pieces away from it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/SpriteShatter.h"

class ExplodeOnClick : public engine::Component {
 public:
  TR_COMPONENT(ExplodeOnClick)
  /// The shatterable sprite (the object's own when missing).
  engine::Ref<engine::SpriteShatter> shatter;
  /// Force of the push on the pieces.
  float explosionForce = 6.f;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnPointerClick(const engine::PointerEvent& e) override;
};
