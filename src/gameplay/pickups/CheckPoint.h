// A checkpoint flag. The character itself moves its respawn mark here when it enters a
// trigger tagged "Checkpoints" (this object carries that tag); the checkpoint plays the
// cheer, remembers the position for that character and raises its flag.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

class CheckPoint : public engine::Component {
 public:
  TR_COMPONENT(CheckPoint)
  /// Object whose animator starts when the checkpoint is reached.
  engine::Ref<engine::Object> flag;

  void Visit(engine::FieldVisitor& v) override { v.Field("flag", flag); }
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};
