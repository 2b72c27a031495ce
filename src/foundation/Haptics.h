// The haptics package as the game sees it. There is no vibration motor on the desktop, so
// every request is written to the log and kept in a record {time, type} that tests and the
// simulator's report read.
#pragma once
#include <vector>

#include "foundation/HapticType.h"

struct HapticRecord {
  /// Real seconds since the engine started.
  double time = 0;
  HapticType type = HapticType::None;
};

class Haptics {
 public:
  /// Plays the feedback of `type` with the default intensity and sharpness, no controller.
  static void Play(HapticType type);
  /// Every request since the last Clear, in order.
  static const std::vector<HapticRecord>& Records();
  static void Clear();
};
