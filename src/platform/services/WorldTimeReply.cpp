/*
 * Turns a web reply into a civil time in two stages. ParseWorldTimeReply checks the size, parses
 * the JSON and picks out the text; ParseDateTime then finds the date and time in it and leaves the
 * range checks to MakeCivilTime. Each failure sets `error` and returns false with `out` unchanged.
 */
#include "platform/services/WorldTimeReply.h"

#include <nlohmann/json.hpp>

namespace engine::services {

namespace {
bool Digit(char c) { return c >= '0' && c <= '9'; }
// Reads n characters as digits without checking them, so callers must have tested them with Digit
// first.
int Num(std::string_view s, size_t at, size_t n) {
  int v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (s[at + i] - '0');
  return v;
}
}  // namespace

bool ParseDateTime(std::string_view t, CivilTime& out, std::string& error) {
  // ^\d{4}-\d{2}-\d{2}
  if (t.size() < 10 || !Digit(t[0]) || !Digit(t[1]) || !Digit(t[2]) || !Digit(t[3]) || t[4] != '-' || !Digit(t[5]) ||
      !Digit(t[6]) || t[7] != '-' || !Digit(t[8]) || !Digit(t[9])) {
    error = "no date at the start of 'datetime'";
    return false;
  }
  // first \d{2}:\d{2}:\d{2}
  size_t at = std::string_view::npos;
  // Takes the earliest match: in "2026-03-01T18:04:05+01:00" that is index 11.
  for (size_t i = 0; i + 8 <= t.size(); ++i) {
    if (Digit(t[i]) && Digit(t[i + 1]) && t[i + 2] == ':' && Digit(t[i + 3]) && Digit(t[i + 4]) && t[i + 5] == ':' &&
        Digit(t[i + 6]) && Digit(t[i + 7])) {
      at = i;
      break;
    }
  }
  if (at == std::string_view::npos) {
    error = "no time of day in 'datetime'";
    return false;
  }
  if (!MakeCivilTime(Num(t, 0, 4), Num(t, 5, 2), Num(t, 8, 2), Num(t, at, 2), Num(t, at + 3, 2), Num(t, at + 6, 2), out)) {
    error = "'datetime' is not a valid date and time";
    return false;
  }
  return true;
}

bool ParseWorldTimeReply(std::string_view body, CivilTime& out, std::string& error) {
  if (body.size() > kMaxWorldTimeReply) {
    error = "reply larger than " + std::to_string(kMaxWorldTimeReply) + " bytes";
    return false;
  }
  // With exceptions turned off, malformed input gives a discarded value, which the next check
  // catches.
  auto doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "reply is not a JSON object";
    return false;
  }
  auto it = doc.find("datetime");
  if (it == doc.end() || !it->is_string()) {
    error = "reply has no 'datetime' text";
    return false;
  }
  return ParseDateTime(it->get_ref<const std::string&>(), out, error);
}

}  // namespace engine::services
