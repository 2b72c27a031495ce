// Ice. `IceSpikeFerr` is ice over spikes: whole (slippery, tagged "RestrickGround") for
// `timeIce`, then it cracks and melts away and the spikes are exposed (harmful, tagged
// "DamageGround") for `timeSpike`, then it freezes over again. `IcePlatform` lets boxes
// slide without friction. `IceOnWater` is a floe that breaks under a character,
// `IceFall` an icicle that drops when a character passes under it, `IceBreak` ice that
// shatters when touched.
#pragma once
#include <map>
#include <memory>

#include "gameplay/character/ISurface.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShatter.h"
#include "platform/tween/Ease.h"

/// Boxes on the ice slide: the ice takes a frictionless material while a box touches it
/// and gives its own back when that box leaves. Needs the ice's own rigid body.
class SlipperyForBoxes {
 public:
  /// Friction of the frictionless material (`noFiction`).
  float noFiction = 0;
  /// Materials saved per box.
  std::map<const engine::Object*, std::shared_ptr<engine::PhysicsMaterial2D>> savePhysics;
  void BoxEnter(engine::Component& ice, const engine::Collision2D& c);
  void BoxExit(engine::Component& ice, const engine::Collision2D& c);
};

class IceSpikeFerr : public engine::Component, public ISurface, public SlipperyForBoxes {
 public:
  TR_COMPONENT(IceSpikeFerr)
  /// The crack and melt before the spikes show (seconds after timeIce): 4 x 0.2 blinks,
  /// 0.5 s, a 0.55 s fade.
  static constexpr float kCrackTime = 4 * 0.2f + 0.5f + 0.55f;

  engine::Ref<engine::SpriteRenderer> iceBody;
  float timeIce = 3, timeSpike = 2;
  bool canDie = false;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionStay2D(const engine::Collision2D& c) override;
  void OnCollisionExit2D(const engine::Collision2D& c) override;
  int JumpHurts() const override { return canDie ? 1 : 0; }

 private:
  engine::Sequence Cycle();
  void Alpha(float a255, float duration, engine::Ease ease = engine::Ease::OutQuad);
  void Spikes(const engine::Collision2D& c);
  void WakeTouching();
};

class IcePlatform : public engine::Component, public SlipperyForBoxes {
 public:
  TR_COMPONENT(IcePlatform)
  void Visit(engine::FieldVisitor& v) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override { BoxEnter(*this, c); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { BoxExit(*this, c); }
};

class IceOnWater : public engine::Component {
 public:
  TR_COMPONENT(IceOnWater)
  static constexpr float kDisableDelay = 2.f;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  float timetoBreak = 1;
  bool isBreak = false;
  /// What the characters stand on.
  engine::Ref<engine::Collider2D> boxParent;
  /// The broken pieces, shown at the break.
  engine::Ref<engine::Object> iceBreak;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  void Broken();
  engine::Sequence DisableLater();
};

class IceFall : public engine::Component {
 public:
  TR_COMPONENT(IceFall)
  static constexpr float kFxLifetime = 5.f;
  bool falling = false;
  float gravityValue = 3;
  /// Where the splinters show.
  engine::Ref<engine::Object> spike;
  engine::Ref<engine::Rigidbody2D> rigidbody2D;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  bool broken_ = false;
};

class IceBreak : public engine::Component {
 public:
  TR_COMPONENT(IceBreak)
  /// The shatterable sprite (the object's own when missing).
  engine::Ref<engine::SpriteShatter> shatter;
  float createForece = 5;  // kept for the level data
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  /// Shatters now: the pieces fly, the ice stops being solid.
  void BreakGlass();
};
