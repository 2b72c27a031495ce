/*
 * Drives the start-up as a chain of coroutines and callbacks that ends in LoadNextScene. Flow runs
 * first; when offline it hands over to the network panel, whose retry repeats only the connection
 * check until it passes. Both routes meet in AskTracking, whose callback picks the scene. step_
 * records the progress and also guards the final load.
 */
#include "foundation/SplashController.h"

#include "foundation/AudioManager.h"
#include "foundation/GameConfiguration.h"
#include "foundation/GameData.h"
#include "foundation/SceneLoadManager.h"
#include "foundation/ServiceStandIns.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"

using GameTool::FoundationServices;

void SplashController::Visit(engine::FieldVisitor& v) {
  v.Field("firstWait", firstWait);
  v.Field("appOpenWait", appOpenWait);
  v.Field("retryWait", retryWait);
}

void SplashController::Start() {
  FoundationServices::Ads().InitInGameAds();
  StartSequence(Flow());
}

engine::Sequence SplashController::Flow() {
  co_await engine::Wait(firstWait);
  step_ = 1;
  // Instance() would log an error and create a manager if none were found, so the music is
  // requested only when one is there.
  if (GameTool::AudioManager::Exists() || engine().FindObjectOfType<GameTool::AudioManager>())
    GameTool::AudioManager::Instance()->PlayMusic("BG");
  if (!FoundationServices::Ads().IsInternetAvailable()) {
    ShowNetworkPanel();
    co_return;
  }
  if (!FoundationServices::Ads().IsAppOpenAdShown()) {
    co_await engine::Wait(appOpenWait);
    // Checked again because the advert may have appeared during the wait.
    if (!FoundationServices::Ads().IsAppOpenAdShown()) FoundationServices::MoreGames().ShowFull();
  }
  AskTracking();
}

void SplashController::ShowNetworkPanel() {
  step_ = 2;
  // The panel may hold this callback longer than the component lives, so it captures a Ref and
  // does nothing once that yields null.
  engine::Ref<SplashController> self(this);
  FoundationServices::NetworkPanel().Show([self] {
    if (SplashController* s = self.get()) s->Retry();
  });
}

void SplashController::Retry() { StartSequence(RetryRoutine()); }

engine::Sequence SplashController::RetryRoutine() {
  co_await engine::Wait(retryWait);
  // Still offline shows the panel again with a new callback, so the player can retry any number of
  // times.
  if (!FoundationServices::Ads().IsInternetAvailable()) {
    ShowNetworkPanel();
    co_return;
  }
  AskTracking();
}

void SplashController::AskTracking() {
  // Set before RunFirst, which may call back at once and move step_ on to 4; setting it afterwards
  // would undo that.
  step_ = 3;
  engine::Ref<SplashController> self(this);
  FoundationServices::TrackingPrompt().RunFirst([self] {
    if (SplashController* s = self.get()) s->LoadNextScene();
  });
}

void SplashController::LoadNextScene() {
  // A repeated callback from the same prompt finds step_ at 4 and starts no second load.
  if (step_ >= 4) return;
  step_ = 4;
  GameData* gd = GameData::I();
  int level = gd ? gd->CurrentLevel() : 1;
  GameTool::SceneLoadManager* loader = GameTool::SceneLoadManager::Instance();
  if (level > GameConfiguration::TotalLevel()) {
    loader->LoadSceneWithName("Home");
    return;
  }
  // Level n is build index n + 1 and named LEVEL_n; anything else there (the showcase, a boss
  // arena) is not that level, and the game goes Home as when every level is done.
  int index = level + 1;
  const auto& list = engine().scenes().buildList();
  // Saved level 3 gives index 4, so the list needs at least five entries and entry 4 must be named
  // LEVEL_3. The range tests come first, which keeps the list access within bounds.
  if (index < 1 || static_cast<size_t>(index) >= list.size() ||
      list[static_cast<size_t>(index)].name != "LEVEL_" + std::to_string(level)) {
    engine::Log::Warning("Splash: level " + std::to_string(level) + " has no scene in the build list; loading Home");
    loader->LoadSceneWithName("Home");
    return;
  }
  loader->LoadSceneWithIndex(index);
}

TWINROLL_COMPONENT(SplashController);
