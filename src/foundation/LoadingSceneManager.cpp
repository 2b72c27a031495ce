#include "foundation/LoadingSceneManager.h"

#include "foundation/Ultil.h"
#include "platform/core/Engine.h"

namespace GameTool {

bool LoadingSceneManager::LoadScene(const std::string& name) {
  sceneToLoad = name;
  highLoadingPriority = true;
  if (!engine::Engine::HasCurrent()) return false;
  auto& scenes = engine::Engine::Current().scenes();
  int index = Ultil::BuildIndexOfScene(name);
  if (index >= 0) return scenes.LoadScene(index);
  return scenes.LoadScene(name);
}

}  // namespace GameTool
