// The level table and the number of levels (41 until the configuration is created, then
// the count of its level list).
#pragma once
#include <string>

#include "foundation/LevelProgressData.h"
#include "foundation/SceneSingleton.h"

class GameConfiguration : public AFramework::SceneSingleton<GameConfiguration> {
 public:
  TR_COMPONENT(GameConfiguration)

  /// The number of levels (kept in the engine's session).
  static int& TotalLevel();
  /// The level list file, relative to the assets folder.
  std::string levelListFile = "levels.json";
  LevelProgressData levelSceneData;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  /// "LEVEL_" + the saved CurrentLevel.
  static std::string GetLevelName();
  /// Reads the level list and sets TotalLevel from it (kept as it was on failure).
  bool LoadLevelList();
};
