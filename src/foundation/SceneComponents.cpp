/*
 * Drives simple scene behaviour from the engine's component callbacks. OnEnable and Start launch
 * sequences that wait and then load a scene or hide an object, while Awake attaches click
 * listeners to a Button on the same object, if there is one. The level to load comes from
 * GameData, or for LevelLoader from the key-value store. References to other objects may be empty,
 * so they are tested before use.
 */
#include "foundation/SceneComponents.h"

#include "platform/core/Engine.h"
#include <algorithm>

#include "foundation/AudioWidgets.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameConfiguration.h"
#include "foundation/GameData.h"
#include "foundation/LoadingSceneManager.h"
#include "foundation/SaveKeys.h"
#include "foundation/SceneLoadManager.h"
#include "foundation/UIManager.h"
#include "foundation/ServiceStandIns.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/data/ComponentRegistry.h"

// ---------------------------------------------------------------- LoadingScene

void LoadingScene::Visit(engine::FieldVisitor& v) {
  v.Field("jungleBackground", jungleBackground);
  v.Field("factoryBackground", factoryBackground);
  v.Field("jungleBar", jungleBar);
  v.Field("factoryBar", factoryBar);
  v.Field("time", time);
}


// Runs at each enabling, so the theme follows the current level: 29 shows jungle, 30 shows
// factory, and without GameData it is jungle.
void LoadingScene::OnEnable() {
  GameData* gd = GameData::I();
  factory_ = gd && gd->CurrentLevel() >= 30;
  if (auto* o = jungleBackground.get()) o->SetActive(!factory_);
  if (auto* o = factoryBackground.get()) o->SetActive(factory_);
  if (auto* b = jungleBar.get()) b->object()->SetActive(!factory_);
  if (auto* b = factoryBar.get()) b->object()->SetActive(factory_);
  elapsed_ = 0;
  for (engine::Image* b : {jungleBar.get(), factoryBar.get()})
    if (b) b->fillAmount = 0;
}

void LoadingScene::Update() {
  elapsed_ += engine().time().deltaTime;
  // With time = 3, 1.5 elapsed seconds give 0.5; beyond 3 the value stays at 1. A time of zero or
  // less gives a full bar and avoids the division.
  float fill = time > 0 ? std::min(1.f, elapsed_ / time) : 1.f;
  // Both bars fill, so the one shown is right whichever theme the level has.
  for (engine::Image* b : {jungleBar.get(), factoryBar.get()})
    if (b) b->fillAmount = fill;
}

// ---------------------------------------------------------------- LoadingPanel

void LoadingPanel::Visit(engine::FieldVisitor& v) { v.Field("hideAfter", hideAfter); }
// Started from OnEnable, not Start, so each showing begins a new wait.
void LoadingPanel::OnEnable() { StartSequence(HideLater()); }
engine::Sequence LoadingPanel::HideLater() {
  co_await engine::WaitRealtime(hideAfter);
  object()->SetActive(false);
}

// ---------------------------------------------------------------- IntroController

void IntroController::Visit(engine::FieldVisitor& v) {
  v.Field("audioSource", audioSource);
  v.Field("target", target);
  v.Field("voices", voices);
}

// A missing source or clip is passed over silently; Run still waits its pause, so the later voices
// keep their times.
void IntroController::PlayVoice(size_t i) {
  engine::AudioSource* s = audioSource.get();
  if (!s || i >= voices.size()) return;
  s->clip = voices[i];
  if (s->isActiveAndEnabled()) s->Play();
}

void IntroController::OpenIntro() { StartSequence(Run(false)); }
void IntroController::OpenIntroFromUI() { StartSequence(Run(true)); }

engine::Sequence IntroController::Run(bool hideAtEnd) {
  // CloseIntro leaves the source muted, so a reopened intro has to unmute it first.
  if (auto* s = audioSource.get()) s->mute = false;
  if (auto* t = target.get()) t->SetActive(true);
  // kPauses[i] is waited after clip i starts, so the clips begin at about 0, 1.5, 6.2 and 8.7
  // seconds and the sequence ends at about 12.7.
  static constexpr double kPauses[4] = {1.5, 4.7, 2.5, 4.0};
  for (size_t i = 0; i < 4; ++i) {
    PlayVoice(i);
    co_await engine::Wait(kPauses[i]);
  }
  if (hideAtEnd)
    if (auto* t = target.get()) t->SetActive(false);
}

void IntroController::CloseIntro() {
  // Sequences stop first, so a waiting Run cannot start another voice after the source is
  // silenced.
  StopAllSequences();
  if (auto* s = audioSource.get()) {
    s->Stop();
    s->mute = true;
  }
}

// ---------------------------------------------------------------- loaders

void NextSceneLoader::Visit(engine::FieldVisitor& v) { v.Field("withDelay", withDelay); }
void NextSceneLoader::Start() { StartSequence(Run()); }
engine::Sequence NextSceneLoader::Run() {
  co_await engine::Wait(withDelay);
  // The active scene is looked up after the wait. Index 2 leads to 3; with no active scene the
  // result is 0 + 1 = 1.
  engine::Scene* s = engine().scenes().activeScene();
  engine().scenes().LoadScene((s ? s->buildIndex() : 0) + 1);
}

void LevelLoader::Visit(engine::FieldVisitor& v) { v.Field("changeSceneDelay", changeSceneDelay); }
void LevelLoader::Start() { StartSequence(Run()); }
engine::Sequence LevelLoader::Run() {
  co_await engine::Wait(changeSceneDelay);
  GameTool::LoadingSceneManager::LoadScene("Level_" + std::to_string(engine::KeyValueStore::GetInt(SaveKeys::CurrentLevel)));
}

