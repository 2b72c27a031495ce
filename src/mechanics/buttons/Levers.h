// Levers: the two-sided toggle lever (a hinged body pushed over to one side), its driver
// that slides objects between two marks, and the lever group that steps platforms along
// their stops on every flip.
#pragma once
#include <cstdint>
#include <vector>

#include "mechanics/MechanicsCommon.h"
#include "platform/camera/CameraCinematics.h"
#include "platform/physics/Rigidbody2D.h"

/// Lever side callbacks.
using ToggleCalBack = mech::CallbackList<>;

class ItemToggleBase : public engine::Component {
 public:
  TR_COMPONENT(ItemToggleBase)
  /// Starting lean in degrees either way.
  static constexpr float kStartAngle = 45.f;
  engine::Ref<engine::Rigidbody2D> rigid;
  /// The lever leans right (clockwise, rotation 0 or below).
  bool isRight = false;
  /// Not used by the behaviour.
  engine::Ref<engine::CameraCinematics> cinematic;
  /// Run every physics step for the side the lever is on.
  ToggleCalBack callbackRight, callbackLeft;
  /// Run once when the lever changes side.
  ToggleCalBack onRight, onLeft;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
  /// The lever's rotation in (-180, 180] degrees.
  float Angle() const;
};

/// Slides objects towards the mark of the lever's side at `baseSpeed`.
class ItemToogleMove : public engine::Component {
 public:
  TR_COMPONENT(ItemToogleMove)
  engine::Ref<ItemToggleBase> toggleBase;
  std::vector<engine::Ref<engine::Object>> moveObjs, pos1s, pos2s;
  float baseSpeed = 2, speed = 0;
  std::vector<engine::Vec2> vecterPos1Pos2, vecterPos1Pos2Normal;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  void MovePos1();
  void MovePos2();

 private:
  void MoveAll(bool towardsPos2);
  ItemToggleBase* subscribed_ = nullptr;
};

/// A platform that travels stop by stop.
class PlatformMoveBase : public engine::Component {
 public:
  TR_COMPONENT(PlatformMoveBase)
  std::vector<engine::Ref<engine::Object>> listPosMove;
  engine::Ref<engine::Object> platform;
  int32_t curentPos = 0;
  bool isMove = false;
  float speedMove = 2;
  /// Not used by the behaviour.
  float speed = 0;

  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;
  /// One step of travel towards the stop `curentPos`.
  void Move();
  /// Next stop (wrapping to 0), and start travelling.
  void CheckIndexMove();
  /// Puts the platform on its first stop.
  void PlaceAtFirstStop();
};

/// A set of levers: every flip of the group, either way, moves every platform one stop on.
class PlatformWithLever : public engine::Component {
 public:
  TR_COMPONENT(PlatformWithLever)
  static constexpr float kCinematicDelay = 0.1f;
  std::vector<engine::Ref<engine::Object>> listLever;
  std::vector<engine::Ref<PlatformMoveBase>> listPlatform;
  bool isDirection = false, oldDiretion = false;
  engine::Ref<engine::CameraCinematics> cinematic;
  bool isFirstMove = false;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Sequence Cinematic();
};
