// The ten haptic feedback types of VibrationManager.Vibrate.
#pragma once

enum class HapticType : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

/// "LightImpact", ...
const char* HapticTypeName(HapticType t);
