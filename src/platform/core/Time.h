// Frame clock of the engine. Game time is scaled by the game speed (`timeScale`);
// real (unscaled) time is not. Owned by the Engine; read it through Engine::time().
#pragma once
#include <cstdint>

namespace engine {

struct Time {
  /// Game speed: 1 normal, 0 frozen (no fixed steps, game-time waits stop).
  float timeScale = 1.f;
  /// Seconds of game time of the current frame (the fixed step while inside FixedUpdate).
  float deltaTime = 0.f;
  /// Real seconds of the current frame.
  float unscaledDeltaTime = 0.f;
  /// Length of one physics step in game seconds.
  float fixedDeltaTime = 0.02f;
  /// Longest game time one frame may advance (guards against a stall causing a burst of steps).
  float maximumDeltaTime = 1.f / 3.f;
  /// Game seconds since start.
  double time = 0.0;
  /// Real seconds since start.
  double unscaledTime = 0.0;
  /// Game time at the start of the current fixed step.
  double fixedTime = 0.0;
  /// Frames completed so far (the current frame's number while it runs).
  int64_t frameCount = 0;
  /// Fixed steps completed so far.
  int64_t fixedStepCount = 0;
  /// True while FixedUpdate, the physics step and contact callbacks run.
  bool inFixedStep = false;
};

}  // namespace engine
