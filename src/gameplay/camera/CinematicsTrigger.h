// Plays a camera fly-over once, 0.75 s after a character first walks into its trigger.
#pragma once
#include "platform/camera/CameraCinematics.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

class CinematicsTrigger : public engine::Component {
 public:
  TR_COMPONENT(CinematicsTrigger)
  /// Delay between the entry and the fly-over.
  static constexpr float kDelay = 0.75f;
  /// The package's cinematics (optional).
  engine::Ref<engine::CameraCinematics> cinematics;
  /// The fly-over has been played.
  bool isCameraView = false;

  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Sequence PlayLater();
};
