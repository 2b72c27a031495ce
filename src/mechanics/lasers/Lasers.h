// Lasers of the laser kit (platform/laser/LaserBeam.h) as the levels use them: the harm
// of a hit (`LaserDetect`), a laser on a timer (`AutoLaser`), a sweeping one
// (`LaseTweenning`), its hum (`SoundLaser`) and two followers (`LaserFollow`,
// `parentess`).
#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/laser/LaserBeam.h"

class LaserDetect : public engine::Component {
 public:
  TR_COMPONENT(LaserDetect)
  /// Build indices of the scenes whose lasers start switched off.
  static constexpr int kStartOffScenes[] = {62, 121};

  int damageToGive = 3;
  /// The kit's laser this component watches.
  engine::Ref<engine::LaserBeam> allLasersInScene;
  /// True makes the laser harmless.
  bool canAttack = false;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;
  /// What a hit does (the kit's notice).
  void OnHit(const engine::RaycastHit2D& hit);

 private:
  int listener_ = 0;
  engine::Ref<engine::LaserBeam> subscribed_;
};


class AutoLaser : public engine::Component {
 public:
  TR_COMPONENT(AutoLaser)
  /// The object holding the kit's laser.
  engine::Ref<engine::Object> Laser;
  /// Seconds on, then off.
  float time1 = 2, time2 = 2;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  engine::Sequence Cycle();
};

class LaseTweenning : public engine::Component {
 public:
  TR_COMPONENT(LaseTweenning)
  engine::Ref<engine::Object> target;
  /// Euler angles (degrees); only z turns a 2-D laser.
  engine::Vec3 start, end;
  /// Seconds each way.
  float time = 2;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

class SoundLaser : public engine::Component {
 public:
  TR_COMPONENT(SoundLaser)
  engine::Ref<engine::AudioSource> audioSource;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

class LaserFollow : public engine::Component {
 public:
  TR_COMPONENT(LaserFollow)
  engine::Ref<engine::Object> targetPos;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
};

/// Becomes a child of the scene object "rayEndPoint" and sits on it.
class parentess : public engine::Component {
 public:
  TR_COMPONENT(parentess)
  static constexpr const char* kEndPointName = "rayEndPoint";
  void Start() override;
};
