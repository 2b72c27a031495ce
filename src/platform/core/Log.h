// The engine log: levelled plain-text lines, kept in memory for tests and the simulator
// report, and echoed to stderr when asked.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
  LogLevel level;
  std::string text;
  double time;  // unscaled seconds since the engine started (0 outside a running engine)
};

class Log {
 public:
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  /// Lines written since the last Clear (at most `MaxKept`; older ones are dropped).
  static const std::vector<LogLine>& Lines();
  static void Clear();
  /// True when any kept line contains `needle`.
  static bool Contains(std::string_view needle);
  /// Lines at or above `level` also go to stderr (default: Warning; TWINROLL_LOG=debug|info|warning|error|off).
  static void SetEchoLevel(int level);
  /// The clock stamped on new lines.
  static void SetClock(std::function<double()> clock);
  static const char* LevelName(LogLevel level);
  static constexpr size_t MaxKept = 20000;
};

}  // namespace engine
