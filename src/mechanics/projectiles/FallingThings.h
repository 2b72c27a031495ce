// Smaller thrown and dropped hazards: the flying-stone spawner and its stone, the wooden
// spike rows that rise when a character comes, the spikes thrown up at the start, the
// block that drops when touched, and the heavy rolling rock.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

/// Every `time` seconds from the first frame, a new `stoneFly` at `spawn`, for ever.
class SpawnStone : public engine::Component {
 public:
  TR_COMPONENT(SpawnStone)
  /// The stone's prefab.
  std::string stoneFly;
  engine::Ref<engine::Object> spawn;
  int time = 3;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  engine::Sequence Loop();
};

/// A flying stone: destroys itself when it touches a "Dangers" object.
class StoneFly : public engine::Component {
 public:
  TR_COMPONENT(StoneFly)
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

/// A row of wooden spikes: each entry of a character raises them one after the other.
class WoodSpikes : public engine::Component {
 public:
  TR_COMPONENT(WoodSpikes)
  std::vector<engine::Ref<engine::Object>> wood;
  /// Wait before each spike and the length of its rise.
  float time = 0.2f;
  /// Range of the heights (local y scale) a spike rises to.
  float min = 0.5f, max = 1.f;
  /// True while a rise sequence runs.
  bool triger = false;
  float speed = 0;  // kept for the level data
  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Sequence Rise();
};

/// On the first frame every child body is stopped and thrown along its own up.
class BackSpikes : public engine::Component {
 public:
  TR_COMPONENT(BackSpikes)
  float force = 250.f;
  // Kept for the level data; no behaviour.
  engine::Ref<engine::Rigidbody2D> rigidB;
  engine::Ref<engine::Object> crossThrow;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

/// A block that drops (its body turns dynamic) when a character touches it.
class Tess : public engine::Component {
 public:
  TR_COMPONENT(Tess)
  engine::Ref<engine::Rigidbody2D> body;
  float time = 0;  // kept for the level data
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

/// The heavy rock: speed limited, rolling sound by its speed, and heavier while it rests
/// grounded on a character below it (so it crushes instead of riding).
class RockMove : public engine::Component {
 public:
  TR_COMPONENT(RockMove)
  /// Own mass read on creation, the mass while on a character, and how far below the
  /// rock's centre a character must be.
  float mass = 1.f;
  float newMas = 10.f;
  float heigh = 0.5f;
  float vectrocityMax = 10.f;
  bool isGroud = false;
  engine::Ref<engine::AudioSource> audioSource;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionExit2D(const engine::Collision2D& c) override;
};
