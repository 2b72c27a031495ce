// The home screen's controller: heart count, advert rewards, the level map and the play
// button.
#pragma once
#include <string>

#include "gameplay/GameplaySession.h"
#include "foundation/SceneSingleton.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"

class UIController : public AFramework::SceneSingleton<UIController> {
 public:
  TR_COMPONENT(UIController)

  engine::Ref<engine::Text> livesTXT, watchAdsCoin, timeRewardCoin;
  /// The level-map pager.
  engine::Ref<engine::PageSnapper> scrollSnapRect;
  engine::Ref<engine::Object> LeaderBoardPanel;
  /// Page to open on arrival (normally unset).
  static std::string& PageOpen() { return GameplaySession::Current().PageOpen; }
  /// True until the home screen was shown once in this run.
  static bool& fistOpen() { return GameplaySession::Current().fistOpen; }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  void UpDateLives();
  /// Loads the scene of level id `level` (build index level + 2) through the loading scene.
  void OnPressClickLevel(int level);
  /// Loads "LEVEL_" + the current level through the loading scene.
  void BtnPlay();
  void OnPressOpenLife();
  void OpenLeaderBoard();
  void OnPressLife() {}
  void OnPressRefill(int id);
  void OnPressWatchAdsGetCoin();
  void OnPressWatchAdsGetLife();
};

/// Binds the Button on its object to one UIController handler (scene data cannot hold
/// callbacks). `action`: "Play", "ClickLevel" (with `argument`), "OpenLife",
/// "OpenLeaderBoard", "Life", "Refill" (with `argument`), "WatchAdsGetCoin", "WatchAdsGetLife".
class UIControllerButton : public engine::Component {
 public:
  TR_COMPONENT(UIControllerButton)
  std::string action;
  int argument = 0;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  /// Runs the action on the home controller.
  void Invoke();
};
