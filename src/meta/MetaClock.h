// The two clocks of the reward rules: the device clock (the calendar's day) and the network
// clock (the wheel's two hours), and the saved time texts ("YYYY-MM-DD HH:MM:SS").
#pragma once
#include <optional>
#include <string>

#include "platform/services/WallClock.h"

namespace meta {
/// The device's local time now.
engine::services::CivilTime DeviceNow();
/// The network time now, when the network clock has loaded.
std::optional<engine::services::CivilTime> NetworkNow();
/// Day of the year (1-366) of a civil time.
int DayOfYear(engine::services::CivilTime t);
/// Reads "YYYY-MM-DD HH:MM:SS" (or with a 'T'); nullopt when it is not one.
std::optional<engine::services::CivilTime> ParseTime(const std::string& text);
}  // namespace meta
