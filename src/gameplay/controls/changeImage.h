// The swap button's picture: red or blue by the character under control.
#pragma once
#include "foundation/SceneSingleton.h"
#include "platform/anim/FrameAnimator.h"
#include "platform/core/FieldVisitor.h"

class changeImage : public AFramework::SceneSingleton<changeImage> {
 public:
  TR_COMPONENT(changeImage)

  engine::Ref<engine::FrameAnimator> manimator;
  /// False until the first update of the picture.
  bool gameStarted = false;
  /// Optional effect object.
  engine::Ref<engine::Object> EffectStar;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  /// The swap button of the loaded scenes, or null (never creates one).
  static changeImage* Find();
  /// "SwapBtn" (except the first time), then the animator trigger "swapblu" / "swapred".
  void UpdateImage();
};
