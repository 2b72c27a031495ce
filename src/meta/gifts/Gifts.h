// The gift page "GiftPage" (face-down cards OpenGift, each earning a skin for adverts on one
// shared counter, the page background GiftBG and the panel OpenGiftPanel), the star gift
// GiftStar, and the in-level pick-ups: hearts (LivesCollect) and the coin magnet (MagnetAd).
#pragma once
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "meta/MetaCommon.h"

namespace engine {
class Collider2D;
class RectTransform;
}  // namespace engine

class OpenGift : public engine::Component {
 public:
  TR_COMPONENT(OpenGift)
  /// Width and height of the full advert bar.
  static constexpr float kBarWidth = 205.f, kBarHeight = 35.6f;
  int id = 0;
  engine::Ref<engine::Image> cardFront;
  std::string imgOpen = "meta/card_front";
  engine::Ref<engine::Object> outLine;
  engine::Ref<engine::Object> sliderBar;
  engine::Ref<engine::RectTransform> sliderBarValue;
  engine::Ref<engine::Text> adsCountTxt;
  engine::Ref<engine::Button> watchAdsButton, getSkins, openButton;
  engine::Ref<engine::Object> isUnlockSkin, avatar, handTutorial;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimationRed, skeletonAnimationBlue;
  std::vector<std::string> animNamesVic{"wow", "laugh", "cool", "cool2", "like", "idle_home"};
  bool nextAnimation = false;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OpenClick();
  void WatchAdsClick();
  void GetSkinClick();
  /// Redraws a turned-over card.
  void Draw();
  int SkinId() const;
  int Need() const;

 private:
  void OnUpdateGiftValue();
  engine::Sequence Turn();
  engine::Sequence ReturnToIdle();
  meta::SkinPair pair_;
  bool listening_ = false, wired_ = false, turning_ = false, hooked_ = false;
};

class OpenGiftPanel : public engine::Component {
 public:
  TR_COMPONENT(OpenGiftPanel)
  engine::Ref<engine::Button> backButton;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void BackClick();
};

class GiftBG : public engine::Component {
 public:
  TR_COMPONENT(GiftBG)
  engine::Ref<engine::Image> image;
  std::vector<std::string> pictures{"meta/cage_bg0", "meta/cage_bg1"};
  engine::Ref<engine::Button> closeButton;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void CloseGiftPanelButtonClick();

 private:
  bool wired_ = false;
};

class GiftStar : public AFramework::SceneSingleton<GiftStar> {
 public:
  TR_COMPONENT(GiftStar)
  engine::Ref<engine::Image> slider;
  engine::Ref<engine::Object> efx, giftPanel;
  int coin = 0, live = 0;
  void Visit(engine::FieldVisitor& v) override;
  void CollectGift();
};

/// Shared flight of the in-level pick-ups: towards `target`, shrinking as it nears it.
struct PickupFlight {
  engine::Vec3 firstPos;
  float firstScale = 1;
  /// One frame's step; true on arrival.
  static bool Step(engine::Transform& self, engine::Vec3 firstPos, float firstScale, engine::Vec3 target, float maxStep);
};

class LivesCollect : public engine::Component {
 public:
  TR_COMPONENT(LivesCollect)
  /// Units per second of the flight.
  static constexpr float kFlySpeed = 50.f;
  /// 0 free heart, 1 health, 2 hearts by advert, 3 coins.
  int type = 0;
  engine::Ref<engine::Text> heartCount;
  std::string efxParticle = "meta/EffPickBurst";
  engine::Ref<engine::Object> UIm;
  bool colect = false;
  engine::Vec3 firstPos;
  float firstScale = 1;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  void Burst();
  void Collected();
  bool done_ = false;
};

class MagnetAd : public engine::Component {
 public:
  TR_COMPONENT(MagnetAd)
  static constexpr float kFlySpeed = 50.f;
  bool isHaveAd = true;
  std::string efxParticle = "meta/EffPickBurst";
  engine::Ref<engine::Object> magnetUI;
  engine::Ref<engine::Object> player;
  bool colect = false;
  engine::Vec3 firstPos;
  float firstScale = 1;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  bool done_ = false, asking_ = false;
};
