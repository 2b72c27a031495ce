// The grouped pressure button and its drivers. A button counts the pressing bodies in
// its trigger ("Player", "Rocks", "Box") and publishes press and release through
// callbacks; a driver listens to a group of buttons, presses them all together and
// releases the group only when nothing stands on any of them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mechanics/MechanicsCommon.h"
#include "platform/anim/FrameAnimator.h"
#include "platform/camera/CameraCinematics.h"
#include "platform/tween/Tween.h"

/// A press or a release.
using ButtonCalBack = mech::CallbackList<>;
/// May a release happen now?
using Condition = std::function<bool()>;
/// The release gate: runs the release callback it is given if allowed.
using CheckCondition = mech::CallbackList<const ButtonCalBack&>;

class ItemButtonBase : public engine::Component {
 public:
  TR_COMPONENT(ItemButtonBase)
  /// Delay of the cinematic after a press or release.
  static constexpr float kCinematicDelay = 0.3f;

  /// Button visuals: their integer "press" goes to 1 on press and -1 on release.
  std::vector<engine::Ref<engine::FrameAnimator>> ListbtnAnimator;
  engine::Ref<engine::CameraCinematics> cinematic;
  float delayAudioForCinematics = 0.5f;
  bool isCameraView = false;
  bool isPress = false;
  int32_t countObjPress = 0;
  ButtonCalBack callbackPress, callbackNotPress;
  Condition conditionNotPress;
  CheckCondition checkConditionNotPress;
  /// Not used by the behaviour.
  std::string audioName;
  bool isPressToOpenDoor = true;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  bool IsPress() const { return isPress; }
  void SetIsPress(bool v) { isPress = v; }
  int32_t CountObjPress() const { return countObjPress; }
  void SetCountObjPress(int32_t v) { countObjPress = v; }
  void InitButton() {}
  void OnPress();
  void OnNotPress();

 private:
  engine::Sequence DelayedSound();
  engine::Sequence Cinematic();
  void SetAnimators(int value);
};

/// What the three group drivers share: the group, its subscriptions and "pressed".
class ItemButtonGroup : public engine::Component {
 public:
  std::vector<engine::Ref<ItemButtonBase>> buttonBases;
  void OnEnable() override;
  void OnDisable() override;
  /// Any button of the group counts as pressed (an empty group never does).
  bool GroupPressed() const;
  /// Nothing stands on any button of the group.
  bool GroupReleaseCheck() const;

 protected:
  void GroupPress();
  void GroupRelease();
};

/// Moves (or spins) `objMove` while any button of the group is pressed.
class ItemButtonPressMove : public ItemButtonGroup {
 public:
  TR_COMPONENT(ItemButtonPressMove)
  bool isRotate = false;
  float speed = 2;
  engine::Ref<engine::Object> objMove, startPos, endPos;
  /// Not used by the behaviour.
  engine::Ref<engine::Object> pos1, pos2;
  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;
};

/// Turns two parts while any button of the group is pressed.
class ItemButtonPressRotate : public ItemButtonGroup {
 public:
  TR_COMPONENT(ItemButtonPressRotate)
  engine::Ref<engine::Object> target1, target2;
  engine::Vec3 start{}, end{};
  float time = 1;
  /// Not used by the behaviour.
  float speed = 50;
  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;

 private:
  engine::TweenHandle t1_, t2_;
};

/// Switches a laser off (and moves `objMove`) while any button of the group is pressed.
class ItemButtonLazer : public ItemButtonGroup {
 public:
  TR_COMPONENT(ItemButtonLazer)
  bool isRotate = false;
  float speed = 2;
  engine::Ref<engine::Object> objMove, startPos, endPos;
  engine::Ref<engine::Object> pos1, pos2;
  /// Holds the laser in its children.
  engine::Ref<engine::Object> lazer;
  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;
};
