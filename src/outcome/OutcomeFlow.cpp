/*
 * Gathers the steps for moving between levels. Loading a level builds its scene name, checks it
 * against the build list and then either loads it or shows a toast and returns false, so callers
 * can tell whether a load began. The carried values are not reset by loading; callers do that
 * themselves.
 */
#include "outcome/OutcomeFlow.h"

#include "foundation/GameConfiguration.h"
#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace outcome {

int LevelCount() { return GameConfiguration::TotalLevel(); }

int CurrentLevel() {
  GameData* gd = GameData::I();
  return gd ? gd->CurrentLevel() : 0;
}

std::string LevelSceneName(int level) { return "LEVEL_" + std::to_string(level); }

// "Level_12" loses its six-character prefix and becomes "LEVEL_12".
std::string BuildName(const std::string& scene) {
  if (scene.rfind("Level_", 0) == 0) return "LEVEL_" + scene.substr(6);
  return scene;
}

bool SceneInBuild(const std::string& scene) {
  if (!engine::Engine::HasCurrent()) return false;
  return engine::Engine::Current().scenes().BuildIndexOf(BuildName(scene)) >= 0;
}

bool LoadSceneOrComingSoon(const std::string& scene) {
  if (!SceneInBuild(scene)) {
    engine::Log::Info("scene " + scene + " is not in the build list");
    gameplay::Toast(kComingSoon);
    return false;
  }
  gameplay::LoadSceneByName(BuildName(scene));
  return true;
}

bool LoadLevelOrComingSoon(int level) { return LoadSceneOrComingSoon(LevelSceneName(level)); }

void ResetCarriedLevelValues() {
  LevelManager::currentPosRed() = {};
  LevelManager::currentPosBlue() = {};
  LevelManager::coinReward() = 0;
}

void PopInCoinIcon(engine::Object* icon, engine::Vec3& startPos, bool& scaled) {
  auto* rt = icon ? icon->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  // A zero vector means the place is not known yet. Storing z = 1 keeps an icon that really stands
  // at (0, 0) from looking unknown on the next call.
  if (startPos == engine::Vec3{}) startPos = engine::Vec3(rt->anchoredPosition(), 1);
  else rt->SetAnchoredPosition(startPos.xy());
  icon->SetActive(true);
  if (scaled) return;
  icon->transform().SetLocalScale(0.f);
  scaled = true;
  // SetUpdate(true) lets the pop-in run even while the time scale is 0.
  engine::DOScale(icon->transform(), 1.f, 0.5f).SetUpdate(true);
}

}  // namespace outcome
