/*
 * Supplies wall time, real or simulated, and converts between calendar dates and plain second
 * counts. One mutex guards the simulated base and the network switch; an empty base means the
 * system clock. LocalNow joins the parts: it takes WallNow, adds the local offset for that instant
 * and wraps the sum as a civil time. The date arithmetic works on 400-year eras of 146097 days.
 */
#include "platform/services/WallClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/core/Engine.h"

namespace engine::services {

namespace {
std::mutex& M() {
  static std::mutex m;
  return m;
}
std::optional<double>& Base() {
  static std::optional<double> b;
  return b;
}
}  // namespace

double WallNow() {
  std::optional<double> base;
  {
    // Copies the base so that the lock is released before the engine is asked for its time.
    std::lock_guard lock(M());
    base = Base();
  }
  if (base) return *base + (Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0);
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void SetSimulatedWallClock(std::optional<double> base) {
  std::lock_guard lock(M());
  Base() = base;
}

namespace {
bool& NetworkSimulated() {
  static bool on = false;
  return on;
}
}  // namespace

void SetSimulatedNetworkTime(bool on) {
  std::lock_guard lock(M());
  NetworkSimulated() = on;
}

bool NetworkTimeSimulated() {
  std::lock_guard lock(M());
  // The switch alone is not enough: without a base there is no simulated time to answer with.
  return NetworkSimulated() && Base().has_value();
}

bool WallClockSimulated() {
  std::lock_guard lock(M());
  return Base().has_value();
}

int64_t LocalOffsetSeconds(double epoch) {
  if (WallClockSimulated()) return 0;
  std::time_t t = static_cast<std::time_t>(epoch);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts January and February as part of the previous year, which puts the leap day at the
  // year's end. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
  // 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool MakeCivilTime(int y, int mo, int d, int h, int mi, int s, CivilTime& out) {
  if (mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  int dim = kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
  if (d > dim) return false;
  // A second of 60 rolls over: 23:59:60 gives the same count as 00:00:00 of the next day.
  out.seconds = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + s;
  return true;
}

std::string FormatCivilTime(CivilTime t) {
  // Rounds down, not toward zero, so times before 1970 keep a non-negative time of day: -1 gives
  // day -1 and 86399 seconds, which is 1969-12-31 23:59:59.
  int64_t days = t.seconds >= 0 ? t.seconds / 86400 : -((-t.seconds + 86399) / 86400);
  int64_t secs = t.seconds - days * 86400;
  // civil_from_days
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March as 0, so 10 and 11 are January and February; the line after moves those
  // two into the following calendar year.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60));
  return buf;
}

CivilTime LocalNow() {
  double now = WallNow();
  return CivilTime{static_cast<int64_t>(now) + LocalOffsetSeconds(now)};
}

}  // namespace engine::services
