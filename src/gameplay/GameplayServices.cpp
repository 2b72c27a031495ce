/*
 * Passes requests from the level code on to the foundation managers and answers the foundation's
 * own questions about the level. A request is usually written to the session's journal first and
 * then given to a live manager; when there is none, it is dropped or takes a simpler route, such
 * as a timed call or a direct scene load. In the other direction, Hooks reads and resets the
 * level's state, and the factory that makes it is registered during static initialisation.
 */
#include "gameplay/GameplayServices.h"

#include <algorithm>
#include <memory>

#include "foundation/AudioManager.h"
#include "foundation/GameData.h"
#include "foundation/LoadingSceneManager.h"
#include "foundation/MyTransitionMask.h"
#include "foundation/PoolingManager.h"
#include "foundation/SceneLoadManager.h"
#include "foundation/ServiceStandIns.h"
#include "foundation/ToastMgr.h"
#include "foundation/UIManager.h"
#include "foundation/VibrationManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

namespace gameplay {

// The journal belongs to the current GameplaySession, so it is fetched afresh for each entry.
Journal& Journal::Current() { return GameplaySession::Current().journal; }

namespace {
engine::Engine* Eng() { return engine::Engine::HasCurrent() ? &engine::Engine::Current() : nullptr; }
bool VibrationOn() {
  GameData* gd = GameData::I();
  // Missing saved data counts as vibration on.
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
  Journal::Current().sounds.push_back(name);
  // The journal entry stands even when no AudioManager is live and nothing sounds.
  if (auto* audio = FindLive<GameTool::AudioManager>()) audio->Shot(name);
}

void Vibrate(HapticType type) {
  // Tested before the journal, so a muted request leaves no entry; VibrationManager tests the
  // setting again itself.
  if (!VibrationOn()) return;
  int t = static_cast<int>(type);
  Journal::Current().haptics.push_back(t);
  if (auto* v = FindLive<VibrationManager>()) v->Vibrate(VibrationManager::GetHapticType(t));
}

void VibrateOnce() {
  if (!VibrationOn()) return;
  // -1 sets a plain vibration apart from the numbered types in the journal, although the manager
  // is asked for MediumImpact.
  Journal::Current().haptics.push_back(-1);
  if (auto* v = FindLive<VibrationManager>()) v->Vibrate(HapticType::MediumImpact);
}

// The journal holds requests, while UIManager's records hold page changes, so asking for the page
// already shown adds an entry here alone.
void ShowPage(const std::string& page) {
  Journal::Current().pages.push_back(page);
  if (auto* ui = FindLive<GameTool::UIManager>()) ui->ShowPage(page);
}

void ShowDefaultPage() {
  Journal::Current().pages.push_back("<default>");
  if (auto* ui = FindLive<GameTool::UIManager>()) ui->ShowDefaultPage();
}

void LoadSceneByIndex(int index) {
  Journal::Current().sceneLoads.push_back("index:" + std::to_string(index));
  // A live SceneLoadManager takes over the whole load; the engine is asked directly only without
  // one.
  if (auto* loader = FindLive<GameTool::SceneLoadManager>()) {
    loader->LoadSceneWithIndex(index);
    return;
  }
  if (auto* e = Eng()) e->scenes().LoadScene(index);
}

void LoadSceneGamePlay() {
  GameData* gd = GameData::I();
  const int level = gd ? gd->CurrentLevel() : 1;
  // Level n is build index n + 1, named LEVEL_n; a level not built yet is "Coming Soon!".
  engine::Engine* e = Eng();
  if (e) {
    const auto& list = e->scenes().buildList();
    // Clamped before the cast so a negative level cannot wrap round. Level 3 gives index 4, and
    // that entry must be named "LEVEL_3".
    const size_t index = static_cast<size_t>(std::max(level, 0)) + 1;
    if (index >= list.size() || list[index].name != "LEVEL_" + std::to_string(level)) {
      engine::Log::Info("level " + std::to_string(level) + " is not in the build list");
      Toast("Coming Soon!");
      return;
    }
  }
  // Without an engine the build list check is skipped, and the request is still journalled.
  LoadSceneByIndex(level + 1);
}

void LoadSceneByName(const std::string& name) {
  Journal::Current().sceneLoads.push_back("name:" + name);
  // The loading scene loads at once and writes no "is loading" line (the scene loader's
  // own sequence writes that one).
  GameTool::LoadingSceneManager::LoadScene(name);
}

void ReloadCurrentScene() {
  auto* e = Eng();
  if (!e || !e->scenes().activeScene()) return;
  // Goes by name, so the journal shows a "name:" entry and the load passes through
  // LoadingSceneManager.
  LoadSceneByName(e->scenes().activeScene()->name());
}

void OpenIris(float x, float y) {
  // Unlike the closing iris, this has no journal entry and no fallback: without a mask nothing
  // happens.
  if (auto* iris = FindLive<MyTransitionMask>()) iris->ZoomAnimOut(x, y);
}

void ZoomInInGame(float x, float y, std::function<void()> action) {
  Journal::Current().irises.push_back({x, y});
  if (auto* mask = FindLive<MyTransitionMask>()) {
    mask->ZoomInInGame(x, y, std::move(action));
    return;
  }
  // No timer can run without an engine, so the action runs at once and the caller's follow-up step
  // is not lost.
  if (!Eng()) {
    if (action) action();
    return;
  }
  engine::DelayedCall(kFallbackIrisSeconds, [action] {
    if (action) action();
  });
}

engine::Object* GetPooled(PoolKind kind, engine::Vec3 position) {
  // Only x and y are written, with the six decimals of std::to_string, as in "@1.500000,2.000000";
  // z is left out.
  Journal::Current().pooled.push_back(PoolKindName(kind) + "@" + std::to_string(position.x) + "," +
                                      std::to_string(position.y));
  if (auto* pool = FindLive<PoolingManager>()) return pool->GetObject(kind, position);
  return nullptr;
}

void DisablePooled(engine::Object* obj, float delay) {
  if (!obj) return;
  if (auto* pool = FindLive<PoolingManager>()) {
    pool->DisableObject(obj, delay);
    return;
  }
  if (delay <= 0 || !Eng()) {
    obj->SetActive(false);
    return;
  }
  // The object may be destroyed before the delay ends, so the call keeps a Ref and tests it first.
  engine::Ref<engine::Object> ref(obj);
  engine::DelayedCall(delay, [ref] {
    if (engine::Object* o = ref.get()) o->SetActive(false);
  }).SetTarget(obj);
}

void Toast(const std::string& text) {
  Journal::Current().toasts.push_back(text);
  if (auto* t = FindLive<ToastMgr>()) {
    t->Show(text);
    return;
  }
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
  void SetCanMovePlayer(bool can) override { PlayerController::canMovePlayer() = can; }
  bool IsDeathSequenceRunning() override { return SetupLevel::isRevive(); }
  void ClearCarriedLevelState() override {
    // Reached through static accessors, so no LevelManager instance is needed; both positions
    // return to the origin.
    LevelManager::currentPosRed() = LevelManager::currentPosBlue() = engine::Vec3{};
    LevelManager::coinReward() = 0;
  }
  int CurrentTheme() override { return static_cast<int>(SetupLevel::CurrentTypeMap()); }
};

// Every engine's foundation sees the level through these hooks from the start, like a
// registered component type: linking the gameplay layer is enough.
const bool kHooksProvided = (GameTool::FoundationServices::ProvideGameplay(
                                 [] { return std::shared_ptr<GameTool::IGameplayHooks>(std::make_shared<Hooks>()); }),
                             true);
}  // namespace

}  // namespace gameplay
