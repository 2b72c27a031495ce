// Start-up shared by the game, the simulator and the tests: registers every component,
// reads the build list, wires the engine modules to a real window or to null backends,
// and runs frames.
#pragma once
#include <optional>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace engine {
class ScriptedInputSource;
}

namespace app {

struct GameOptions {
  /// Null renderer, null audio and scripted input (the simulator and tests).
  bool headless = false;
  /// With headless: draw with the real renderer into an off-screen surface (PNG frames).
  bool offscreenRender = false;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// Window: wait for the display's refresh when presenting (off for benchmarks).
  bool vsync = true;
  uint64_t seed = 20261222;
  /// Headless: the starting instant of the device clock and the network clock (seconds since
  /// 1970 UTC; unset: 2026-01-01 00:00 UTC for the device clock and no network time).
  std::optional<double> clockStart;
  /// Scene to start: a build index ("0") or a name. Empty: build index 0.
  std::string startScene;
  /// Leave the foundation's service stand-ins in place (tests of the start-up flow).
  bool standInServices = false;
};

class Game {
 public:
  Game();
  ~Game();
  /// Sets everything up and loads the start scene. False with a message on stderr when
  /// the build list cannot be read.
  bool Init(const GameOptions& options);
  /// The window loop: runs until the player quits. Returns the exit code.
  int Run();
  /// One frame of `dt` seconds (simulator and tests).
  void Step(float dt);

  engine::Engine& engine() { return *engine_; }
  /// The scripted input of a headless game (null in a window).
  engine::ScriptedInputSource* script() { return script_.get(); }
  /// Saves a PNG of what is on screen now. False when nothing can be drawn.
  bool Screenshot(const std::string& path);

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<engine::ScriptedInputSource> script_;
  GameOptions options_;
};

/// SIGTERM and SIGINT end the run loop at the end of its frame instead of killing the
/// process, so pending saves reach the disk first.
void InstallTerminationHandler();
bool TerminationRequested();

/// Loads a scene given as a build index or a name.
bool LoadStartScene(engine::Engine& e, const std::string& scene);

}  // namespace app
