/*
 * Takes a flag's value from the argument after it and accepts a number only when the whole string
 * parses and lies within the given bounds.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

bool ParseDouble(const char* s, double& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  out = std::strtod(s, &end);
  // strtod turns 1e999 into infinity, so isfinite rejects overflow as well as "inf" and "nan".
  return end && *end == '\0' && std::isfinite(out);
}

std::string CommandLine::Value() {
  if (i_ + 1 >= argc_) {
    std::fprintf(stderr, "%s needs a value\n", flag_.c_str());
    std::exit(2);
  }
  // Stepping i_ onto the value keeps the following Next() from reading it as a flag.
  return argv_[++i_];
}

double CommandLine::Number(double lo, double hi) {
  std::string s = Value();
  double v = 0;
  if (!ParseDouble(s.c_str(), v) || v < lo || v > hi) {
    std::fprintf(stderr, "%s: '%s' is not a number from %g to %g\n", flag_.c_str(), s.c_str(), lo, hi);
    std::exit(2);
  }
  return v;
}

}  // namespace app
