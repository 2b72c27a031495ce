// The skeletal-animation driver of a character: applies the worn skin ("R<id>" on Red,
// "B<id>" on Blue), loops idle, and plays emotions instead when asked.
#pragma once
#include <string>

#include "gameplay/character/TypePlayer.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

class PlayerAnimationController : public engine::Component {
 public:
  TR_COMPONENT(PlayerAnimationController)

  TypePlayer typePlayer = TypePlayer::Red;
  /// The applied skin name.
  std::string nameSkin;
  /// Play emotions instead of idle.
  bool isUseFunnyAnim = false;
  /// The skeleton (on this object or a child when not set).
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  /// Skeleton data name ("red" / "blue"; from typePlayer when empty).
  std::string skeletonDataAsset;
  int randomValue = 0;
  int randomValueCount = 2;
  /// Keeps a skeleton on a child object upright while the ball rolls under it.
  bool keepSkeletonUpright = true;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// Plays `name` on track 0 (`time` = playback speed); with `hasComplete` the
  /// completion handler runs when it ends.
  void SetAnimation(const std::string& name, bool loop, float time, bool hasComplete);
  void ActiveSkeleton(bool value);
  /// Applies the worn skin (waits for the skeleton), then loops idle.
  void SetSkin();
  /// Builds the skeleton from `skeletonDataAsset` again.
  void SetDataSkeleton();
  void SetFunny(bool value) { isUseFunnyAnim = value; }
  /// The skin name for the saved skin id.
  std::string SkinName() const;

 private:
  void OnComplete();
  void OnTrialSkin();
  engine::Sequence ApplySkin();
};
