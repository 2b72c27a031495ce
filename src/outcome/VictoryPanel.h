// The home scene's central panel. Three modes, chosen by the values a level sets before it
// loads the home scene (VictoryPanelValues): home mode (the main menu with its play button),
// failed mode (skip the level by advert, restart it after 3 s) and completed mode (the
// level's coins, doubled by advert, after the reward panels that are due).
#pragma once
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Math.h"

namespace engine {
class Button;
class Image;
class SkeletonAnimation;
class Text;
}  // namespace engine

class VictoryPanel : public AFramework::SceneSingleton<VictoryPanel> {
 public:
  TR_COMPONENT(VictoryPanel)

  // ---- class-wide values (kept in the engine's session)
  static bool& isHome();
  static bool& isLose();
  static int& coinCollectOfLevel();
  static bool& isNextClick();
  static bool& isShowOtherPanel();

  // ---- per instance
  bool justShowLottery = false;
  int randomGiftChange = 5;
  bool isClickDoubleAds = false;
  engine::Vec3 coinRewardObjStartTrans{};
  bool isScale = false;

  // ---- scene objects
  engine::Ref<engine::Object> objectCompleted, objectFailed, objectHome, titleLevel, playHomeBtn, objBtnPlay,
      doubleRewardBtn, noThanksBtn, btnSkipLevel, btnRestartLevel, dailyPanel, lottery, newSkinCage, notiSpin, notiGift;
  engine::Ref<engine::Text> numberCoin, coinTextDoub, coinReward, heartReward;
  engine::Ref<engine::Object> coinRewardObj, target, effectTransform, gameParent, liveTargetAds, coinIntanceReward;
  /// Prefab of a flying heart.
  std::string liveEffect;
  /// The four background pictures and the background image.
  std::vector<std::string> listBG;
  engine::Ref<engine::Image> BG;
  engine::Ref<engine::SkeletonAnimation> giftSke, skeletonAnimationShop;
  /// Extra buttons bound on creation: the level map, the heart and coin adverts.
  engine::Ref<engine::Button> selectLevelBtn, watchCoinBtn, watchHeartBtn;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void InitMenu();
  void ShowWinElement();
  void ShowLottery();
  void ActiveButton(bool isActive);
  void WatchAdsToCoin();
  void WatchAdsToLive();
  void DoubleRewardClick();
  void AddCoin();
  void PlayButtonClick(bool nothank = false);
  void SkipLevelButtonClick();
  void SelectLevelButtonClick();
  void SpinButtonClick();
  void GiftButtonClick();
  void SkinShopButtonClick();
  void OpenSkin();
  void OnPressOpenShop();
  /// The notification check (shop icon animation).
  void CheckPopupNoiitication();
  /// The daily-reward rule for day-of-year d; shows or hides the daily panel.
  bool CanShowDailyReward(int d);
  /// Index into listBG for a CurrentLevel.
  static int BackgroundIndex(int currentLevel);
  /// Today's day of the year (1-366, local clock); tests may replace it.
  static int Today();
  int cheapestLockedPrice() const { return cheapest_; }

 private:
  engine::Sequence FailedButtons();
  engine::Sequence LotteryLater();
  engine::Sequence ReviewLater();
  engine::Sequence NoThanksLater();
  engine::Sequence ShopIcon();
  engine::Sequence CoinShow(float wait, int total);
  engine::Sequence HeartShow();
  void Show(const engine::Ref<engine::Object>& o, bool on);
  int cheapest_ = 500000;
};

/// Shows every object of `effect` 0.2 s of game time after it starts.
class EffectWin : public engine::Component {
 public:
  TR_COMPONENT(EffectWin)
  std::vector<engine::Ref<engine::Object>> effect;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  engine::Sequence Run();
};

/// A stand-alone double-coin button: advert (placement None), then Coin += the level score.
class DoubleReward : public engine::Component {
 public:
  TR_COMPONENT(DoubleReward)
  void Awake() override;
  void DoubleAds();
};

/// Three stars shown by a threshold, fading to 0.3 after 2.5 s.
class CoinSlider : public AFramework::SceneSingleton<CoinSlider> {
 public:
  TR_COMPONENT(CoinSlider)
  engine::Ref<engine::Object> starParent;
  std::vector<engine::Ref<engine::Image>> stars;
  void Visit(engine::FieldVisitor& v) override;
  void EnableStarParent(float t);

 private:
  engine::Sequence FadeLater();
};

/// Pulses its scale between `from` and `to` over `duration`, back and forth, forever.
class AnimButton : public engine::Component {
 public:
  TR_COMPONENT(AnimButton)
  engine::Vec3 from{0.95f, 0.95f, 0.95f}, to{1, 1, 1};
  float duration = 0.4f;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

/// Lowers its text's alpha by 0.01 every frame (colour white) until it reaches 0.
class FadeText : public engine::Component {
 public:
  TR_COMPONENT(FadeText)
  void Update() override;
};

/// The in-level top bar: key counter on rescue levels, health bar with the remote hasHealth.
class GamePanel : public engine::Component {
 public:
  TR_COMPONENT(GamePanel)
  engine::Ref<engine::Object> keyCounter, heartCounter, healthBar, livesBar;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

/// The level-end flag: jungle look on jungle levels, the other look elsewhere.
class New_Flag : public engine::Component {
 public:
  TR_COMPONENT(New_Flag)
  std::vector<std::string> sprites;
  std::vector<std::string> controllers;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

/// "Level " + CurrentLevel + 2.
class TextEnd : public engine::Component {
 public:
  TR_COMPONENT(TextEnd)
  void Start() override;
};

/// Hides itself when any collider enters its trigger.
class Warning : public engine::Component {
 public:
  TR_COMPONENT(Warning)
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};
