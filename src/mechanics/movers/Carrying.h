// Carrying and pinning: a platform that carries the characters and boxes resting on it,
// a body the characters pass through, an object held in place, and a reset point.
#pragma once
#include "mechanics/MechanicsCommon.h"
#include "platform/physics/Collision2D.h"

/// A character or a box whose contact with this object begins becomes its child and
/// rides along (the physics moves children with their moving parent); when the contact
/// ends it is released to the top level.
class SetParent : public engine::Component {
 public:
  TR_COMPONENT(SetParent)
  bool isCanCheckCollision = true;
  void Visit(engine::FieldVisitor& v) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionExit2D(const engine::Collision2D& c) override;
  /// The object that rides: the other body's object.
  static engine::Object* RiderOf(const engine::Collision2D& c);
};

/// The characters pass through this object's collider; boxes and the rest do not.
class DisableCollision : public engine::Component {
 public:
  TR_COMPONENT(DisableCollision)
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Object> red_, blue_;
};

/// Puts the object back where it was created, every frame.
class GetTransform : public engine::Component {
 public:
  TR_COMPONENT(GetTransform)
  void Awake() override { pos_ = transform().position(); }
  void Update() override { transform().SetPosition(pos_); }

 private:
  engine::Vec3 pos_{};
};

/// Remembers where `Object1` starts; ResetPosition (a level-data call) puts it back.
class ResetObjectsPositionL2 : public engine::Component, public mech::LevelEventTarget {
 public:
  TR_COMPONENT(ResetObjectsPositionL2)
  engine::Ref<engine::Object> Object1;
  void Visit(engine::FieldVisitor& v) override { v.Field("Object1", Object1); }
  void Start() override;
  void ResetPosition();
  bool CallLevelMethod(const std::string& method) override;

 private:
  engine::Vec2 start_{};
};
