// Where the game's shipped data (build list, scenes, sprites, sounds, terms) is found.
//
// Looked for in this order:
//   1. $TWINROLL_ASSETS, when set and not empty (tests, and running against another copy);
//   2. ../share/twinroll beside the running executable (an installed game: bin/twinroll and
//      share/twinroll/ under the same prefix), when that folder holds a build list;
//   3. the assets folder of the source tree the program was built from.
// The game, the simulator and the tools all use this one rule.
#pragma once
#include <string>

namespace engine {

enum class AssetOrigin { Environment, BesideExecutable, SourceTree };

struct AssetLocation {
  std::string dir;  // without a trailing slash
  AssetOrigin origin = AssetOrigin::SourceTree;
};

/// The assets folder for this process ($TWINROLL_ASSETS is read on every call, so a test may
/// change it; the executable's own place is looked up once).
AssetLocation LocateAssets();
/// The rule itself, with its inputs given: `env` is the value of TWINROLL_ASSETS (empty when
/// unset), `exePath` the executable's absolute path (empty when unknown), `sourceAssets` the
/// source tree's assets folder.
AssetLocation LocateAssetsFrom(const std::string& env, const std::string& exePath, const std::string& sourceAssets);
/// "TWINROLL_ASSETS", "beside the executable", "source tree".
const char* AssetOriginName(AssetOrigin origin);
/// Absolute path of the running executable (/proc/self/exe), or empty.
std::string ExecutablePath();

}  // namespace engine
