// The toolkit loader: loads a scene by name at once (synchronously).
#pragma once
#include <string>

namespace GameTool {

class LoadingSceneManager {
 public:
  /// The scene asked for last (kept in the engine's session).
  static std::string& sceneToLoad();
  /// Background loading priority raised to high (kept for the loading screen's sake; our
  /// loads are synchronous anyway).
  static bool& highLoadingPriority();
  /// The loading-screen scene name of the toolkit (the main flow does not use it).
  static constexpr const char* kLoadingScreen = "LoadingScreen";

  /// Remembers the name, raises the loading priority and loads the scene now. The level
  /// names "LEVEL_" + N / "Level_" + N reach build index N + 1. False for an unknown name.
  static bool LoadScene(const std::string& sceneToLoadName);
};

}  // namespace GameTool
