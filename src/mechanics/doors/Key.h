// A character's key (a heart outside rescue levels). Only its own character can take it;
// it then flies to the key display and sets its colour's flag in the level controller.
#pragma once
#include "gameplay/character/TypePlayer.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

class Key : public engine::Component {
 public:
  TR_COMPONENT(Key)
  /// Flight speed to the key display, units per second.
  static constexpr float kFlightSpeed = 50.f;

  /// Which character may take it (Red or Blue).
  TypePlayer typeKey = TypePlayer::Red;
  /// The key's picture; hidden when the key reaches the key display.
  engine::Ref<engine::SpriteRenderer> spriteHeart;
  /// The pickup zone; disabled at pickup so the key is taken once.
  engine::Ref<engine::Collider2D> boxTrigger;
  /// True while the key flies to the key display.
  bool colect = false;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  /// Where the key display is, in the world (a UI display is mapped through the camera).
  static engine::Vec2 KeyDisplayPosition();

 private:
  void Take();
  void Arrive();
};
