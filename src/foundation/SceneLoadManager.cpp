/*
 * Loads and unloads scenes through coroutines that poll the engine's asynchronous operation once a
 * frame. Loads by name, by index, of the active scene and of the saved level all end in
 * LoadRoutine, while isLoading and isUnloading expose the progress.
 */
#include "foundation/SceneLoadManager.h"

#include "foundation/GameData.h"
#include "foundation/Ultil.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"

namespace GameTool {

void SceneLoadManager::Visit(engine::FieldVisitor& v) {
  v.Field("nameSceneSpl", nameSceneSpl);
  v.Field("nameSceneGamePlay", nameSceneGamePlay);
  v.Field("nameSceneHome", nameSceneHome);
}

void SceneLoadManager::LoadAsyncSceneName(const std::string& name) { StartSequence(LoadRoutine(name, name, -1)); }

// An index brings no scene name, so the log label is this object's own name.
void SceneLoadManager::LoadAsyncSceneIndex(int index) { StartSequence(LoadRoutine(object()->name(), {}, index)); }

void SceneLoadManager::LoadCurrentScene() {
  engine::Scene* s = engine().scenes().activeScene();
  if (s) LoadSceneWithName(s->name());
}

void SceneLoadManager::LoadSceneGamePlay() {
  GameData* gd = GameData::I();
  // CurrentLevel 3 gives build index 4; without GameData the index is 1.
  LoadSceneWithIndex((gd ? gd->CurrentLevel() : 0) + 1);
}

// The strings are taken by value so the coroutine owns them across its waits, after the caller's
// references may have ended.
engine::Sequence SceneLoadManager::LoadRoutine(std::string label, std::string name, int index) {
  isLoading = true;
  engine::Log::Info("Scene " + label + " is loading...");
  co_await engine::WaitRealtime(0.5);
  // A negative index asks for a lookup by name; if that also gives a negative result, the load
  // goes by name.
  if (index < 0) index = Ultil::BuildIndexOfScene(name);
  std::shared_ptr<engine::AsyncOperation> op;
  if (index >= 0) op = engine().scenes().LoadSceneAsync(index);
  else op = engine().scenes().LoadSceneAsync(name);  // logs the unknown name
  if (op) {
    while (!op->isDone) co_await engine::NextFrame();
  }
  isLoading = false;
  co_await engine::WaitRealtime(0.5);
}

void SceneLoadManager::UnloadAsyncScene(const std::string& name, std::function<void()> callBack) {
  StartSequence(UnloadRoutine(name, std::move(callBack)));
}

engine::Sequence SceneLoadManager::UnloadRoutine(std::string name, std::function<void()> callBack) {
  isUnloading = true;
  auto op = engine().scenes().UnloadSceneAsync(name);
  if (op) {
    while (!op->isDone) co_await engine::NextFrame();
  }
  isUnloading = false;
  // Runs even when no operation was returned, and after isUnloading is cleared.
  if (callBack) callBack();
  engine::Log::Info("Scene " + name + " is unloaded!!!");
}

}  // namespace GameTool

TWINROLL_COMPONENT(GameTool::SceneLoadManager);
