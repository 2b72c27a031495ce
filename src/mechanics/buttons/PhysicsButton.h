// The impact button: a hard enough hit by a body with one of `effectedTags` pushes it and
// runs its curve mover forward; once the mover has rested for more than 0.5 s and nothing
// of those tags still touches it, it releases and the mover runs back.
#pragma once
#include <string>
#include <vector>

#include "mechanics/MechanicsCommon.h"
#include "mechanics/movers/MovingObject.h"
#include "platform/physics/Collider2D.h"

class PhysicsButton : public engine::Component {
 public:
  TR_COMPONENT(PhysicsButton)
  /// Entries of the contact buffer.
  static constexpr size_t kContacts = 100;
  /// Seconds the mover must have rested before a release.
  static constexpr float kRest = 0.5f;

  std::vector<std::string> effectedTags{"Player", "Drawn"};
  engine::Ref<MovingObject> buttonMovement;
  float minImpactForce = 5;
  mech::LevelEvent onPush, onRelease;
  bool pushed = false;
  engine::Ref<engine::Collider2D> collider;
  std::vector<engine::Collider2D*> contacts;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionExit2D(const engine::Collision2D& c) override;

  /// The mover is at rest and has been for more than 0.5 s.
  bool ReadyToMove() const;
  void Init() { pushed = false; }
  void CheckForRelease();
  /// A release check is running.
  bool releaseCheckRunning() const { return static_cast<bool>(releaseCheckIe_); }

 private:
  bool Affects(const engine::Object* o) const;
  engine::Sequence ReleaseCheck();
  engine::SequenceHandle releaseCheckIe_{};
};
