#include "gameplay/GameplayServices.h"

#include "foundation/GameData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace gameplay {
namespace {
engine::Engine* Eng() { return engine::Engine::HasCurrent() ? &engine::Engine::Current() : nullptr; }
bool VibrationOn() {
  GameData* gd = GameData::I();
  return gd ? gd->Vibrate() : true;
}
}  // namespace

void PlaySound(const std::string& name) { Journal::sounds.push_back(name); }

void Vibrate(int hapticType) {
  if (!VibrationOn()) return;
  Journal::haptics.push_back(hapticType);
}

void VibrateOnce() {
  if (!VibrationOn()) return;
  Journal::haptics.push_back(-1);
}

void ShowPage(const std::string& page) { Journal::pages.push_back(page); }

void ShowDefaultPage() { Journal::pages.push_back("<default>"); }

void LoadSceneByIndex(int index) {
  Journal::sceneLoads.push_back("index:" + std::to_string(index));
  if (auto* e = Eng()) e->scenes().LoadScene(index);
}

void LoadSceneGamePlay() {
  GameData* gd = GameData::I();
  LoadSceneByIndex((gd ? gd->CurrentLevel() : 1) + 1);
}

void LoadSceneByName(const std::string& name) {
  Journal::sceneLoads.push_back("name:" + name);
  engine::Log::Info("Scene " + name + " is loading...");
  if (auto* e = Eng()) e->scenes().LoadScene(name);
}

void ReloadCurrentScene() {
  auto* e = Eng();
  if (!e || !e->scenes().activeScene()) return;
  LoadSceneByName(e->scenes().activeScene()->name());
}

void OpenIris(float x, float y) {}

void Toast(const std::string& text) {
  Journal::toasts.push_back(text);
  engine::Log::Info("toast: " + text);
}

int ActiveBuildIndex() {
  auto* e = Eng();
  return e && e->scenes().activeScene() ? e->scenes().activeScene()->buildIndex() : -1;
}

}  // namespace gameplay