void MenuLoader::Visit(engine::FieldVisitor& v) { v.Field("changeSceneDelay", changeSceneDelay); }
void MenuLoader::Start() { StartSequence(Run()); }
engine::Sequence MenuLoader::Run() {
  co_await engine::Wait(changeSceneDelay);
  GameTool::LoadingSceneManager::LoadScene("Main_Menu");
}

void LoadingScreen::Visit(engine::FieldVisitor& v) {
  v.Field("changeSceneDelay", changeSceneDelay);
  v.Field("fadeTime", fadeTime);
}
void LoadingScreen::Start() { StartSequence(Run()); }
engine::Sequence LoadingScreen::Run() {
  co_await engine::Wait(changeSceneDelay);
  co_await engine::Wait(fadeTime);
  GameTool::LoadingSceneManager::LoadScene("Main_Menu");
}

// ---------------------------------------------------------------- small ones

void QuitButton::Awake() {
  if (auto* b = GetComponent<engine::Button>()) {
    // The listener holds a Ref instead of this, so a click after the component is gone finds null
    // and does nothing.
    engine::Ref<QuitButton> self(this);
    b->AddListener([self] {
      if (QuitButton* q = self.get()) q->Quit();
    });
  }
}
void QuitButton::Quit() { engine().Quit(); }

void FirstRunMarker::Awake() { engine::KeyValueStore::SetInt(SaveKeys::FirtGameRun, 1); }

void CanvasOverrideSetup::Visit(engine::FieldVisitor& v) {
  v.Field("layerName", layerName);
  v.Field("sortingOrder", sortingOrder);
}
void CanvasOverrideSetup::Awake() {
  engine::Canvas* c = GetComponent<engine::Canvas>();
  if (!c) c = object()->AddComponent<engine::Canvas>();
  c->overrideSorting = true;
  c->sortingLayerName = layerName;
  c->sortingOrder = sortingOrder;
}

void Cheat::Visit(engine::FieldVisitor& v) { v.Field("inputField", inputField); }

void Cheat::SellectLevel() {
  engine::Text* t = inputField.get();
  if (!t) return;
  const std::string& s = t->text;
  // Digits only and at most six of them: the largest value, 999999, fits an int, so std::stoi
  // below cannot throw for its input.
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) {
    engine::Log::Warning("Cheat: '" + s + "' is not a level number");
    return;
  }
  SellectLevel(std::stoi(s));
}

void Cheat::SellectLevel(int n) {
  GameData* gd = GameData::I();
  if (!gd) return;
  int level = n - 1;
  // n counts from 1 and the stored level from 0. With 50 levels, 50 is stored as 49, while 51
  // becomes 50, which is past the end and turns into 0.
  if (level >= GameConfiguration::TotalLevel()) level = 0;
  gd->SetCurrentLevel(level);
  GameTool::FoundationServices::Gameplay().ClearCarriedLevelState();
  GameTool::PlaySound("button");
  GameTool::LoadingSceneManager::LoadScene("LEVEL_" + std::to_string(gd->CurrentLevel()));
}

void Cheat::GetCoin() {
  GameData* gd = GameData::I();
  if (!gd) return;
  gd->SetCoin(gd->Coin() + 10000);
  // Posted after SetCoin so that listeners reading GameData see the new total.
  GameTool::EventDispatcher::PostEvent(GameTool::EventID::UpdateData, this);
}

// ---------------------------------------------------------------- scene glue

void ShowPageButton::Visit(engine::FieldVisitor& v) { v.Field("page", page); }

void ShowPageButton::Awake() {
  if (auto* b = GetComponent<engine::Button>()) {
    engine::Ref<ShowPageButton> self(this);
    b->AddListener([self] {
      ShowPageButton* s = self.get();
      if (!s) return;
      // The UIManager is searched for at each click, so it need not exist when Awake runs; if none
      // is found the click has no effect.
      if (auto* ui = s->engine().FindObjectOfType<GameTool::UIManager>()) ui->ShowPage(s->page);
    });
  }
}

void LoadSavedLevelButton::Awake() {
  if (auto* b = GetComponent<engine::Button>()) {
    engine::Ref<LoadSavedLevelButton> self(this);
    b->AddListener([self] {
      if (LoadSavedLevelButton* s = self.get()) s->Load();
    });
  }
}

void LoadSavedLevelButton::Load() {
  GameData* gd = GameData::I();
  int level = gd ? gd->CurrentLevel() : 1;
  GameTool::SceneLoadManager* loader = GameTool::SceneLoadManager::Instance();
  int index = level + 1;
  // Home is the fallback for a level outside 1 to TotalLevel or an index the build list does not
  // hold. With 10 scenes listed, level 8 loads index 9, while level 9 would need index 10 and goes
  // Home.
  if (level > GameConfiguration::TotalLevel() || level < 1 ||
      static_cast<size_t>(index) >= engine().scenes().buildList().size())
    loader->LoadSceneWithName("Home");
  else
    loader->LoadSceneWithIndex(index);
}

// Each component class in the header has its line here; a new class needs one too.
TWINROLL_COMPONENT(LoadingScene);
TWINROLL_COMPONENT(LoadingPanel);
TWINROLL_COMPONENT(IntroController);
TWINROLL_COMPONENT(NextSceneLoader);
TWINROLL_COMPONENT(LevelLoader);
TWINROLL_COMPONENT(MenuLoader);
TWINROLL_COMPONENT(LoadingScreen);
TWINROLL_COMPONENT(QuitButton);
TWINROLL_COMPONENT(FirstRunMarker);
TWINROLL_COMPONENT(CanvasOverrideSetup);
TWINROLL_COMPONENT(Cheat);
TWINROLL_COMPONENT(ShowPageButton);
TWINROLL_COMPONENT(LoadSavedLevelButton);
