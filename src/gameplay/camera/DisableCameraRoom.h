// Switches a camera zone off once two things (characters or falling dangers) are inside
// while the stone bridge beside it has been set collapsing. A danger falling in also
// shakes the camera and thuds.
#pragma once
#include <functional>

#include "gameplay/GameplaySession.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

class DisableCameraRoom : public engine::Component {
 public:
  TR_COMPONENT(DisableCameraRoom)
  /// Seconds between the second entry and switching the zone off.
  static constexpr float kDelay = 2.f;
  /// Object switched off.
  engine::Ref<engine::Object> cameraRoom;
  /// Object carrying the bridge.
  engine::Ref<engine::Object> stone;
  /// Characters and dangers inside.
  int count = 0;

  /// Whether the bridge on an object is marked exempt; installed by the level mechanics
  /// that own the bridge. Unset, no bridge counts as exempt.
  static std::function<bool(engine::Object*)>& IsBridgeExempt() { return GameplaySession::Current().IsBridgeExempt; }

  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  engine::Sequence SwitchOffLater();
};
