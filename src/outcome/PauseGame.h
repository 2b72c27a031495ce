// The pause menu of a level scene (page "PausePage"): freezes the level (game speed 0: no
// physics steps, no game-time waits, the characters ignore input behind it) and offers
// resume, restart, skipping the level by advert, a heart by advert and going home. It also
// offers the jump-button reset used after an advert.
//
// Buttons are bound on creation: `resumeButton`, `restartButton`, `skipButton`,
// `heartButton`, `homeButton`. `PauseKey` (below) opens and closes the page from Escape.
#pragma once
#include <string>

#include "foundation/SceneSingleton.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Math.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class OnScreenButton;

class PauseGame : public AFramework::SceneSingleton<PauseGame> {
 public:
  TR_COMPONENT(PauseGame)

  /// The on-screen jump button.
  engine::Ref<OnScreenButton> jumpBtn;
  /// Development aid: a level-number field and its panel.
  engine::Ref<engine::Object> cheatPanel;
  engine::Ref<engine::Text> inputField;
  int cheatIndex = 0;
  engine::Ref<engine::Button> resumeButton, restartButton, skipButton, heartButton, homeButton;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  /// The pause menu in the level of the loaded scenes, or null.
  static PauseGame* Find();

  void PauseTheGame();
  void ResumeTheGame();
  /// Restart; the argument is not used.
  void ReStartLevel(bool lose = false);
  /// Skip by advert; `inPauseGame` returns the page switcher to its previous page first.
  void NextLevel(bool inPauseGame = true);
  void OnPressAdsLive();
  void GoHome();
  /// Releases the jump button (handler and colour back to released).
  void SetUpStateButton();
  void PlaySound(const std::string& name);
  void SetMusicOn() {}
  void SetEffectOn() {}
  /// CurrentLevel = the typed number - 1, then restart.
  void CheatActive();
};

/// The pop-in of the pause panel and of the pause button: on enable it grows from 0 to
/// `scaleOut` over 0.3 s (real time, so it plays over a frozen level).
class UiEfect : public engine::Component {
 public:
  TR_COMPONENT(UiEfect)
  engine::Vec3 scaleOut{1, 1, 1};

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  /// "button", show "PausePage", grow, game speed 0.
  void PauseGame();
  /// Shrink to 0 over 0.3 s, then show "GamePage".
  void HideEfect();

 private:
  engine::Sequence FreezeLater();
  engine::Sequence ShowGameLater();
};

/// Escape (the gamepad's Start) in a level: opens the pause page while the level is being
/// played (not during a death, the victory show or another page), and on the pause page
/// resumes.
class PauseKey : public engine::Component {
 public:
  TR_COMPONENT(PauseKey)
  void Update() override;
  /// Whether Escape may open the pause page now.
  static bool CanPause();
};
