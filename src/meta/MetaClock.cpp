#include "meta/MetaClock.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "services/SmallServices.h"

namespace meta {

namespace psv = engine::services;

psv::CivilTime DeviceNow() { return psv::LocalNow(); }

std::optional<psv::CivilTime> NetworkNow() {
  if (!engine::Engine::HasCurrent()) return std::nullopt;
  WorldTimeAPI* w = engine::Engine::Current().FindObjectOfType<WorldTimeAPI>();
  if (!w || !w->IsTimeLoaded) return std::nullopt;
  return w->GetCurrentDateTime();
}

int DayOfYear(psv::CivilTime t) {
  int64_t days = t.seconds >= 0 ? t.seconds / 86400 : (t.seconds - 86399) / 86400;
  // Year of the day: walk from a near estimate.
  int64_t y = 1970 + days / 365;
  while (psv::DaysFromCivil(y, 1, 1) > days) --y;
  while (psv::DaysFromCivil(y + 1, 1, 1) <= days) ++y;
  return static_cast<int>(days - psv::DaysFromCivil(y, 1, 1)) + 1;
}

std::optional<psv::CivilTime> ParseTime(const std::string& text) {
  int y, mo, d, h, mi, s;
  char sep;
  if (std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d", &y, &mo, &d, &sep, &h, &mi, &s) != 7) return std::nullopt;
  if (sep != ' ' && sep != 'T') return std::nullopt;
  psv::CivilTime t;
  if (!psv::MakeCivilTime(y, mo, d, h, mi, s, t)) return std::nullopt;
  return t;
}

}  // namespace meta
