// The lucky-spin page "SpinPage": a wheel of ten sectors filled from the remote "Spin"
// record, a free spin every two hours of network time (counted down only while the page is
// open), spins by advert in between, a weighted prize draw, ten seconds of turning with a
// smooth ease that stops inside the prize's sector, and the prize panel (collect or double).
#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "meta/MetaCommon.h"

/// One sector label: its icon and its amount.
class ItemSpin : public engine::Component {
 public:
  TR_COMPONENT(ItemSpin)
  engine::Ref<engine::Image> iconItem;
  engine::Ref<engine::Text> amount;
  void Visit(engine::FieldVisitor& v) override;
};

class SpinManager : public engine::Component {
 public:
  TR_COMPONENT(SpinManager)
  /// Seconds of one spin.
  static constexpr float kSpinSeconds = 10.f;

  int fullCircles = 7;
  std::vector<float> sectorsAngles{18, 54, 90, 125, 161, 198, 235, 271, 306, 342};
  std::vector<float> sectorsAngles1{360, 324, 288, 252, 216, 180, 144, 108, 72, 36};
  float startAngle = 0, finalAngle = 0;
  float currentLerpRotationTime = 0;
  bool isStarted = false;
  int index = 0;
  float timeRemaining = 0;
  bool justFreeSpin = false;
  int repeatAnim = 0;
  std::string lastAnimR, lastAnimB;

  engine::Ref<engine::Object> Circle;
  std::vector<engine::Ref<ItemSpin>> listItemSpin;
  std::vector<std::string> imgIcons{"ui/coin", "ui/heart", "meta/skin_icon", "meta/gift_icon", "meta/gift_icon"};
  engine::Ref<engine::Button> btnSpin, btnSpinAds, backButton;
  engine::Ref<engine::Object> timeObject;
  engine::Ref<engine::Text> timePackOfferText;
  engine::Ref<engine::Object> RewardPanel;
  engine::Ref<engine::Image> imgReward;
  engine::Ref<engine::Text> txtReward;
  engine::Ref<engine::Button> x2Btn, nothanksBtn, getSkinBtn;
  engine::Ref<engine::SkeletonAnimation> redSke, blueSke;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;

  void StartSpin(bool ads);
  void ClickBtnGetReward();
  void ClickBtnX2Reward();
  void ClosePanel();
  /// The timer check (on enable and when the app regains focus).
  void CheckTimer();

  /// The prize sector for chance values; `draw()` gives a whole number 0-99.
  static int ChoosePrize(const std::vector<int>& percents, const std::function<int()>& draw);
  /// The stop angle (degrees, before the whole turns) for a sector; `range(lo, hi)` gives a
  /// whole number lo..hi inclusive.
  static int StopAngle(int sector, const std::vector<float>& sectorsAngles, const std::function<int(int, int)>& range);
  /// 6x^5 - 15x^4 + 10x^3.
  static float Ease(float x) { return x * x * x * (x * (x * 6 - 15) + 10); }
  /// The prize text shown for a sector.
  std::string PrizeText(int sector) const;

 private:
  void Spin();
  void ShowPrize();
  void Collect(bool doubled);
  void AfterSpin();
  void SetButtons(bool interactable);
  void ShowFree(bool free);
  void Anim(bool red, const std::string& name, bool loop);
  engine::Sequence Countdown();
  engine::Sequence PrizeLater();
  engine::Sequence NoThanksLater();
  int Value(int i) const;
  int Type(int i) const;
  engine::SequenceHandle countdown_;
  double elapsed_ = 0;
  bool wired_ = false;
  int hook_ = 0;
  std::string lastPrizeText_;
};
