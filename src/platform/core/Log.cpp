/*
 * Keeps the log in one process-wide state that Write appends to and the other calls read or
 * adjust. Every line is stored whatever its level; the echo level only decides what also goes to
 * stderr.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {
struct LogState {
  std::vector<LogLine> lines;
  std::function<double()> clock;
  int echo = -1;  // resolved lazily from the environment
};
LogState& State() {
  // Built on first use, so static initialisers in other files can log too.
  static LogState s;
  return s;
}
int EchoFromEnv() {
  const char* e = std::getenv("TWINROLL_LOG");
  if (!e) return static_cast<int>(LogLevel::Warning);
  if (!std::strcmp(e, "debug")) return 0;
  if (!std::strcmp(e, "info")) return 1;
  if (!std::strcmp(e, "warning")) return 2;
  if (!std::strcmp(e, "error")) return 3;
  // Any other value, "off" among them, lies above Error (3), so nothing is echoed.
  return 99;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (s.echo < 0) s.echo = EchoFromEnv();
  double t = s.clock ? s.clock() : 0.0;
  // At 20000 lines the oldest 2000 go at once, so the costly shift of the rest happens once per
  // 2000 writes.
  if (s.lines.size() >= MaxKept) s.lines.erase(s.lines.begin(), s.lines.begin() + MaxKept / 10);
  s.lines.push_back({level, std::string(text), t});
  if (static_cast<int>(level) >= s.echo)
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
bool Log::Contains(std::string_view needle) {
  for (auto& l : State().lines)
    if (l.text.find(needle) != std::string::npos) return true;
  return false;
}
// A negative level makes the next Write read the environment again.
void Log::SetEchoLevel(int level) { State().echo = level; }
void Log::SetClock(std::function<double()> clock) { State().clock = std::move(clock); }
const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace engine
