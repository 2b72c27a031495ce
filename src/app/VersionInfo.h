// What `--version` prints: the program and its version, where its data was found, and the
// versions of the libraries it runs with (as linked, read at run time).
#pragma once
#include <string>

namespace app {

/// The game's version ("1.0.0"), the same text the settings pop-up shows.
const char* Version();
/// Several lines, ending in a newline:
///   twinroll 1.0.0
///   assets: /usr/share/twinroll (beside the executable)
///   libraries: SDL2 2.26.5, SDL_image 2.6.3, ...
std::string VersionReport(const std::string& program);

}  // namespace app
