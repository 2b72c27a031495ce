// Self-contained push buttons: each animates its own sprite through five frames and moves
// or switches its own target. Two holding rules: the list rule (pressed while any counted
// collider is on it) and the entry rule (every entry presses, every exit releases).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "mechanics/MechanicsCommon.h"
#include "platform/camera/CameraCinematics.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tween.h"

/// Frames, the press animation and the list of pressing colliders.
class PushButtonBase : public engine::Component {
 public:
  /// Seconds between two frames of the press animation.
  static constexpr float kFrameTime = 0.07f;
  /// Frame00 = up ... Frame04 = fully down.
  std::string Frame00, Frame01, Frame02, Frame03, Frame04;
  bool ressortdown = false;
  /// Colliders pressing now (list rule).
  std::vector<engine::Ref<engine::Collider2D>> colliders;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 protected:
  void VisitFrames(engine::FieldVisitor& v);
  /// Which colliders count.
  virtual bool Counts(engine::Collider2D* c) const { return mech::IsPresser(c); }
  /// List rule by default; the entry-rule buttons override both.
  virtual void Entered(engine::Collider2D* c);
  virtual void Exited(engine::Collider2D* c);
  /// The list went from empty to one / back to empty.
  virtual void Pressed() {}
  virtual void Released() {}
  void PlayPress();
  void PlayRelease();
  void ShowFrame(const std::string& sprite);
  /// Moves `what` towards `to` (pressed) or `from` by at most `speed` x `dt`.
  static void Slide(engine::Object* what, engine::Object* from, engine::Object* to, bool pressed, float maxDelta);

 private:
  engine::Sequence Frames(bool press);
};

/// Pushes a wheel one way while released and the other while pressed.
class PushButton01 : public PushButtonBase {
 public:
  TR_COMPONENT(PushButton01)
  engine::Ref<engine::Rigidbody2D> Wheely;
  float time = 3000;
  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;

 protected:
  void Entered(engine::Collider2D* c) override;
  void Exited(engine::Collider2D* c) override;
};

/// Any collider holds it; the laser in `Laser` is off while it is held.
class PushButton02 : public PushButtonBase {
 public:
  TR_COMPONENT(PushButton02)
  engine::Ref<engine::Object> Laser;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

 protected:
  bool Counts(engine::Collider2D* c) const override { return c != nullptr; }
};

class PushButton04 : public PushButton02 {
 public:
  TR_COMPONENT(PushButton04)
};

/// Sound of a branch or a door for PushButton03 and PushButtonUp.
struct MaterialSound {
  bool isMetal = false;
  int32_t loopCount = 0;
  /// Seconds before the metal sound's repeat.
  static constexpr float kRepeat = 1.5f;
  void Play(engine::Component* owner) const;
};

/// Held by anything but a magnet body; slides `platform` between its marks.
class PushButton03 : public PushButtonBase {
 public:
  TR_COMPONENT(PushButton03)
  engine::Ref<engine::Object> platform, StartPoint, EndPoint;
  float moveSpeed = 3;
  MaterialSound sound;
  /// Not used by the behaviour.
  std::string audioName;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

 protected:
  bool Counts(engine::Collider2D* c) const override { return c && !mech::HasTag(c, "Magnet"); }
  void Entered(engine::Collider2D* c) override;
  void Exited(engine::Collider2D* c) override;
  void Pressed() override;
};

/// Slides `platform`, switches `Laser` and plays its fly-over once on the first press.
class PushButton05 : public PushButtonBase {
 public:
  TR_COMPONENT(PushButton05)
  engine::Ref<engine::Object> platform, StartPoint, EndPoint, Laser;
  float moveSpeed = 3;
  engine::Ref<engine::CameraCinematics> cinematic;
  bool isView = false;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

 protected:
  void Pressed() override;
};

class PushButtonUp;

/// No trigger of its own: follows a PushButtonUp.
class PushButton06 : public engine::Component {
 public:
  TR_COMPONENT(PushButton06)
  engine::Ref<engine::Object> target, StartPoint, EndPoint;
  engine::Ref<PushButtonUp> pushUP;
  float moveSpeed = 3;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
};

/// Entry rule with a delayed release: counts as released 0.5 s after each exit.
class PushButton07 : public PushButtonBase {
 public:
  TR_COMPONENT(PushButton07)
  static constexpr float kReleaseDelay = 0.5f;
  engine::Ref<engine::Object> platform, StartPoint, EndPoint;
  float moveSpeed = 3;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

 protected:
  void Entered(engine::Collider2D* c) override;
  void Exited(engine::Collider2D* c) override;

 private:
  engine::Sequence ReleaseLater();
};

/// One shot: each entry sends `platform` to `EndPoint`; it never comes back.
class PushButton08 : public PushButtonBase {
 public:
  TR_COMPONENT(PushButton08)
  engine::Ref<engine::Object> platform, EndPoint;
  float duration = 1, delayTime = 0;
  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Entered(engine::Collider2D* c) override;
  void Exited(engine::Collider2D* c) override;
};

/// Sends `target` to `pos1` while held and to `pos2` while released, turning `rotate`.
class PushButtonUp : public PushButtonBase {
 public:
  TR_COMPONENT(PushButtonUp)
  engine::Ref<engine::Object> target, pos1, pos2, rotate;
  float speed = 2;
  MaterialSound sound;
  bool isCanPlayAudio = true;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 protected:
  void Pressed() override;
  void Released() override;
};

/// Held by a box and a character separately: released only when neither is on it.
class NutBamLenScript : public PushButtonBase {
 public:
  TR_COMPONENT(NutBamLenScript)
  bool boxEnter = false, playerEnter = false;
  engine::Ref<engine::Object> target, pos1, pos2, rotate;
  float speed = 2;
  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;

 protected:
  void Entered(engine::Collider2D* c) override;
  void Exited(engine::Collider2D* c) override;
};

/// Turns two parts to `end` / 180 degrees while held and back to `start`.
class ButtonRotate : public PushButtonBase {
 public:
  TR_COMPONENT(ButtonRotate)
  engine::Ref<engine::Object> target1, target2;
  engine::Vec3 start{}, end{};
  float time = 1;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

 protected:
  bool Counts(engine::Collider2D* c) const override { return c != nullptr; }
  void Entered(engine::Collider2D* c) override;
  void Exited(engine::Collider2D* c) override;

 private:
  engine::TweenHandle t1_, t2_;
};

/// PushButtonUp's (and NutBamLenScript's) target motion.
void MoveTargetUp(engine::Component& owner, engine::Object* target, engine::Object* pos1, engine::Object* pos2,
                  engine::Object* rotate, float speed, bool pressed);
