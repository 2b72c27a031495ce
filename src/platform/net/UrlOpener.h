// Opens web addresses in the desktop's browser through xdg-open, run as an argument
// vector (never through a shell). Only https addresses are opened; the store scheme
// "market://details?id=PKG" and "market://search?q=..." are mapped to the store's https
// pages first. Everything else is refused with a log line.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine::net {

/// The https form of a store address ("market://..."), or the address itself when it is
/// not one. Empty when a store address is malformed.
std::string MapStoreAddress(const std::string& url);

class UrlOpener {
 public:
  /// Runs the program with those arguments (argv[0] is the program); true when started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  /// Opens `url` (after MapStoreAddress). False, with a log line, when it is refused or the
  /// browser cannot be started.
  static bool Open(const std::string& url);
  /// Replaces the launcher (tests and the simulator record instead of starting a browser).
  /// An empty function puts the real one (posix_spawnp of xdg-open) back.
  static void SetLauncher(Launcher launcher);
  /// The real launcher.
  static bool SpawnDetached(const std::vector<std::string>& argv);
};

}  // namespace engine::net
