// Haptic feedback on request, when the saved vibration setting is on.
#pragma once
#include "foundation/HapticType.h"
#include "foundation/SceneSingleton.h"

class VibrationManager : public AFramework::SceneSingleton<VibrationManager> {
 public:
  TR_COMPONENT(VibrationManager)

  /// Asks the haptics package for `type` (above 8 becomes None); nothing when vibration is off.
  void Vibrate(HapticType type);
  /// The value as a type when 0..8, else None.
  static HapticType GetHapticType(int hapticType);
};
