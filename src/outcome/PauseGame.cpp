/*
 * Handles the pause page and the ways out of it. Pausing sets the engine's time scale to 0, and
 * that value outlives the page, so resuming, restarting, skipping and going home each set it back
 * to 1. Restart and skip also clear the values carried between attempts before loading. PauseKey
 * maps the escape key to the same pause and resume methods, and UiEfect scales a panel in and out
 * on time that ignores the pause.
 */
#include "outcome/PauseGame.h"

#include "foundation/EventDispatcher.h"
#include "foundation/GameData.h"
#include "foundation/UIManager.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/controls/Controls.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/SetupLevel.h"
#include "gameplay/pickups/CoinMath.h"
#include "outcome/OutcomeFlow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/API.h"

using namespace engine;
using GameTool::EventDispatcher;
using GameTool::EventID;

namespace {
// The listener keeps a Ref instead of the raw pointer, so a click after the component is gone does
// nothing. The cast is sound because `self` is a PauseGame.
void BindButton(const Ref<Button>& b, PauseGame* self, std::function<void(PauseGame&)> f) {
  if (Button* btn = b.get()) {
    Ref<Component> ref(self);
    btn->AddListener([ref, f] {
      if (auto* me = static_cast<PauseGame*>(ref.get())) f(*me);
    });
  }
}
void SetSpeed(float s) {
  if (Engine::HasCurrent()) Engine::Current().time().timeScale = s;
}
}  // namespace

void PauseGame::Visit(FieldVisitor& v) {
  v.Field("jumpBtn", jumpBtn);
  v.Field("cheatPanel", cheatPanel);
  v.Field("inputField", inputField);
  v.Field("cheatIndex", cheatIndex);
  v.Field("resumeButton", resumeButton);
  v.Field("restartButton", restartButton);
  v.Field("skipButton", skipButton);
  v.Field("heartButton", heartButton);
  v.Field("homeButton", homeButton);
}

void PauseGame::Awake() {
  // An object that fails the instance check binds no buttons, so a click is not handled twice.
  if (!CheckInstance()) return;
  BindButton(resumeButton, this, [](PauseGame& p) { p.ResumeTheGame(); });
  BindButton(restartButton, this, [](PauseGame& p) { p.ReStartLevel(false); });
  BindButton(skipButton, this, [](PauseGame& p) { p.NextLevel(true); });
  BindButton(heartButton, this, [](PauseGame& p) { p.OnPressAdsLive(); });
  BindButton(homeButton, this, [](PauseGame& p) { p.GoHome(); });
}

// Falls back to a scene search when no instance is registered yet; the result can be null, so
// callers must check it.
PauseGame* PauseGame::Find() {
  if (Exists()) return Instance();
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindObjectOfType<PauseGame>();
}

void PauseGame::PauseTheGame() {
  EventDispatcher::PostEvent(EventID::SetSound, this, false);
  EventDispatcher::PostEvent(EventID::ActiveAudio, this, false);
  gameplay::PlaySound("button");
  gameplay::ShowPage("PausePage");
  SetSpeed(0);
  // Nothing keeps rolling behind the page: held keys and on-screen pads let go.
  engine().Module<Input>().ReleaseVirtualInput();
}

void PauseGame::ResumeTheGame() {
  SetSpeed(1);
  API::Instance()->HideBanner();
  gameplay::PlaySound("button");
  gameplay::ShowPage("GamePage");
  GameData* gd = GameData::I();
  // The audio state follows the player's saved sound setting, so resuming does not turn on effects
  // the player had switched off. Without save data it is on.
  EventDispatcher::PostEvent(EventID::ActiveAudio, this, gd ? gd->SoundFX() : true);
  EventDispatcher::PostEvent(EventID::SetSound, this, true);
}

void PauseGame::ReStartLevel(bool) {
  // The interstitial placement Replay shows nothing and answers at once.
  LevelManager::headBossSave() = 0;
  gameplay::PlaySound("button");
  outcome::ResetCarriedLevelValues();
  SetSpeed(1);
  gameplay::LoadSceneGamePlay();
}

// Skips the current level in return for an advert. With level 4 of 10 it first checks that LEVEL_5
// is built; after a watched advert the saved level becomes 5 and LEVEL_5 is loaded. On the last
// level, or if the next scene is missing, a toast appears and no advert is shown.
void PauseGame::NextLevel(bool inPauseGame) {
  gameplay::PlaySound("button");
  const int level = outcome::CurrentLevel();
  if (level >= outcome::LevelCount()) {
    gameplay::Toast(outcome::kCommingSoonSkip);
    return;
  }
  // The next level must exist before an advert is spent on it.
  if (!outcome::SceneInBuild(outcome::LevelSceneName(level + 1))) {
    gameplay::Toast(outcome::kComingSoon);
    return;
  }
  Ref<Component> self(this);
  API::Instance()->ShowReward(
      [self, level, inPauseGame](bool watched) {
        // The speed is restored before the result is looked at, so an advert that was not watched
        // also ends with time running.
        SetSpeed(1);
        if (!watched) return;
        if (HealthManager* hm = HealthManager::Find()) hm->isPlaying = false;
        LevelManager::headBossSave() = 0;
        outcome::ResetCarriedLevelValues();
        TrackingManager::Instance()->TrackEvent("Lv_Com" + std::to_string(level));
        GameData* gd = GameData::I();
        // The saved level is raised before the load below, which reads it again through
        // CurrentLevel.
        if (gd) gd->SetCurrentLevel(gameplay::ClampedSum(gd->CurrentLevel(), 1));
        if (inPauseGame)
          if (auto* ui = GameTool::UIManager::Exists() ? GameTool::UIManager::Instance() : nullptr) ui->ShowPreviousPage();
        outcome::LoadLevelOrComingSoon(outcome::CurrentLevel());
      },
      RewardPlaceID::SkipLevel);
}

