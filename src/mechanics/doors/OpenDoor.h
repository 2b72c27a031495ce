// The exit door. It shows which character has arrived with its key; when both are in,
// it plays the victory show, closes the iris on its joined mark and completes the level.
//
// state: 0 nobody counted, 1 Red, 2 Blue, 3 both (final).
#pragma once
#include <cstdint>

#include "foundation/SceneSingleton.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

class OpenDoor : public AFramework::SceneSingleton<OpenDoor> {
 public:
  TR_COMPONENT(OpenDoor)
  /// Seconds of every mark fade.
  static constexpr float kFade = 0.5f;

  /// Red's and Blue's arrival marks (start transparent).
  engine::Ref<engine::SpriteRenderer> redHeart, blueHeart;
  /// The joined mark; its position is the centre of the closing iris.
  engine::Ref<engine::SpriteRenderer> fullHeart;
  /// Effect switched on at victory.
  engine::Ref<engine::Object> effHeart;
  /// Door light that flickers when both are in.
  engine::Ref<engine::SpriteRenderer> dimLight;
  /// Collider object switched on during the victory show.
  engine::Ref<engine::Object> boxCollider;
  /// Not used by the door's behaviour.
  engine::Ref<engine::Object> center1;
  engine::Ref<engine::ParticleSystem> fireWork1, fireWork2;
  /// Not used by the door's behaviour.
  engine::Ref<engine::ParticleSystem> fire1, fire2;
  /// Camera zoom zone and camera influence zone, switched on when both are in.
  engine::Ref<engine::Object> zoomZone, influenceZone;
  bool isVictory = false;
  int32_t state = 0;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  /// 1 HasRed, 2 HasBlue, 3 HasAll, anything else HasNone.
  void SetState(int index);
  void HasNone();
  void HasRed();
  void HasBlue();
  void HasAll();
  void CheckVictory();
  void GotoDoorCenter();
  engine::Sequence ShowComplete();
  void ShowCompletePanel();

 private:
  static void Fade(const engine::Ref<engine::SpriteRenderer>& s, float alpha, float duration, float delay = 0);
};

/// Marks the door object of a level.
class Door : public AFramework::SceneSingleton<Door> {
 public:
  TR_COMPONENT(Door)
};
