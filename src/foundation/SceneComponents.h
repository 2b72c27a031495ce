// Small scene components: the loading visuals, the intro, delayed scene loaders, the quit
// button, the first-run marker, the canvas sorting override and the developer panel.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

/// Loading visual: jungle background and bar below level 30, factory from 30 on; the bar
/// fills as elapsed time / `time`.
class LoadingScene : public engine::Component {
 public:
  TR_COMPONENT(LoadingScene)
  engine::Ref<engine::Object> jungleBackground;
  engine::Ref<engine::Object> factoryBackground;
  engine::Ref<engine::Image> jungleBar;
  engine::Ref<engine::Image> factoryBar;
  float time = 3.f;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;
  float elapsed() const { return elapsed_; }

 private:
  float elapsed_ = 0;
  bool factory_ = false;
};

/// Hides itself 20 s after being shown.
class LoadingPanel : public engine::Component {
 public:
  TR_COMPONENT(LoadingPanel)
  float hideAfter = 20.f;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;

 private:
  engine::Sequence HideLater();
};

/// The voiced intro: four clips with pauses between them.
class IntroController : public engine::Component {
 public:
  TR_COMPONENT(IntroController)
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Object> target;
  /// The four voice clips.
  std::vector<std::string> voices;

  void Visit(engine::FieldVisitor& v) override;
  void OpenIntro();
  void OpenIntroFromUI();
  void CloseIntro();

 private:
  engine::Sequence Run(bool hideAtEnd);
  void PlayVoice(size_t i);
};

/// After `withDelay` seconds loads the next build index.
class NextSceneLoader : public engine::Component {
 public:
  TR_COMPONENT(NextSceneLoader)
  float withDelay = 2.f;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  engine::Sequence Run();
};

/// After `changeSceneDelay` seconds loads "Level_" + the key-value entry "CurrentLevel".
class LevelLoader : public engine::Component {
 public:
  TR_COMPONENT(LevelLoader)
  float changeSceneDelay = 1.f;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  engine::Sequence Run();
};

/// After `changeSceneDelay` seconds loads "Main_Menu".
class MenuLoader : public engine::Component {
 public:
  TR_COMPONENT(MenuLoader)
  float changeSceneDelay = 1.f;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  engine::Sequence Run();
};

/// The loading screen: loads "Main_Menu" after `changeSceneDelay` then `fadeTime` seconds.
class LoadingScreen : public engine::Component {
 public:
  TR_COMPONENT(LoadingScreen)
  float changeSceneDelay = 1.f;
  float fadeTime = 1.f;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  engine::Sequence Run();
};

/// A button that quits the application.
class QuitButton : public engine::Component {
 public:
  TR_COMPONENT(QuitButton)
  void Awake() override;
  void Quit();
};

/// Sets the key "FirtGameRun" to 1.
class FirstRunMarker : public engine::Component {
 public:
  TR_COMPONENT(FirstRunMarker)
  void Awake() override;
};

/// Makes its canvas sort on its own: layer `layerName`, order `sortingOrder`.
class CanvasOverrideSetup : public engine::Component {
 public:
  TR_COMPONENT(CanvasOverrideSetup)
  std::string layerName = "UI";
  int sortingOrder = 0;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
};

/// The developer panel: jump to a level, add coins.
class Cheat : public engine::Component {
 public:
  TR_COMPONENT(Cheat)
  /// The level number typed in.
  engine::Ref<engine::Text> inputField;
  void Visit(engine::FieldVisitor& v) override;
  /// Level n from the input: CurrentLevel = n - 1 (0 when not below the level count),
  /// carried level state cleared, "button", then "LEVEL_" + CurrentLevel.
  void SellectLevel();
  void SellectLevel(int n);
  /// 10000 coins and UpdateData.
  void GetCoin();
};

/// Scene glue: a button that shows a page of the scene's page switcher.
class ShowPageButton : public engine::Component {
 public:
  TR_COMPONENT(ShowPageButton)
  std::string page;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
};

/// Scene glue: a button that loads the level of the saved CurrentLevel through the scene
/// loader (build index CurrentLevel + 1), or "Home" when every level is done.
class LoadSavedLevelButton : public engine::Component {
 public:
  TR_COMPONENT(LoadSavedLevelButton)
  void Awake() override;
  void Load();
};
