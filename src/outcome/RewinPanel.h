// The revive screen (page "RewinPage"): shown by the level controller's death sequence when
// fewer than two hearts are left. It freezes the level and offers a revive for coins, a
// revive by rewarded advert, or giving the level up (home scene in failed mode).
//
// Buttons are bound on creation: `reviveCoinButton` -> OnPressRewin, `reviveAdsButton` ->
// OnPressWatchAds, `closeBtn` (the give-up button, hidden for the first 3 s of real time)
// -> SkipButton.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class Button;
class SkeletonAnimation;
}  // namespace engine

class RewinPanel : public engine::Component {
 public:
  TR_COMPONENT(RewinPanel)

  /// Cleared when a revive button is pressed; set again when the coin revive is refused.
  bool isCountDown = false;
  engine::Ref<engine::Object> closeBtn;
  /// The two animated character previews.
  engine::Ref<engine::SkeletonAnimation> redSkin, blueSkin;
  engine::Ref<engine::Button> reviveCoinButton, reviveAdsButton;

  /// Seconds of real time before the give-up button shows.
  static constexpr float kCloseDelay = 3.f;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Revive for GameConfig::CostRevive coins ("Out Of Coin" when short).
  void OnPressRewin();
  /// Revive by rewarded advert (placement Revive).
  void OnPressWatchAds();
  /// Gives the level up.
  void SkipButton();
  /// Coin += the level score, then UpdateData.
  void AddCoin();

 private:
  engine::Sequence CloseDelay();
  engine::Sequence ShowPreviews();
  /// Heart = 1, carried score, every dead character back (Blue first).
  void ReviveAll();
};
