// Reading the command lines of our tools: flags with values and bounded numbers. A flag
// missing its value or a number out of range prints why and exits with status 2.
#pragma once
#include <string>

namespace app {

class CommandLine {
 public:
  CommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {}
  /// Moves to the next flag; false when none are left.
  bool Next() {
    if (++i_ >= argc_) return false;
    flag_ = argv_[i_];
    return true;
  }
  /// The current flag.
  const std::string& flag() const { return flag_; }
  bool Is(const char* name) const { return flag_ == name; }
  /// The value after the current flag.
  std::string Value();
  /// The value after the current flag as a number in [lo, hi].
  double Number(double lo, double hi);

 private:
  int argc_;
  char** argv_;
  int i_ = 0;
  std::string flag_;
};

/// A whole string as a finite number.
bool ParseDouble(const char* s, double& out);

}  // namespace app
