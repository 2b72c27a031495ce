// Fire and lava. A fire pit rests for `timeDown` (its glow building) and burns for
// `timeUp` (its harmful collider on), for the life of the level; a moving flame swings
// between two marks. A lava platform boils (state 0, harmful to whoever is in it and to a
// jump off it) and cools (state 1, safe) in a cycle that starts boiling.
#pragma once
#include "gameplay/character/ISurface.h"
#include "mechanics/Inside.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

class FirePit : public engine::Component {
 public:
  TR_COMPONENT(FirePit)
  engine::Ref<engine::ParticleSystem> fireFx;
  /// Seconds before the first rise; of burning; of rest.
  float timeWait = 0, timeUp = 2, timeDown = 2;
  /// The harmful collider (its damage component comes from the level data).
  engine::Ref<engine::Collider2D> collider;
  /// Glow of the pit.
  engine::Ref<engine::SpriteRenderer> magmaPit;
  engine::Ref<engine::Object> warning;
  bool isShowWaning = false;
  /// The roar.
  engine::Ref<engine::AudioSource> audioSource;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  /// True while the fire burns.
  bool burning() const { return burning_; }

 private:
  engine::Sequence Cycle();
  bool burning_ = false;
};

class FireMoveController : public engine::Component {
 public:
  TR_COMPONENT(FireMoveController)
  float timeMove = 1, timeDelayMove = 0, timeStartDelayMove = 0;
  engine::Ref<engine::Object> posMove1, posMove2;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence Swing();
};

class LavarPlatform : public engine::Component, public ISurface {
 public:
  TR_COMPONENT(LavarPlatform)
  /// Length of the cooling and boiling fades; the extra rest after each.
  static constexpr float kFade = 2.f;
  static constexpr float kRest = 1.5f;
  static constexpr float kCoolAlpha = 0.2f;

  float damageToGive = 1;
  /// Sprite of the glowing lava (faded to show it cooling).
  engine::Ref<engine::SpriteRenderer> lavar;
  float delay = 0;
  float timeToCool = 2, timeToBoil = 2;
  engine::Ref<engine::Object> warning;
  bool isShowWaning = false;
  engine::Ref<engine::AudioSource> audioSource;
  /// 0 boiling and harmful, 1 cool and safe.
  int state = 0;
  int State() const { return state; }
  void SetState(int s) { state = s; }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  /// A jump off boiling lava hurts by 1.
  int JumpHurts() const override { return state == 0 ? 1 : 0; }

 private:
  engine::Sequence Cycle();
  void Fade(float alpha);
  mechanics::Inside inside_;
};
