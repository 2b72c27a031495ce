// Hammers. `TopHammer` is the striking head: it harms a character that touches it only
// while a rock is in its zone (`deathZone`, cleared when the hammer's lower part leaves)
// and the character is in the zone too (`onZone`). `EventPointForHammer` drives the
// hammer: out towards endPos while a character stands on the event point, back to
// startPos at a third of the speed once it has been gone for 1 s.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"

class TopHammer : public engine::Component {
 public:
  TR_COMPONENT(TopHammer)
  int damageToGive = 5;
  bool deathZone = false;
  bool onZone = false;

  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

class EventPointForHammer : public engine::Component {
 public:
  TR_COMPONENT(EventPointForHammer)
  /// Seconds the hammer keeps going out after the character has left.
  static constexpr float kReturnDelay = 1.f;
  /// The way back is this many times slower.
  static constexpr float kReturnSlowdown = 3.f;

  engine::Ref<engine::Object> hammer, startPos, endPos;
  /// Units per second going out.
  float moveSpeed = 5.f;
  bool moveOn = false;

  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  engine::Sequence ClearLater();
};
