// What the result, pause and home screens share about moving between levels: the level
// count, the level scene names and whether the build list holds them, and the carried
// values a fresh attempt starts without.
//
// A level whose scene the build list lacks is announced with the toast "Coming Soon!" and
// the player stays where they are; no screen ever loads a scene that is not there.
#pragma once
#include <string>

#include "platform/core/Math.h"

namespace engine {
class Object;
}

namespace outcome {

/// Number of levels of the level list (GameConfiguration.TotalLevel).
int LevelCount();
/// The saved next level to play (0 without save data).
int CurrentLevel();
/// "LEVEL_" + n: the build-list name of level n.
std::string LevelSceneName(int level);
/// Maps "Level_n" and "LEVEL_n" to the build-list name; other names unchanged.
std::string BuildName(const std::string& scene);
/// Whether the build list holds the scene (either spelling of a level name).
bool SceneInBuild(const std::string& scene);
/// Loads level `level` through the loading scene; false (and the toast "Coming Soon!")
/// when the build list has no scene for it.
bool LoadLevelOrComingSoon(int level);
/// Loads `scene` through the loading scene; false (and the toast) when it is not built.
bool LoadSceneOrComingSoon(const std::string& scene);
/// Both checkpoint positions to zero and the carried coin score to 0.
void ResetCarriedLevelValues();

/// The result screens' coin icon: put back where it first stood (`startPos` keeps that place,
/// z 1 once known), shown, and popped in from nothing over 0.5 s the first time (`scaled`).
void PopInCoinIcon(engine::Object* icon, engine::Vec3& startPos, bool& scaled);
/// The toast of a level that is not built yet.
inline constexpr const char* kComingSoon = "Coming Soon!";
/// The toast of a skip on the last level.
inline constexpr const char* kCommingSoonSkip = "COMMING SOON";

}  // namespace outcome
