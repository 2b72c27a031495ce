// The seven-day calendar (DailyRewards with its tiles DayOfReward): one reward per calendar
// day of the device clock, doubled for an advert; and the older four-step gift strip
// (DailyGIfts) that advances the same saved day counter with 24 hours between steps.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "meta/MetaCommon.h"

class DayOfReward : public engine::Component {
 public:
  TR_COMPONENT(DayOfReward)
  int idDay = 0;
  engine::Ref<engine::Text> dayName;
  engine::Ref<engine::Object> check, light;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  /// -1 claimed, 0 today, 1 later.
  void ADayShow(int state);
  int state() const { return state_; }

 private:
  int state_ = 1;
};

class DailyRewards : public engine::Component {
 public:
  TR_COMPONENT(DailyRewards)
  std::vector<engine::Ref<DayOfReward>> listDay;
  engine::Ref<engine::Button> btnClaim, btnClaimX2, btnClaimSkin;
  std::vector<int> listIdSkin{21, 24, 11};
  std::vector<engine::Ref<engine::SkeletonAnimation>> listSkeletonRed, listSkeletonBlue;
  engine::Ref<engine::Object> scrollRect;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;
  void Claim();
  void ClaimX2();
  void Close();

  /// The home panel's rule: today's day of the year d on the device clock; shown when
  /// (FirstDay < d, the next-level button not pressed, 1 <= Day <= 6, d != DayClamReward) or
  /// (Day = 0 and CurrentLevel >= the remote levelShowDaily).
  static bool ShouldShow(bool nextLevelPressed);
  /// Today's day of the year on the device clock.
  static int Today();

 private:
  void Grant(bool doubled);
  void AfterClaim();
  engine::Sequence ShowClaimLater();
  engine::Sequence CloseLater();
  std::vector<meta::SkinPair> previews_;
  bool wired_ = false, claimed_ = false;
};

class DailyGIfts : public engine::Component {
 public:
  TR_COMPONENT(DailyGIfts)
  int day = 0;
  engine::Ref<engine::Text> collectTxt;
  engine::Ref<engine::Button> collectBtn;
  engine::Ref<engine::Object> requestAdsPanel;
  engine::Ref<engine::Image> btnImage;
  std::string canOpenBtnSprite = "meta/gift_icon", closedBtnSprite = "meta/lock_icon";

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void Collect();
  void Close();
  void Draw();
  /// Seconds since the time in "timneDaily" (a large number when it is not a time).
  static double SecondsSinceLast();

 private:
  void SetLook(bool open, const std::string& term, bool usable);
  bool wired_ = false;
};
