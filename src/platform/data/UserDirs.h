// The player's own folders outside the game's data directory: where screenshots go.
#pragma once
#include <string>

namespace engine {

/// The player's pictures folder as `<program> PICTURES` prints it (xdg-user-dir, run as an
/// argument vector, no shell). Empty when the program is missing or fails, or prints a path
/// that is not an existing folder, or prints the home folder itself (its answer when no
/// pictures folder is set up).
std::string PicturesDir(const std::string& program = "xdg-user-dir");
/// Where screenshots are saved: PicturesDir() when there is one, else the data directory.
/// Looked up once per run.
std::string ScreenshotDir();
/// `dir`/`stem`_NNN`ext` with the lowest number from 001 not taken yet, so a new run never
/// overwrites an older picture. Empty when all numbers up to 9999 are taken.
std::string NextFreeNumberedPath(const std::string& dir, const std::string& stem, const std::string& ext);

}  // namespace engine
