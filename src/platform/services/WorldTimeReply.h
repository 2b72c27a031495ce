// The world-time web service's answer: a JSON object whose "datetime" member holds the
// caller's local date and time, e.g. {"datetime": "2026-03-01T18:04:05.123456+01:00", ...}.
// The date is the "YYYY-MM-DD" at the very start, the time of day the first "HH:MM:SS"
// anywhere in the text; the fraction of seconds and the UTC offset are dropped.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/services/WallClock.h"

namespace engine::services {

/// Largest reply read.
inline constexpr size_t kMaxWorldTimeReply = 64 * 1024;

/// Date and time of a "datetime" text. False with `error` when either part is missing or
/// out of range.
bool ParseDateTime(std::string_view datetime, CivilTime& out, std::string& error);
/// The whole reply (TimeData). False with `error` naming what is wrong.
bool ParseWorldTimeReply(std::string_view body, CivilTime& out, std::string& error);

}  // namespace engine::services
