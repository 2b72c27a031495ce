// The objects that give level things their sound and shake: a saw's hum that plays only on
// screen, rolling and swinging noises that follow speed, a source that obeys the sound
// setting, a fade by distance from the characters, landing clanks and thuds, a hurt sound
// and a shake when a box lands.
#pragma once
#include <string>

#include "mechanics/MechanicsCommon.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraShake.h"
#include "platform/physics/Rigidbody2D.h"

class AudioSaw : public engine::Component {
 public:
  TR_COMPONENT(AudioSaw)
  engine::Ref<engine::AudioSource> audioS;
  bool checkStop = true;
  bool checkWhenVisible = false;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void StopAudio(bool active);

 private:
  void Stop();
  void Play();
};

class PlayAudioVisible : public engine::Component {
 public:
  TR_COMPONENT(PlayAudioVisible)
  bool isCollision = false, useY = false, useAngularVer = false;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Rigidbody2D> rigidBody;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

class PanAudio : public engine::Component {
 public:
  TR_COMPONENT(PanAudio)
  engine::Ref<engine::AudioSource> audioSource;
  bool setSoundValue = false;
  float volumeValue = 1;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetAudio(bool enable);
};

class SoundFadeDistance : public engine::Component {
 public:
  TR_COMPONENT(SoundFadeDistance)
  engine::Ref<engine::AudioSource> audios;
  float playerRange = 20;
  engine::LayerMask playerLayer = engine::LayerMask(1u << 8);
  float smoothSpeed = 2, maxVolume = 0.3f, minVolume = 0;
  /// Not used by the behaviour.
  float fadeLeft = 1, fadeRight = -1;
  bool playerInRange = false;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  /// Clamped cubic blend from `from` to `to` by t.
  static float SmoothStep(float from, float to, float t);
};

class MetalTouchGround : public engine::Component {
 public:
  TR_COMPONENT(MetalTouchGround)
  bool notGround = false, isVisible = false, playOnce = false;
  void Visit(engine::FieldVisitor& v) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnBecameVisible() override { isVisible = true; }
  void OnBecameInvisible() override { isVisible = false; }
};

class StoneFallAudio : public engine::Component {
 public:
  TR_COMPONENT(StoneFallAudio)
  engine::Ref<engine::CameraShake> shakePro;
  void Visit(engine::FieldVisitor& v) override { v.Field("shakePro", shakePro); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

class DamageSounds : public engine::Component {
 public:
  TR_COMPONENT(DamageSounds)
  std::string damageSfx = "dameSfx";
  float damageSfxVolume = 1;
  void Visit(engine::FieldVisitor& v) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

class Shake52 : public engine::Component {
 public:
  TR_COMPONENT(Shake52)
  /// The object is on screen.
  bool shaking = false;
  void Visit(engine::FieldVisitor& v) override { v.Field("shaking", shaking); }
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnBecameVisible() override { shaking = true; }
  void OnBecameInvisible() override { shaking = false; }
};
