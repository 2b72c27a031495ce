// The in-level skin bubble: a pair of characters in a skin the player does not wear. Touched
// by a character it gives the skin (Use), gives it for an advert (GetAds) or lends it for an
// advert (TryAds).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Sequence.h"
#include "meta/MetaCommon.h"

namespace engine {
class Collider2D;
}

enum class SkinType { Use = 0, GetAds = 1, TryAds = 2 };
TWINROLL_ENUM_NAMES(SkinType, Use, GetAds, TryAds)

class SkinCollect : public engine::Component {
 public:
  TR_COMPONENT(SkinCollect)
  int idSkin = 0;
  SkinType skinType = SkinType::GetAds;
  std::vector<int> canUseSkin;
  std::string efxParticle = "meta/EffSkinBurst";
  engine::Ref<engine::SkeletonAnimation> itemAnimation;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimationRed, skeletonAnimationBlue;
  std::vector<std::string> animNamesVic{"idle"};
  bool nextAnimation = false;
  std::string currenAnim;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// The bubble's skin digit for the type: 4 Use, 1 GetAds, 2 TryAds.
  static int BubbleDigit(SkinType t) { return t == SkinType::Use ? 4 : t == SkinType::GetAds ? 1 : 2; }

 private:
  engine::Sequence ReturnToIdle();
  meta::SkinPair pair_;
  bool bubbleDone_ = false, taken_ = false;
};
