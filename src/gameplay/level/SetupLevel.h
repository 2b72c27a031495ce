// Level set-up: puts the characters on their start marks, remembers the checkpoint each
// one touched last, opens the level with the iris transition and fits the side walls to
// the camera boundaries.
#pragma once
#include "platform/core/EnumNames.h"
#include "foundation/SceneSingleton.h"
#include "gameplay/GameplaySession.h"
#include "gameplay/level/TypeMap.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/FieldVisitor.h"

class PlayerController;

class SetupLevel : public AFramework::SceneSingleton<SetupLevel> {
 public:
  TR_COMPONENT(SetupLevel)

  /// What wins the level (the level list has its own, different enumeration).
  enum class LevelType : int { CoinLevel = 0, RescueLevel = 1, BossLevel = 2 };

  /// Invisible side walls, moved to the camera's left and right boundary.
  engine::Ref<engine::Object> leftLimiter, rightLimiter;
  /// The numeric boundaries of the follow camera.
  engine::Ref<engine::NumericBoundaries> boundCamera;
  /// Start marks; replaced by the last checkpoint each character touched.
  engine::Ref<engine::Object> starPosRed, starPosBlue;
  LevelType levelType = LevelType::CoinLevel;
  TypeMap typeMap = TypeMap::Jungle;
  engine::Ref<PlayerController> playerRed, playerBlue;
  /// A death sequence is in progress.
  static bool& isRevive() { return GameplaySession::Current().isRevive; }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  /// The set-up of the loaded scenes, or null (never creates one).
  static SetupLevel* Find();

  /// Replaces the fire (isFire) or water start mark.
  void SetCheckPoint(bool isFire, engine::Transform* mark);
  /// Position of that mark, or zero when it is missing.
  engine::Vec3 GetCheckPointPos(bool isFire) const;
  /// The level's theme (Jungle when there is no set-up).
  static TypeMap CurrentTypeMap();
};
TWINROLL_ENUM_NAMES(SetupLevel::LevelType, CoinLevel, RescueLevel, BossLevel)
