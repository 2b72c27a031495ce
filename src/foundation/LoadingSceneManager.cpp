/*
 * Records which scene was asked for, then loads it at once by build index or by name.
 */
#include "foundation/LoadingSceneManager.h"

#include "foundation/GameSession.h"
#include "foundation/Ultil.h"
#include "platform/core/Engine.h"

namespace GameTool {

std::string& LoadingSceneManager::sceneToLoad() { return GameSession::Current().sceneToLoad; }
bool& LoadingSceneManager::highLoadingPriority() { return GameSession::Current().highLoadingPriority; }

bool LoadingSceneManager::LoadScene(const std::string& name) {
  sceneToLoad() = name;
  highLoadingPriority() = true;
  // The request is already recorded by now, so without an engine it still stays in the detached
  // session.
  if (!engine::Engine::HasCurrent()) return false;
  auto& scenes = engine::Engine::Current().scenes();
  // A negative index sends the name itself to the scene loader.
  int index = Ultil::BuildIndexOfScene(name);
  if (index >= 0) return scenes.LoadScene(index);
  return scenes.LoadScene(name);
}

}  // namespace GameTool
