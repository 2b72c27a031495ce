// Twin Roll: the game in a window.
//   twinroll [--scene INDEX|NAME] [--fullscreen] [--width W --height H] [--version]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Game.h"
#include "app/VersionInfo.h"

// Arguments are handled left to right and the first one that ends the run wins: "--version
// --bogus" prints the report and returns 0, "--bogus --version" returns 2. A failed Init returns
// 1.
int main(int argc, char** argv) {
  app::GameOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument by advancing i, so the loop does not read the value as an
    // option; null when nothing follows.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--scene") {
      const char* v = next();
      if (!v) { std::fprintf(stderr, "--scene needs a value\n"); return 2; }
      o.startScene = v;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--width" || a == "--height") {
      const char* v = next();
      // atoi gives 0 for text without a leading number, and a missing value counts as 0 too, so
      // the range check rejects both.
      int n = v ? std::atoi(v) : 0;
      if (n < 320 || n > 8192) { std::fprintf(stderr, "%s needs a size from 320 to 8192\n", a.c_str()); return 2; }
      (a == "--width" ? o.width : o.height) = n;
    } else if (a == "--version") {
      std::fputs(app::VersionReport("twinroll").c_str(), stdout);
      return 0;
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: twinroll [--scene INDEX|NAME] [--fullscreen] [--width W --height H] [--version]\n");
      return 0;
    } else {
      std::fprintf(stderr, "unknown argument '%s' (try --help)\n", a.c_str());
      return 2;
    }
  }
  app::Game game;
  if (!game.Init(o)) return 1;
  return game.Run();
}
