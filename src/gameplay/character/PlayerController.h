// The character controller: a ball rolled by forces. One per character (Red or Blue).
//
// Only the character the level controller has selected reads input and moves (or any
// character while it is victory-jumping); the other rests under physics. Per frame: the
// ground probe, the landing puff and the input. Per physics step: rolling forces,
// braking, jumping, knock-back and the vertical speed limit.
#pragma once
#include <functional>
#include <string>

#include "gameplay/GameplaySession.h"
#include "gameplay/character/TypePlayer.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

class PlayerAnimationController;

class PlayerController : public engine::Component {
 public:
  TR_COMPONENT(PlayerController)

  // ---- level data
  TypePlayer typePlayer = TypePlayer::Red;
  /// Rolling force per physics step.
  float moveSpeed = 24.f;
  /// Multiplier of the rolling force (0.8 on slow ground).
  float moveScale = 1.f;
  /// Vertical speed given by a jump.
  float JumpHeight = 23.f;
  /// Limit of the vertical speed, up and down.
  float maxjump = 25.f;
  /// Multiplier of the jump speed and the speed limit (0.5 on slow ground).
  float jumpScale = 1.f;
  bool isGrounded = false;
  /// The ground probe, kept 0.8 below the character's centre.
  engine::Ref<engine::Object> GroundCheck;
  float groundCheckRadius = 0.3f;
  /// Layers that count as ground (12, 21 and 31 in the levels).
  engine::LayerMask whatIsGround = engine::LayerMask((1u << 12) | (1u << 21) | (1u << 31));
  /// Body constraints read on creation, restored by UnfreezeConstraints.
  int originalRigidboyContraints = 0;
  /// Cleared by the exit door and the rescue cage at victory (not read here).
  bool controllerActive = true;
  /// Knock-back time budget set by hazards.
  float knockbackLength = 0.2f;
  /// Remaining knock-back; while above 0 the vertical speed is forced to `knockback`.
  float knockbackCounter = 0;
  bool knockFromRight = false, knockFromUp = false;
  /// Vertical speed during knock-back.
  float knockback = 8.f;
  /// A Dead() revive is being started.
  bool isDead = false;
  /// The character is dead; hurts are ignored until its revive completes.
  bool isCheckDead = false;
  /// Coin-magnet aura and its display (hidden on creation).
  engine::Ref<engine::Object> magnet, magnetUI;
  /// Own body and collider (looked up on creation; null once removed).
  engine::Ref<engine::Rigidbody2D> rigidBody;
  engine::Ref<engine::CircleCollider2D> myCollider;
  /// Dust puff of jumps and landings.
  engine::Ref<engine::ParticleSystem> eff;
  /// 1 while airborne since the last landing puff.
  int jumpValue = 0;
  /// This frame's input.
  bool leftMove = false, rightMove = false, jump = false;
  /// The jump key or button went down since the last fixed step: a tap released before that
  /// step (even within one frame) still jumps once.
  bool jumpTapped = false;
  /// Victory jumping (jumps without input).
  bool isVictory = false;
  /// The "controlled" arrow shown 2 units above the character (may be missing).
  engine::Ref<engine::Object> arrowObj;
  engine::Ref<PlayerAnimationController> animationControl;
  /// Inertia state: 0 rolling, 1 braking, 2 slow ground.
  int state = 0;
  /// Control was just taken away; the next ground contact brakes.
  bool notControllEffectAwait = false;
  /// "slow" on ground tagged "RestrickGround", else empty.
  std::string effect;
  /// Left the ground by a jump or by leaving a ground layer.
  bool inAir = false;
  /// Input moves characters (shared by both; kept in the engine's session).
  static bool& canMovePlayer() { return GameplaySession::Current().canMovePlayer; }

  // Scale tuning values and counters the behaviour does not use.
  float targetScale = 1.f, scaleSpeed = 5.f, maxScale = 1.f, minScale = 1.f;
  int randomValue = 0, randomValueCount = 2, count = 0;

  /// The push-allowed flags of the pushable box and the rotating root: true while a
  /// character's contact with a "Box" lasts (kept in the engine's session).
  static bool& boxPushAllowed() { return GameplaySession::Current().boxPushAllowed; }
  /// Where the probe sits below the centre and the puff below it.
  static constexpr float kGroundCheckOffset = 0.8f;
  static constexpr float kEffOffset = 1.2f;
  static constexpr float kArrowOffset = 2.f;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionExit2D(const engine::Collision2D& c) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  /// This character gains / loses control.
  void OnControl();
  void OnNotControl();
  /// Inertia state; only with the remote flag alwayDisabledInertia on.
  void SetState(int index);
  void Move();
  void Jump();
  void Check();
  void PinGroundCheck();
  void StartEff();
  /// Dead pose: frozen, hidden, control blocked for both characters.
  void SetActiveDead();
  /// Starts the revive (failure haptic, 0.3 s later back on the checkpoint).
  void Dead();
  /// Starts the revive without the guard and the haptic.
  void SetRevive();
  /// Victory jumping for 1 s.
  void PlayVictoryAnim();
  /// Freezes the character in the exit door.
  void OpenDoor();
  void ActiveMagnet();
  /// Plays `animName` once and returns to idle after `timeDelay` seconds.
  void SwitchAnimation(const std::string& animName, float timeDelay);
  void SetAnimFunny(int param, bool isCheckpoint);
  void SetIdle();
  void SetActiveArrow(bool value);
  void UnfreezeConstraints();

  /// True when this character is the one under control.
  bool IsSelected() const;
  /// Drag, angular drag of the body (no-op without a body).
  void SetDrags(float drag, float angularDrag);

 private:
  engine::Sequence BrakeRelease();
  engine::Sequence ReviveSequence();
  engine::Sequence VictorySequence();
  engine::Sequence BackToIdle(float delay);
  bool MovesThisFrame() const;
  engine::SequenceHandle brakeSeq_{}, idleSeq_{};
};
