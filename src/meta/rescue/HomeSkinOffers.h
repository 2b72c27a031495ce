// The two home panels that offer a skin for an advert: NewSkinCages, the skin rescued from a
// cage (shown while rescueSkinID is not -1), and SpecialEventSkin, the event skin.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "meta/MetaCommon.h"

// Panel for the rescued skin: curentSkin stays -1 until Start reads the id from the save data, and
// the advert button then unlocks that id.
class NewSkinCages : public engine::Component {
 public:
  TR_COMPONENT(NewSkinCages)
  int curentSkin = -1;
  engine::Ref<engine::Button> noBtn, adsBtn;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimationRed, skeletonAnimationBlue;
  // Indexed by BackgroundFor, so the order of the pictures must follow its level ranges.
  std::vector<std::string> listBG{"meta/cage_bg0", "meta/cage_bg1", "meta/cage_bg2", "meta/cage_bg3"};
  engine::Ref<engine::Image> BG;
  std::vector<std::string> animNames{"laugh2", "laugh", "spin_blue", "spin_red", "win1", "win2"};

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void UnlockSkinAds();
  void DenyUnlockSkinAds();
  /// The background picture for a level (<= 16, 17-31, 32-46, >= 47 -> 0-3).
  static int BackgroundFor(int level) { return level <= 16 ? 0 : level <= 31 ? 1 : level <= 46 ? 2 : 3; }

 private:
  engine::Sequence ShowRefuse();
  meta::SkinPair pair_;
  // Set when the button listeners are in place, so that they are added once.
  bool bound_ = false;
};

// Panel for the event skin, whose single skeleton wears a skin numbered 21 below curentSkin.
class SpecialEventSkin : public engine::Component {
 public:
  TR_COMPONENT(SpecialEventSkin)
  int curentSkin = 29;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::Ref<engine::Button> nothankBtn, getBtn;
  std::vector<std::string> animNamesVic{"wow", "laugh", "cool", "cool2", "like"};
  // True while ReturnToIdle holds the idle animation; the Complete handler then starts no second
  // pause.
  bool nextAnimation = false;
  std::string currenAnim;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void GetSkinClick();
  void NothanksClick();

 private:
  engine::Sequence ShowNoThanks();
  engine::Sequence ReturnToIdle();
  // skinDone_ is set once the skeleton is about to be dressed or is found missing, and ends the
  // work in Update.
  bool skinDone_ = false, bound_ = false;
  int hook_ = 0;
};
