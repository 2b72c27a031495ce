// Machines that run on their own from the first frame: the crusher, the twin pistons,
// rising spikes, the roller, the conveyor link, spinners, the swinging plank, the flipping
// walker, the tipping plank and the trap jaws.
#pragma once
#include <cstdint>

#include "mechanics/MechanicsCommon.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

/// The crusher: down fast (in-expo), a thump, back up slowly, for ever.
class MovePlatform1 : public engine::Component {
 public:
  TR_COMPONENT(MovePlatform1)
  engine::Ref<engine::Object> platform, StartPoint, EndPoint;
  float timeMove = 3;
  float downWaitingDelay = 0, topWaitingDelay = 0, delayStart = 0;
  engine::Ref<engine::ParticleSystem> efect;
  bool isCanPlayAudio = true;
  bool isVisible = false;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnBecameVisible() override { isVisible = true; }
  void OnBecameInvisible() override { isVisible = false; }

 private:
  engine::Sequence Cycle();
  bool listening_ = false;
};

/// Two pistons moving in opposite directions: out over timeMove + 0.5 s, in over timeMove.
class MoveCoc : public engine::Component {
 public:
  TR_COMPONENT(MoveCoc)
  /// Seconds the out-phase lasts longer than the in-phase, and the pause between phases.
  static constexpr float kOutExtra = 0.5f;
  static constexpr float kPause = 0.2f;
  engine::Ref<engine::Object> left, right;
  float distance = 1;
  float timeMove = 2;
  int32_t countMove = 2;
  /// The phase running: true out (left down, right up), false in.
  bool outPhase = true;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  void Phase(bool out);
  void PhaseDone();
};

/// Rising spikes or a block: to point1, wait, to point2, wait, for ever.
class MoveForSecon : public engine::Component {
 public:
  TR_COMPONENT(MoveForSecon)
  engine::Ref<engine::Object> target, point1, point2;
  int32_t timeMove = 1;
  float timeDelay = 1;
  bool isHaveSpike = false;
  /// The object is on screen.
  bool isPlayAudio = false;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnBecameVisible() override { isPlayAudio = true; }
  void OnBecameInvisible() override { isPlayAudio = false; }

 private:
  engine::Sequence Cycle();
};

/// A roller running between two coordinates and spinning the way it rolls.
class MoveRotate : public engine::Component {
 public:
  TR_COMPONENT(MoveRotate)
  engine::Ref<engine::Object> ItemGraphics, point1, point2;
  int32_t speedMove = 2, speedRotate = 180;
  bool moveY = false;
  float move = 0, rotate = 0;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
};

/// A character walking in wakes a resting roller.
class CheckMove : public engine::Component {
 public:
  TR_COMPONENT(CheckMove)
  engine::Ref<MoveRotate> moveRotate;
  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

/// A conveyor link: slides left, jumps back to `startPos` at the "End" marker, and stops
/// carrying while it touches a "Pilar".
class ChainMove : public engine::Component {
 public:
  TR_COMPONENT(ChainMove)
  float moveSpeed = 2;
  engine::Ref<engine::Object> startPos;
  /// Not used by the behaviour.
  engine::Ref<engine::Object> endPos;

  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionExit2D(const engine::Collision2D& c) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  void SetCarrying(bool on);
};

/// Spins its graphics at a constant rate.
class Rotate_Object : public engine::Component {
 public:
  TR_COMPONENT(Rotate_Object)
  engine::Ref<engine::Object> ItemGraphics;
  /// Degrees per second.
  int32_t RotateSpeed = 90;
  bool hasSound = false;
  engine::Ref<engine::AudioSource> myAudioSource;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
};

/// The swinging plank: to `angle` and back, for ever.
class IteamLac : public engine::Component {
 public:
  TR_COMPONENT(IteamLac)
  float angle = 20;
  float durationTime = 1;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

/// Graphics that turn one way walking right and the other way (mirrored) walking left.
class FlipLeftRight : public engine::Component {
 public:
  TR_COMPONENT(FlipLeftRight)
  engine::Ref<engine::Object> ItemGraphics, StartPoint, EndPoint;
  /// Degrees per frame.
  float RotateSpeed = 2;
  bool FaceRight = true;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  engine::Vec2 scale_{1, 1};
};

/// The tipping plank: 1.5 s after a character steps on, it tips to -90 degrees, waits
/// 1 s and comes back.
class GoXoay : public engine::Component {
 public:
  TR_COMPONENT(GoXoay)
  static constexpr float kBeforeTip = 1.5f, kTurn = 1.f, kHold = 1.f;
  /// The plank is tipping.
  bool checkHasTrigger = false;
  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  void Tip();
  engine::Sequence TipSequence();
};

/// Trap jaws that close while a character is inside.
class RotateByAngle : public engine::Component {
 public:
  TR_COMPONENT(RotateByAngle)
  engine::Ref<engine::Object> trap1, trap2;
  float angle = 45, durationTime = 0.3f, delayTime = 0;
  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;

 private:
  void Close();
};
