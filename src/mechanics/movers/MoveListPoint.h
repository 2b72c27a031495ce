// A saw or platform that runs round a closed path of stops, turning as it goes. It can be
// held by a grouped button (it stops while someone stands on it) and driven by a lever
// (it runs while the lever leans to the side opposite its starting side).
#pragma once
#include <cstdint>
#include <vector>

#include "mechanics/MechanicsCommon.h"

class ItemButtonBase;
class ItemToggleBase;

class MoveListPoint : public engine::Component {
 public:
  TR_COMPONENT(MoveListPoint)
  /// Degrees per second.
  float speedRotate = 180;
  /// +1 or -1.
  int32_t directionRotate = 1;
  /// Units per second.
  float speedMove = 3;
  float timeStartDelayMove = 0;
  std::vector<engine::Ref<engine::Object>> listPosMove;
  engine::Ref<engine::Object> sawTransform;
  bool canControl = false;
  engine::Ref<ItemButtonBase> button;
  engine::Ref<ItemToggleBase> toggle;
  /// Index of the stop it heads for.
  int32_t indexTransformMove = 0;
  bool isMove = false;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetUpStart();
  void Move();
  void Rotate();
  /// Advances to the next stop, wrapping to 0.
  void CheckIndexMove();

 private:
  engine::Sequence DelayMove();
  void LeverStep();
  ItemToggleBase* subscribed_ = nullptr;
  bool subscribedLeft_ = false;
};
