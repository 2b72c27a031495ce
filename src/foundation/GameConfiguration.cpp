/*
 * On waking, reads the level list file and publishes its count to the engine's session, where
 * GameData reads it without needing this component.
 */
#include "foundation/GameConfiguration.h"

#include "foundation/GameData.h"
#include "foundation/GameSession.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"

void GameConfiguration::Visit(engine::FieldVisitor& v) { v.Field("levelListFile", levelListFile); }

void GameConfiguration::Awake() {
  // An instance that fails the check must not load, or it would overwrite the shared total.
  if (!CheckInstance()) return;
  LoadLevelList();
}

int& GameConfiguration::TotalLevel() { return GameSession::Current().totalLevel; }

bool GameConfiguration::LoadLevelList() {
  std::string error;
  if (!levelSceneData.LoadFile(levelListFile, error)) {
    engine::Log::Error("GameConfiguration: " + error);
    return false;
  }
  TotalLevel() = levelSceneData.Count();
  return true;
}

std::string GameConfiguration::GetLevelName() {
  GameData* gd = GameData::I();
  // Without a GameData instance the result is "LEVEL_0".
  return "LEVEL_" + std::to_string(gd ? gd->CurrentLevel() : 0);
}

TWINROLL_COMPONENT(GameConfiguration);
