// The rescue cage at the end of a rescue level: two captives in the level's rescue skin,
// a lock for each hero. A hero carrying its key sends the key to its lock; with both locks
// open the cage breaks (a locked skin waits for the home offer), the captives laugh and
// the level is won.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Sequence.h"
#include "meta/MetaCommon.h"

namespace engine {
class Collider2D;
class FrameAnimator;
class SpriteRenderer;
}  // namespace engine

class Cages : public engine::Component {
 public:
  TR_COMPONENT(Cages)
  /// Upward speed given to the hero that opened the second lock.
  static constexpr float kThrowSpeed = 25.f;

  int skinId = 0;
  bool isRedUnlocked = false, isBlueUnlocked = false;
  bool isOpend = false;
  engine::Ref<engine::SpriteRenderer> redSprite, blueSprite;
  /// Opened pictures of the two locks.
  std::string red = "meta/cage_lock_red_open", blue = "meta/cage_lock_blue_open";
  engine::Ref<engine::SkeletonAnimation> redSkeleton, blueSkeleton;
  engine::Ref<engine::Object> hepl;
  engine::Ref<engine::FrameAnimator> animator;
  engine::Ref<engine::Collider2D> collider2D, collider;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// Run by the breaking animation when it ends.
  void Smile();

 private:
  void CheckWin(engine::Collider2D* last);
  engine::Sequence WinShow();
  meta::SkinPair captives_;
  bool redFlying_ = false, blueFlying_ = false, smiled_ = false;
  int hook_ = 0;
};
