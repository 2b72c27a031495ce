// Water. `Water` spares the character of its colour (`type` Red 0 or Blue 1) and harms
// every other one `TimeToWait` after each physics step it spends inside; the default
// type (Other, 2) harms both. Splashes sound at most once per 2 s (a box always sounds).
// `DiePlayerOnWater` harms a character at once on touch. `WaterBoatMove` is a boat whose
// hum follows its speed while it floats in a "Water_Trigger" volume.
#pragma once
#include "foundation/EventDispatcher.h"
#include "gameplay/character/TypePlayer.h"
#include "mechanics/Inside.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"

class Water : public engine::Component {
 public:
  TR_COMPONENT(Water)
  /// Seconds after a splash before the next one may sound.
  static constexpr float kSplashRearm = 2.f;

  /// The colour that may swim (a TypePlayer value).
  int type = static_cast<int>(TypePlayer::Other);
  int damageToGive = 5;
  /// Seconds before the harm.
  float TimeToWait = 0.5f;
  /// Level sounds allowed (follows SetSound).
  bool isCanPlayAudio = true;
  /// A splash may sound now.
  bool canSound = true;
  /// Visible and looping sounds allowed (follows visibility and ActiveAudio).
  bool check = false;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnBecameVisible() override { check = true; }
  void OnBecameInvisible() override { check = false; }

  /// True when the water harms a character of type `t`.
  bool Harms(TypePlayer t) const { return static_cast<int>(t) != type; }

 private:
  engine::Sequence HarmLater(engine::Ref<engine::Object> who);
  engine::Sequence Rearm();
  void OnActiveAudio(const GameTool::EventParam& p);
  void OnSetSound(const GameTool::EventParam& p);
  mechanics::Inside inside_;
  engine::SequenceHandle rearm_{};
};

class DiePlayerOnWater : public engine::Component {
 public:
  TR_COMPONENT(DiePlayerOnWater)
  int damageToGive = 1;
  // Kept for the level data; no behaviour.
  std::string knockBackSfx;
  float knockBackSfxVolume = 1.f;
  void Visit(engine::FieldVisitor& v) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

class WaterBoatMove : public engine::Component {
 public:
  TR_COMPONENT(WaterBoatMove)
  engine::Ref<engine::AudioSource> audioSource;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  int inWater_ = 0;
};
