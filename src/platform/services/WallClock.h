// The calendar clock of the outside services (notification times, the device clock of the
// network clock): the system clock in the game; in the simulator a fixed starting instant
// advanced by the engine's real time, so a run's report does not depend on when it ran.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine::services {

/// Seconds since 1970-01-01 UTC.
double WallNow();
/// Simulated clock: WallNow() = base + the current engine's real seconds (nullopt: the system clock).
void SetSimulatedWallClock(std::optional<double> base);
bool WallClockSimulated();
/// The simulator's --clock: the network clock answers with the simulated wall clock at once
/// (no request is made).
void SetSimulatedNetworkTime(bool on);
bool NetworkTimeSimulated();
/// The local UTC offset in seconds at `epoch` (0 with the simulated clock, so runs are the
/// same in every time zone).
int64_t LocalOffsetSeconds(double epoch);

/// A local date and time without a zone, counted as seconds since 1970-01-01 00:00 of the
/// same calendar (so differences are plain subtraction).
struct CivilTime {
  int64_t seconds = 0;
  bool operator==(const CivilTime&) const = default;
};
/// Days since 1970-01-01 of a proleptic Gregorian date (any year within +-1e6).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d);
/// The civil time of a date and time; false when a field is out of range
/// (month 1-12, day within the month, hour 0-23, minute 0-59, second 0-60).
bool MakeCivilTime(int y, int mo, int d, int h, int mi, int s, CivilTime& out);
/// "YYYY-MM-DD HH:MM:SS".
std::string FormatCivilTime(CivilTime t);
/// The local civil time now.
CivilTime LocalNow();

}  // namespace engine::services
