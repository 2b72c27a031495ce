// A trigger zone that changes the linear drag of a character passing through it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider2D.h"

class ModifyPlayerRigidbody : public engine::Component {
 public:
  TR_COMPONENT(ModifyPlayerRigidbody)
  /// Seconds after leaving before `player`'s drag goes back to 2.5.
  float waitTime = 0.5f;
  /// The character whose drag is restored on leaving.
  engine::Ref<engine::Object> player;

  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  engine::Sequence RestoreDrag();
};