// Adds one life only for a watched advert. UpdateData follows the change so that listeners read
// the new count; the game stays paused.
void PauseGame::OnPressAdsLive() {
  Ref<Component> self(this);
  API::Instance()->ShowReward(
      [self](bool watched) {
        if (!watched) return;
        if (GameData* gd = GameData::I()) gd->SetHeart(gameplay::ClampedSum(gd->Heart(), 1));
        EventDispatcher::PostEvent(EventID::UpdateData, self.get());
      },
      RewardPlaceID::GetHeartAds);
}

void PauseGame::GoHome() {
  // Both flags are set before the scene load, so they already hold when "Home" starts.
  VictoryPanelValues::isLose() = false;
  gameplay::PlaySound("button");
  // The interstitial placement BackHome shows nothing and answers at once.
  VictoryPanelValues::isHome() = true;
  SetSpeed(1);
  gameplay::LoadSceneByName("Home");
}

void PauseGame::SetUpStateButton() {
  // Lets go of the jump button and clears its tint, so it neither stays held nor looks pressed.
  if (OnScreenButton* b = jumpBtn.get()) {
    b->Release();
    if (auto* img = b->GetComponent<Image>()) img->SetTint(Color::White());
  }
}

void PauseGame::PlaySound(const std::string& name) { gameplay::PlaySound(name); }

void PauseGame::CheatActive() {
  int n = 0;
  if (Text* t = inputField.get()) n = std::atoi(t->text.c_str());
  // Typing 5 stores 4 as the current level before the restart.
  if (GameData* gd = GameData::I()) gd->SetCurrentLevel(n - 1);
  ReStartLevel(false);
}

// ---- UiEfect

void UiEfect::Visit(FieldVisitor& v) { v.Field("scaleOut", scaleOut); }

void UiEfect::OnEnable() {
  // Starting from zero on each enable makes the panel grow in every time, not only the first.
  transform().SetLocalScale(Vec2{0, 0});
  DOScale(transform(), Vec2{scaleOut.x, scaleOut.y}, 0.3f).SetUpdate(true);
}

void UiEfect::PauseGame() {
  gameplay::PlaySound("button");
  gameplay::ShowPage("PausePage");
  // The tween must ignore the time scale, because SetSpeed(0) below would otherwise hold it at its
  // start.
  DOScale(transform(), Vec2{scaleOut.x, scaleOut.y}, 0.3f).SetUpdate(true);
  StartSequence(FreezeLater());
  SetSpeed(0);
}

Sequence UiEfect::FreezeLater() {
  co_await Wait(0.3);
  SetSpeed(0);
}

void UiEfect::HideEfect() {
  DOScale(transform(), Vec2{0, 0}, 0.3f).SetUpdate(true);
  StartSequence(ShowGameLater());
}

Sequence UiEfect::ShowGameLater() {
  co_await Wait(0.3);
  gameplay::ShowPage("GamePage");
}

// ---- PauseKey

bool PauseKey::CanPause() {
  LevelManager* lm = LevelManager::Find();
  // Pausing is refused while a revive is offered or in progress. The time scale test below also
  // rejects a game that is already stopped, and the last test limits pausing to the "GamePage".
  if (!lm || lm->isShowRevive || SetupLevel::isRevive()) return false;
  if (!PlayerController::canMovePlayer()) return false;  // iris opening or the victory show
  if (!Engine::HasCurrent() || Engine::Current().time().timeScale <= 0) return false;
  auto* ui = GameTool::UIManager::Exists() ? GameTool::UIManager::Instance() : nullptr;
  return ui && ui->GetCurrentPage() == "GamePage";
}

void PauseKey::Update() {
  if (!engine().Module<Input>().GetKeyDown("escape")) return;
  PauseGame* pause = PauseGame::Find();
  if (!pause) return;
  auto* ui = GameTool::UIManager::Exists() ? GameTool::UIManager::Instance() : nullptr;
  // Resuming is checked before CanPause, which would refuse here: on the pause page the time scale
  // is 0 and the current page is not "GamePage".
  if (ui && ui->GetCurrentPage() == "PausePage")
    pause->ResumeTheGame();
  else if (CanPause())
    pause->PauseTheGame();
}

TWINROLL_COMPONENT(PauseGame);
TWINROLL_COMPONENT(UiEfect);
TWINROLL_COMPONENT(PauseKey);
