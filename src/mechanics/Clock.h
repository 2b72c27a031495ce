// A cycle on a fixed schedule: each step waits until an absolute game time, so the frame
// rounding of one wait does not add up over a long cycle.
//
//   mechanics::Clock clock(engine().time().time);
//   co_await clock.After(2.0);    // 2 s after the previous mark
#pragma once
#include "platform/core/Sequence.h"

namespace mechanics {

class Clock {
 public:
  explicit Clock(double start) : mark_(start) {}
  /// Moves the mark on by `seconds` and waits until the game time reaches it.
  engine::WaitAwaiter After(double seconds, double now) {
    mark_ += seconds;
    return engine::Wait(mark_ - now);
  }
  double mark() const { return mark_; }

 private:
  double mark_;
};

}  // namespace mechanics
