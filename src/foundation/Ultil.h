// Level numbers and scene names: build index N + 1 holds level N; level id = build index - 2.
// Scene names are the build list's names.
#pragma once
#include <string>

class Ultil {
 public:
  static int GetLevelID(int sceneIndex) { return sceneIndex - 2; }
  /// Name of the scene at build index levelID + 2 ("" when there is none).
  static std::string GetSceneName(int levelID);
  static std::string GetSceneNameByBuildIndex(int buildIndex);
  /// Name of the scene after the active one, or "" when it is the last.
  static std::string GetNextSceneName();
  /// Build index of a scene name; the level names "LEVEL_" + N and "Level_" + N (N >= 1)
  /// also find build index N + 1. -1 when there is no such scene.
  static int BuildIndexOfScene(const std::string& name);
  /// The text between the last "/" and the last "." of a path.
  static std::string GetSceneNameFromScenePath(const std::string& scenePath);
};
