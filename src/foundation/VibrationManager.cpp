/*
 * Checks the saved setting, then passes the type to Haptics with numbers outside 0..8 turned into
 * None; without a GameData instance, vibration counts as on.
 */
#include "foundation/VibrationManager.h"

#include "foundation/GameData.h"
#include "foundation/Haptics.h"
#include "platform/data/ComponentRegistry.h"

void VibrationManager::Vibrate(HapticType type) {
  GameData* gd = GameData::I();
  if (gd && !gd->Vibrate()) return;
  Haptics::Play(GetHapticType(static_cast<int>(type)));
}

HapticType VibrationManager::GetHapticType(int hapticType) {
  return hapticType >= 0 && hapticType <= 8 ? static_cast<HapticType>(hapticType) : HapticType::None;
}

TWINROLL_COMPONENT(VibrationManager);
