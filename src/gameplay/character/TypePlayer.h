// Which character an object is: Red (fire), Blue (water) or neither.
#pragma once
#include "platform/core/EnumNames.h"

enum class TypePlayer : int { Red = 0, Blue = 1, Other = 2 };
TWINROLL_ENUM_NAMES(TypePlayer, Red, Blue, Other)

/// "Red", "Blue" or "Other".
inline const char* TypePlayerName(TypePlayer t) {
  switch (t) {
    case TypePlayer::Red: return "Red";
    case TypePlayer::Blue: return "Blue";
    default: return "Other";
  }
}
