// The gameplay layer's part of the engine's session (foundation/GameSession.h): the values
// the game keeps class-wide because they outlive a level scene or are read across
// components, and the journal of what the levels asked of the foundation. Each has its
// accessor under the game's name beside its class (`LevelManager::coinReward()`,
// `SetupLevel::isRevive()`, `PlayerController::canMovePlayer()`, ...); a fresh engine starts
// them from these defaults.
//
// Per-attempt state (keys, score, selected character) is not here: it lives on the scene's
// LevelManager and goes with its scene.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/GameSession.h"
#include "platform/core/Math.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace gameplay {

/// What the levels asked of the foundation, in order (tests and the simulator read it).
struct Journal {
  std::vector<std::string> sounds;
  std::vector<std::string> pages;
  /// "index:<n>" or "name:<scene>".
  std::vector<std::string> sceneLoads;
  std::vector<std::string> toasts;
  /// Haptic type numbers (HapticType; 3 = Failure), -1 for a plain vibration.
  std::vector<int> haptics;
  /// "<kind>@x,y" for every pooled object taken.
  std::vector<std::string> pooled;
  /// Centres of the closing irises requested.
  std::vector<engine::Vec2> irises;
  /// Every hurt the health pool took (hurts of a dead character are not listed): game
  /// time, the character (0 Red, 1 Blue), the health taken and the object that asked.
  struct Hurt {
    double t = 0;
    int player = 0;
    float damage = 0;
    std::string by;
  };
  std::vector<Hurt> hurts;
  /// Every time the pool ran out: game time and the character whose hit emptied it.
  struct Death {
    double t = 0;
    int player = 0;
  };
  std::vector<Death> deaths;

  /// The journal of the running engine.
  static Journal& Current();
};

}  // namespace gameplay

struct GameplaySession {
  static GameplaySession& Current() { return GameSession::Current().Part<GameplaySession>(); }
  static GameplaySession& Of(engine::Engine& e) { return GameSession::Of(e).Part<GameplaySession>(); }

  // ---- carried from a level scene to the next scene (LevelManager, VictoryPanel)
  /// VictoryPanel.isHome, isLose, coinCollectOfLevel: how the home screen's victory panel opens.
  /// A run that reaches the home scene before any level ended (the splash with every level
  /// done, or a direct start) opens it in home mode.
  bool isHome = true;
  bool isLose = false;
  int coinCollectOfLevel = 0;
  /// LevelManager.getLevel: the level number a level-map button stored last.
  int getLevel = 0;
  /// LevelManager.coinReward: the score carried into the next level scene load.
  int coinReward = 0;
  /// LevelManager.currentPosRed/currentPosBlue: the last checkpoint each character reached.
  engine::Vec3 currentPosRed{}, currentPosBlue{};
  /// LevelManager.headBossSave: boss health remembered for the next load of a boss level; 0 none.
  float headBossSave = 0;

  // ---- read across the components of a level
  /// SetupLevel.isRevive: a death sequence is in progress.
  bool isRevive = false;
  /// PlayerController.canMovePlayer: input moves characters.
  bool canMovePlayer = true;
  /// The push-allowed flags of the pushable box and the rotating root: a character touches a "Box".
  bool boxPushAllowed = false;
  /// CameraController.isZoom: zoomed out.
  bool isZoom = false;
  /// UIController.PageOpen: the home page to open; fistOpen: the home screen's first opening.
  std::string PageOpen;
  bool fistOpen = true;
  /// ScoreManager.score: the score display fed by defeated bosses and bombs.
  int32_t score = 0;

  // ---- class-wide notifications and the camera controller's operations
  /// SingleJoystick.GetInputDirection: told the input on every drag (nobody listens).
  std::function<void(engine::Vec3)> GetInputDirection;
  /// The camera controller's zoom control, look-ahead switch and first-zoom flag, filled
  /// when it wakes (CameraHooks).
  std::function<void(bool)> ButtonZoomSetCameraSize;
  std::function<void(bool)> SetForwardFocus;
  std::function<bool()> isFirstClickCamZoom;
  /// Whether a camera zone's stone object has its bridge marked exempt (the bridge answers).
  std::function<bool(engine::Object*)> IsBridgeExempt;

  gameplay::Journal journal;
};
