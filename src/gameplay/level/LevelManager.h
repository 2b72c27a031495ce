// The level controller: the state of one attempt at a level. Which character is under
// control, the key display, the coin score, the shared health pool's road from death to
// respawn or the revive screen, and the two ends of a level (Completed, GameOver).
//
// Level objects reach it through LevelManager::Instance().
//
// Camera: the zoom control and the forward focus belong to the camera controller, which
// fills `CameraHooks` when it wakes. Until then the forward focus is switched on the
// follow camera's ForwardFocus component directly and zooming does nothing.
#pragma once
#include <functional>
#include <string>

#include "foundation/SceneSingleton.h"
#include "gameplay/GameplaySession.h"
#include "gameplay/character/TypePlayer.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"

class PlayerController;

/// The victory panel's class-wide values that a level sets before it loads the home
/// scene (the home screen's victory panel reads these). Kept in the engine's session.
struct VictoryPanelValues {
  static bool& isHome() { return GameplaySession::Current().isHome; }
  static bool& isLose() { return GameplaySession::Current().isLose; }
  static int& coinCollectOfLevel() { return GameplaySession::Current().coinCollectOfLevel; }
};

/// The camera controller's operations the level controller calls (kept in the engine's
/// session; empty until the camera controller wakes).
struct CameraHooks {
  /// Zoom control: true zooms out, false back to normal.
  static std::function<void(bool)>& ButtonZoomSetCameraSize() { return GameplaySession::Current().ButtonZoomSetCameraSize; }
  /// Switches the follow camera's look-ahead on or off.
  static std::function<void(bool)>& SetForwardFocus() { return GameplaySession::Current().SetForwardFocus; }
  /// True once the zoom control was used in this level.
  static std::function<bool()>& isFirstClickCamZoom() { return GameplaySession::Current().isFirstClickCamZoom; }
};

class LevelManager : public AFramework::SceneSingleton<LevelManager> {
 public:
  TR_COMPONENT(LevelManager)

  /// The record the follow camera's target list holds.
  struct CameraTarget {
    engine::Ref<engine::Object> TargetTransform;
  };

  // ---- level data
  engine::Ref<engine::Object> cameratarget;
  engine::Ref<engine::FollowCamera> followCamera;
  CameraTarget cameraTarget;
  engine::Ref<PlayerController> playerRed, playerBlue;
  /// Prefab names of the death bursts and the revive effect.
  std::string deathParticleRed, deathParticleBlue, revivePlayerEff;
  engine::Ref<engine::Object> keyInUI;
  engine::Ref<engine::Image> keyRedUI, keyBlueUI, keyFullUI;
  engine::Ref<engine::Object> keyRedInUI, keyBlueInUI;
  engine::Ref<engine::Object> controlUIGameplayObject;

  // ---- state of the attempt
  /// Coins of this attempt (50 per coin taken).
  int score = 0;
  bool isGameFailed = false;
  bool isCollectRedHeart = false, isCollectBlueHeart = false;
  TypePlayer typePlayerSelect = TypePlayer::Blue;
  bool isReviveRed = false, isReviveBlue = false;
  bool isShowRevive = false;

  // ---- class-wide values that outlive a scene (kept in the engine's session)
  /// Score carried into the next level scene load.
  static int& coinReward() { return GameplaySession::Current().coinReward; }
  /// Last checkpoint reached by each character.
  static engine::Vec3& currentPosRed() { return GameplaySession::Current().currentPosRed; }
  static engine::Vec3& currentPosBlue() { return GameplaySession::Current().currentPosBlue; }
  /// Boss health remembered for the next load of a boss level; 0 means none.
  static float& headBossSave() { return GameplaySession::Current().headBossSave; }
  /// The level number a level-map button stored last.
  static int& getLevel() { return GameplaySession::Current().getLevel; }

  /// Coins per coin taken.
  static constexpr int kPointsPerCoin = 50;
  /// Build index of the first level scene.
  static constexpr int kFirstLevelBuildIndex = 2;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  /// The level controller of the loaded scenes, or null (never creates one).
  static LevelManager* Find();

  /// Hands control to the other character.
  void SwitchPlayer();
  /// Camera follow smoothness 0 (snap).
  void SetSmoothnessCamera();
  PlayerController* GetPlayerRed() const;
  PlayerController* GetPlayerBlue() const;
  /// The controller of `t` (null for Other).
  PlayerController* GetPlayer(TypePlayer t) const;
  PlayerController* GetSelectedPlayer() const { return GetPlayer(typePlayerSelect); }
  int GetCoinCollect() const { return score; }
  /// Key display state 0..3 (other values change nothing).
  void SelectKey(int state);
  /// Flies a key icon to a cage.
  void MoveKeyToCage(bool keyRed, engine::Vec2 position, std::function<void()> onCompleted, bool isScale);
  /// score += NumberOfCoins x 50.
  void AddPoints(int NumberOfCoins);
  void SetActiveControlUIGameplay(bool value);
  /// The shared health reached 0 while `typePlayer` was hit.
  void Rewin(TypePlayer typePlayer);
  /// Brings one dead character back.
  void RespawnPlayer(TypePlayer typePlayer);
  /// Starts the delayed revive of one character once.
  void Revive(TypePlayer typePlayer) { ReviveEff(typePlayer); }
  void ReviveEff(TypePlayer typePlayer);
  /// The level is won.
  void Completed();
  /// The level is given up.
  void GameOver();

  /// Switches the camera's look-ahead (through CameraHooks, else on the follow camera).
  void SetForwardFocus(bool on);

 private:
  engine::Sequence DeathSequence(TypePlayer typePlayer);
  engine::Sequence ReviveSequence(TypePlayer typePlayer);
  void UpdateSwapImage();
};
