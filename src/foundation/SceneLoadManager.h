// Scene loading with a short real-time pause before and after, and unloading.
#pragma once
#include <functional>
#include <string>

#include "foundation/SceneSingleton.h"

namespace GameTool {

class SceneLoadManager : public AFramework::SceneSingleton<SceneLoadManager> {
 public:
  TR_COMPONENT(SceneLoadManager)

  bool isLoading = false;
  bool isUnloading = false;
  std::string nameSceneSpl = "SplashScene";
  std::string nameSceneGamePlay = "GameScene";
  std::string nameSceneHome = "HomeScene";

  void Visit(engine::FieldVisitor& v) override;

  void LoadSceneWithName(const std::string& name) { LoadAsyncSceneName(name); }
  void LoadAsyncSceneName(const std::string& name);
  void LoadSceneWithIndex(int index) { LoadAsyncSceneIndex(index); }
  void LoadAsyncSceneIndex(int index);
  /// Reloads the active scene by name.
  void LoadCurrentScene();
  void LoadSceneHome() { LoadSceneWithName(nameSceneHome); }
  /// The level of the saved CurrentLevel (build index CurrentLevel + 1).
  void LoadSceneGamePlay();
  void UnloadSceneWithName(const std::string& name, std::function<void()> callBack = {}) {
    UnloadAsyncScene(name, std::move(callBack));
  }
  void UnloadAsyncScene(const std::string& name, std::function<void()> callBack = {});

 private:
  engine::Sequence LoadRoutine(std::string label, std::string name, int index);
  engine::Sequence UnloadRoutine(std::string name, std::function<void()> callBack);
};

}  // namespace GameTool
