// Which character an object is: Red (fire), Blue (water) or neither.
#pragma once

enum class TypePlayer : int { Red = 0, Blue = 1, Other = 2 };

/// "Red", "Blue" or "Other".
inline const char* TypePlayerName(TypePlayer t) {
  switch (t) {
    case TypePlayer::Red: return "Red";
    case TypePlayer::Blue: return "Blue";
    default: return "Other";
  }
}
