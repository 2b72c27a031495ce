// Small physics props: a platform that drops, a part that comes loose, a pair of bodies
// that fall together, the spring and the air lift.
#pragma once
#include <string>

#include "mechanics/MechanicsCommon.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"

/// Starts to fall (its gravity scale changes) when a character lands on it.
class PlatformFallDown : public engine::Component {
 public:
  TR_COMPONENT(PlatformFallDown)
  float gravityScaleValue = 3;
  void Visit(engine::FieldVisitor& v) override { v.Field("gravityScaleValue", gravityScaleValue); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

/// Its hinge lets go when a character touches it.
class BreakHingeJoint : public engine::Component {
 public:
  TR_COMPONENT(BreakHingeJoint)
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

/// A character touching it makes it and `targetBody` dynamic.
class Iteam18 : public engine::Component {
 public:
  TR_COMPONENT(Iteam18)
  engine::Ref<engine::Rigidbody2D> myBody, targetBody;
  void Visit(engine::FieldVisitor& v) override { v.Field("targetBody", targetBody); }
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

/// The spring: an impulse of `jumpHeight` along its own up direction to a character (or a
/// body on layer 17) that lands on it.
class Bounce : public engine::Component {
 public:
  TR_COMPONENT(Bounce)
  /// Layer whose bodies springs also launch.
  static constexpr int kLaunchLayer = 17;
  float jumpHeight = 30;
  std::string bounceSfx;
  /// Not used by the behaviour.
  float bounceSfxVolume = 1;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  std::string nameSkeleton = "default";
  std::string animIdle = "idle", animJump = "jump";
  std::string curenAnimation;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  /// The skin of the level's map: "S1" Jungle ... "S4" Ice.
  static const char* SkinForMap();
};

/// The air lift: every body inside rises at 3 units per second.
class phanLuc : public engine::Component {
 public:
  TR_COMPONENT(phanLuc)
  static constexpr float kLift = 3;
  void OnTriggerEnter2D(engine::Collider2D* other) override { Lift(other); }
  void OnTriggerStay2D(engine::Collider2D* other) override { Lift(other); }

 private:
  static void Lift(engine::Collider2D* other);
};
