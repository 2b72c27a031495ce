#include "gameplay/GameplayServices.h"

#include <memory>

#include "foundation/AudioManager.h"
#include "foundation/GameData.h"
#include "foundation/ServiceStandIns.h"
#include "foundation/VibrationManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// The page switcher, scene loaders, iris and toasts are called when their headers exist.
#if __has_include("foundation/UIManager.h")
#include "foundation/UIManager.h"
#define TR_HAS_UIMANAGER 1
#endif
#if __has_include("foundation/SceneLoadManager.h")
#include "foundation/SceneLoadManager.h"
#define TR_HAS_SCENELOAD 1
#endif
#if __has_include("foundation/LoadingSceneManager.h")
#include "foundation/LoadingSceneManager.h"
#define TR_HAS_LOADINGSCENE 1
#endif
#if __has_include("foundation/MyTransitionMask.h")
#include "foundation/MyTransitionMask.h"
#define TR_HAS_IRIS 1
#endif
#if __has_include("foundation/ToastMgr.h")
#include "foundation/ToastMgr.h"
#define TR_HAS_TOAST 1
#endif

namespace gameplay {
namespace {
engine::Engine* Eng() { return engine::Engine::HasCurrent() ? &engine::Engine::Current() : nullptr; }
bool VibrationOn() {
  GameData* gd = GameData::I();
  return gd ? gd->Vibrate() : true;
}
// The live instance of a scene singleton, without making one.
template <class T>
T* FindLive() {
  if (T::Exists()) return T::Instance();
  engine::Engine* e = Eng();
  return e ? e->FindObjectOfType<T>() : nullptr;
}
}  // namespace

void PlaySound(const std::string& name) {
  Journal::sounds.push_back(name);
  if (auto* audio = FindLive<GameTool::AudioManager>()) audio->Shot(name);
}

void Vibrate(int hapticType) {
  if (!VibrationOn()) return;
  Journal::haptics.push_back(hapticType);
  if (auto* v = FindLive<VibrationManager>()) v->Vibrate(VibrationManager::GetHapticType(hapticType));
}

void VibrateOnce() {
  if (!VibrationOn()) return;
  Journal::haptics.push_back(-1);
  if (auto* v = FindLive<VibrationManager>()) v->Vibrate(HapticType::MediumImpact);
}

void ShowPage(const std::string& page) {
  Journal::pages.push_back(page);
#ifdef TR_HAS_UIMANAGER
  if (auto* ui = FindLive<GameTool::UIManager>()) ui->ShowPage(page);
#endif
}

void ShowDefaultPage() {
  Journal::pages.push_back("<default>");
#ifdef TR_HAS_UIMANAGER
  if (auto* ui = FindLive<GameTool::UIManager>()) ui->ShowDefaultPage();
#endif
}

void LoadSceneByIndex(int index) {
  Journal::sceneLoads.push_back("index:" + std::to_string(index));
#ifdef TR_HAS_SCENELOAD
  if (auto* loader = FindLive<GameTool::SceneLoadManager>()) {
    loader->LoadSceneWithIndex(index);
    return;
  }
#endif
  if (auto* e = Eng()) e->scenes().LoadScene(index);
}

void LoadSceneGamePlay() {
  GameData* gd = GameData::I();
  LoadSceneByIndex((gd ? gd->CurrentLevel() : 1) + 1);
}

void LoadSceneByName(const std::string& name) {
  Journal::sceneLoads.push_back("name:" + name);
  // The loading scene loads at once and writes no "is loading" line (the scene loader's
  // own sequence writes that one).
#ifdef TR_HAS_LOADINGSCENE
  GameTool::LoadingSceneManager::LoadScene(name);
#else
  if (auto* e = Eng()) e->scenes().LoadScene(name);
#endif
}

void ReloadCurrentScene() {
  auto* e = Eng();
  if (!e || !e->scenes().activeScene()) return;
  LoadSceneByName(e->scenes().activeScene()->name());
}

void OpenIris(float x, float y) {
#ifdef TR_HAS_IRIS
  if (auto* iris = FindLive<MyTransitionMask>()) iris->ZoomAnimOut(x, y);
#endif
}

void Toast(const std::string& text) {
  Journal::toasts.push_back(text);
#ifdef TR_HAS_TOAST
  if (auto* t = FindLive<ToastMgr>()) {
    t->Show(text);
    return;
  }
#endif
  engine::Log::Info("toast: " + text);
}

int ActiveBuildIndex() {
  auto* e = Eng();
  return e && e->scenes().activeScene() ? e->scenes().activeScene()->buildIndex() : -1;
}

namespace {
// What the foundation (iris, developer panel) asks of the level in progress.
class Hooks : public GameTool::IGameplayHooks {
 public:
  void SetCanMovePlayer(bool can) override { PlayerController::canMovePlayer = can; }
  bool IsDeathSequenceRunning() override { return SetupLevel::isRevive; }
  void ClearCarriedLevelState() override {
    LevelManager::currentPosRed = LevelManager::currentPosBlue = engine::Vec3{};
    LevelManager::coinReward = 0;
  }
  int CurrentTheme() override { return static_cast<int>(SetupLevel::CurrentTypeMap()); }
};
}  // namespace

void InstallFoundationHooks() { GameTool::FoundationServices::SetGameplay(std::make_shared<Hooks>()); }

namespace {
// The foundation sees the level through these hooks from the start, like a registered
// component type: linking the gameplay layer is enough.
const bool kHooksInstalled = (InstallFoundationHooks(), true);
}  // namespace

}  // namespace gameplay
