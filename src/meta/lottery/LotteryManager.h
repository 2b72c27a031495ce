// The lottery shown before the level result on every sixth level: a row of closed boxes,
// the first opened for free and every further one for an advert; coins or hearts growing
// with each box, then the promised skin in the fourth.
#pragma once
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "meta/MetaCommon.h"

namespace engine {
class FrameAnimator;
}

enum class TypeItemLottery { COIN = 0, HEART = 1, SKIN = 2 };
TWINROLL_ENUM_NAMES(TypeItemLottery, COIN, HEART, SKIN)

class LotterySlotController : public engine::Component {
 public:
  TR_COMPONENT(LotterySlotController)
  TypeItemLottery typeItemLottery = TypeItemLottery::COIN;
  bool opened = false;
  engine::Ref<engine::Object> textQuestionMark;
  engine::Ref<engine::Button> openButtonAds, openButtonFree;
  engine::Ref<engine::Object> rewardCoin, rewardHeart, rewardSkin;
  engine::Ref<engine::Text> rewardCoinValueText, rewardHeartValueText;
  engine::Ref<engine::SkeletonAnimation> skinSkeRed, skinSkeBlue;
  /// The box: a frame animator ("open", "close") on the box picture.
  engine::Ref<engine::FrameAnimator> boxSkeleton;
  std::string currentBoxAnimState;
  /// Seconds of the box's "open" animation (used without an animator).
  float openSeconds = 0.5f;
  /// The amount given, after opening.
  int amount = 0;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OpenClick(bool isAds);
  void CloseBox();
  void EnableAnimation();
  void DrawButtons(bool freeUsed);
  /// Reward of the box opened as number `order` (0 = first): {type, amount}; `hearts` is the
  /// even choice.
  static std::pair<TypeItemLottery, int> RewardFor(int order, bool hearts);

 private:
  void Open();
  void PlayBox(const std::string& name, bool loop);
  engine::Sequence Reveal(TypeItemLottery type, int amount);
  meta::SkinPair pair_;
  bool wired_ = false;
  engine::SequenceHandle reveal_;
};

class LotteryManager : public AFramework::SceneSingleton<LotteryManager> {
 public:
  TR_COMPONENT(LotteryManager)
  int idSkin = -1;
  int idCoutOpen = 0;
  bool openedFreeLottery = false;
  std::vector<int> idSkinNotUnlock;
  std::vector<engine::Ref<LotterySlotController>> lotterySlotControllers;
  engine::Ref<engine::Button> buttonClose;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimationRed, skeletonAnimationBlue;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void DrawButtons();
  void CloseClick();
  /// The home panel's rule: the lottery comes when the saved next level is a multiple of 6.
  static bool IsDue(int currentLevel) { return currentLevel > 0 && currentLevel % 6 == 0; }

 private:
  engine::Sequence ShowCloseLater();
  meta::SkinPair pair_;
};
