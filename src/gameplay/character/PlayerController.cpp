/*
 * Rolls and jumps a ball by forces, and takes it through death, revive and victory. Update stores
 * the ground probe and the input in fields; FixedUpdate uses them in Move and Jump, then applies
 * knock-back and the speed limit. Collisions set `effect` and `inAir`, and SetState turns `effect`
 * and an index into drags and the multipliers for rolling and jumping. Timed changes run as
 * sequences; the brake and idle ones keep a handle, so a new one replaces the old.
 */
#include "gameplay/character/PlayerController.h"

#include <cmath>

#include "gameplay/character/CharacterState.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/character/ISurface.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerAnimationController.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "services/FirebaseRemote.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
// True switches the state-dependent drags on, although the flag's name reads the other way; while
// it is false, SetState does nothing.
bool InertiaOn() { return FirebaseRemote::Instance()->gameRemote.alwayDisabledInertia; }
bool IsGroundLayer(int layer) { return layer == 12 || layer == 21 || layer == 31; }
}  // namespace

void PlayerController::Visit(FieldVisitor& v) {
  v.Enum("typePlayer", typePlayer);
  v.Field("moveSpeed", moveSpeed);
  v.Field("moveScale", moveScale);
  v.Field("JumpHeight", JumpHeight);
  v.Field("maxjump", maxjump);
  v.Field("jumpScale", jumpScale);
  v.Field("GroundCheck", GroundCheck);
  v.Field("groundCheckRadius", groundCheckRadius);
  // The mask goes through an int so that a visitor can read or change it. Layer 31 makes that int
  // negative, and the cast back gives the same bits.
  int mask = static_cast<int>(whatIsGround.value);
  v.Field("whatIsGround", mask);
  whatIsGround = LayerMask(static_cast<uint32_t>(mask));
  v.Field("controllerActive", controllerActive);
  v.Field("knockbackLength", knockbackLength);
  v.Field("knockback", knockback);
  v.Field("magnet", magnet);
  v.Field("magnetUI", magnetUI);
  v.Field("eff", eff);
  v.Field("arrowObj", arrowObj);
  v.Field("animationControl", animationControl);
  v.Field("targetScale", targetScale);
  v.Field("scaleSpeed", scaleSpeed);
  v.Field("maxScale", maxScale);
  v.Field("minScale", minScale);
}

void PlayerController::Awake() {
  rigidBody.Reset(GetComponent<Rigidbody2D>());
  myCollider.Reset(GetComponent<CircleCollider2D>());
  // Read before OpenDoor can freeze the rotation, so UnfreezeConstraints has the body's first
  // value.
  if (rigidBody) originalRigidboyContraints = rigidBody->constraints();
  if (magnet) magnet->SetActive(false);
  if (magnetUI) magnetUI->SetActive(false);
  if (!animationControl) animationControl.Reset(GetComponentInChildren<PlayerAnimationController>(true));
}

void PlayerController::OnEnable() {
  // With the flag off SetState would return at once, so the normal rolling values are set
  // directly.
  if (InertiaOn()) {
    SetState(0);
  } else {
    jumpScale = moveScale = 1;
    SetDrags(2.5f, 0.6f);
  }
}

void PlayerController::Start() { SetActiveArrow(IsSelected()); }

bool PlayerController::IsSelected() const {
  LevelManager* lm = LevelManager::Find();
  return lm && lm->typePlayerSelect == typePlayer;
}

bool PlayerController::MovesThisFrame() const { return IsSelected() || isVictory; }

void PlayerController::SetDrags(float drag, float angularDrag) {
  if (!rigidBody) return;
  rigidBody->SetDrag(drag);
  rigidBody->SetAngularDrag(angularDrag);
}

void PlayerController::Update() {
  if (MovesThisFrame()) {
    PinGroundCheck();
    // jumpValue turns the probe result into an edge: the puff plays once when the ball goes from
    // air to ground, not on each grounded frame.
    if (isGrounded && jumpValue == 1) {
      jumpValue = 0;
      StartEff();
    } else if (!isGrounded && jumpValue == 0) {
      jumpValue = 1;
    }
    Check();
  }
  if (Object* arrow = arrowObj.get()) {
    Vec3 p = transform().position();
    arrow->transform().SetPosition(Vec3(p.x, p.y + kArrowOffset, 0));
  }
}

void PlayerController::PinGroundCheck() {
  Vec3 p = transform().position();
  // Computed from the centre, so the ball's rotation does not swing the probe around, and the test
  // works without a GroundCheck object. A centre at y 3 puts the probe at 2.2, and radius 0.3
  // reaches down to 1.9.
  Vec2 probe{p.x, p.y - kGroundCheckOffset};
  if (Object* gc = GroundCheck.get()) gc->transform().SetPosition(Vec3(probe, 0));
  isGrounded = Physics2D::OverlapCircle(probe, groundCheckRadius, whatIsGround) != nullptr;
}

void PlayerController::Check() {
  auto& in = engine().Module<Input>();
  float axis = in.GetAxisRaw("Horizontal");
  rightMove = in.GetKey("right") || axis > 0;
  leftMove = in.GetKey("left") || axis < 0;
  // A key-down shows for one frame, which may pass without a physics step, so the tap is kept
  // until FixedUpdate clears it.
  if (in.GetKeyDown("up") || in.GetButtonDown("Jump")) jumpTapped = true;
  // A held key sets this again each frame, after Move has cleared it, so the ball jumps again as
  // soon as it lands.
  jump = in.GetKey("up") || in.GetButton("Jump") || jumpTapped || isVictory;
}

void PlayerController::StartEff() {
  ParticleSystem* ps = eff.get();
  if (!ps) return;
  Vec3 p = transform().position();
  ps->transform().SetPosition(Vec3(p.x, p.y - kEffOffset, 0));
  ps->object()->SetActive(true);
  ps->Play();
}

void PlayerController::FixedUpdate() {
  // A tap must not survive here, or the character would jump by itself on being selected.
  if (!MovesThisFrame() || !rigidBody) {
    jumpTapped = false;
    return;
  }
  Move();
  jumpTapped = false;  // the step has used the tap, or the ball was in the air and it is dropped
  // The counter falls by twice the step time: a budget of 0.2 with steps of 0.02 lasts about five
  // steps, or 0.1 s. Horizontal speed is kept.
  if (knockbackCounter > 0) {
    Vec2 v = rigidBody->velocity();
    rigidBody->SetVelocity({v.x, knockback});
    knockbackCounter -= 2 * engine().time().fixedDeltaTime;
  }
  // Comes last so that it also caps jumps and knock-back: 25 normally, 12.5 with a jumpScale of
  // 0.5.
  float limit = maxjump * jumpScale;
  Vec2 v = rigidBody->velocity();
  if (v.y > limit || v.y < -limit) rigidBody->SetVelocity({v.x, Clamp(v.y, -limit, limit)});
}

void PlayerController::Move() {
  const bool canMove = canMovePlayer();
  // A victory jump goes on while input is blocked, but the rolling part below is then skipped.
  if (!canMove && !isVictory) return;
  if (canMove && rigidBody) {
    float force = moveSpeed * moveScale;
    if (rightMove && !leftMove) {
      Vec2 f{force, 0};
      // Steering against the current motion doubles the force and adds torque to turn the ball
      // around faster: with speed 24 and scale 1, force 48 and torque -12.
      if (rigidBody->velocity().x < 0) {
        rigidBody->AddForce(f * 2);
        rigidBody->AddTorque(-0.5f * moveScale * moveSpeed);
      } else {
        rigidBody->AddForce(f);
      }
      if (isGrounded) SetState(0);
    } else if (leftMove && !rightMove) {
      Vec2 f{-force, 0};
      if (rigidBody->velocity().x > 0) {
        rigidBody->AddTorque(0.5f * moveScale * moveSpeed);
        rigidBody->AddForce(f * 2);
      } else {
        rigidBody->AddForce(f);
      }
      if (isGrounded) SetState(0);
    } else if (isGrounded && !inAir) {
      // Brakes when neither direction or both are held. Just after a jump the probe may still
      // touch the ground, so `inAir` keeps the brake off.
      SetState(1);
    }
  }
  if (jump) {
    Jump();
    jump = false;
  }
}

void PlayerController::Jump() {
  if (!isGrounded || !rigidBody) return;
  Vec3 p = transform().position();
  Vec2 probe{p.x, p.y - kGroundCheckOffset};
  for (Collider2D* c : Physics2D::OverlapCircleAll(probe, groundCheckRadius, whatIsGround)) {
    if (c->CompareTag("DamageGround")) {
      // The ground itself says how harmful it is (lava platform, ice over spikes).
      int hurts = 0;
      // Surface values on one object add up: two components returning 1 each make two separate
      // hits of 1, and each passes HurtPlayer's own checks.
      if (Object* ground = c->object())
        for (ISurface* s : ground->GetComponents<ISurface>()) hurts += s->JumpHurts();
      for (int i = 0; i < hurts; ++i)
        if (HealthManager* hm = HealthManager::Find()) hm->HurtPlayer(1, typePlayer, c->object());
      // Harmful ground leaves the earlier `effect` and multipliers as they were.
      continue;
    }
    // Must come before the jump speed is set, since SetState(0) turns `effect` into jumpScale:
    // slow ground gives 23 * 0.5 = 11.5 instead of 23. With several colliders under the probe, the
    // last one not tagged "DamageGround" decides.
    effect = c->CompareTag("RestrickGround") ? "slow" : "";
    SetState(0);
  }
  inAir = true;
  if (isVictory) {
    gameplay::PlaySound(typePlayer == TypePlayer::Red ? "redWin" : "blueWin");
  } else {
    gameplay::PlaySound("jump");
    StartEff();
  }
  Vec2 v = rigidBody->velocity();
  // Setting the speed instead of adding a force makes the jump equally strong whatever the
  // vertical speed was.
  rigidBody->SetVelocity({v.x, JumpHeight * jumpScale});
}

void PlayerController::SetState(int index) {
  if (!InertiaOn()) return;
  // An index other than 0 or 1 changes only `state`; the drags and multipliers stay. On normal
  // ground, index 1 brakes through drag 7 in place of 2.5.
  state = index;
  bool slow = effect == "slow";
  if (index == 0) {
    if (slow) {
      SetDrags(1.f, 0.1f);
      moveScale = 0.8f;
      jumpScale = 0.5f;
    } else {
      SetDrags(2.5f, 0.6f);
      moveScale = 1;
      jumpScale = 1;
    }
  } else if (index == 1) {
    if (slow) {
      SetDrags(2.5f, 0.5f);
      moveScale = 0.8f;
      jumpScale = 0.5f;
    } else {
      SetDrags(7.f, 2.f);
      moveScale = 1;
      jumpScale = 1;
    }
  }
}

void PlayerController::OnControl() {
  if (InertiaOn())
    SetState(0);
  else
    SetDrags(2.5f, 0.6f);
  SetActiveArrow(true);
}

void PlayerController::OnNotControl() {
  notControllEffectAwait = true;
  // On the ground the brake starts now; in the air the flag set above waits for a ground contact.
  // With the remote flag on, SetState(1) replaces the 5 and 1.2 set first.
  if (isGrounded) {
    SetDrags(5.f, 1.2f);
    SetState(1);
    // An older release still waiting would end this brake too early.
    if (brakeSeq_) StopSequence(brakeSeq_);
    brakeSeq_ = StartSequence(BrakeRelease());
  }
  SetActiveArrow(false);
}

Sequence PlayerController::BrakeRelease() {
  // Cleared before the wait, so a contact during the half second does not start another brake.
  notControllEffectAwait = false;
  co_await Wait(0.5);
  SetDrags(2.5f, 0.6f);
}

void PlayerController::OnCollisionEnter2D(const Collision2D& c) {
  Object* other = c.gameObject();
  if (!other) return;
  // Comes before the returns below, so it also works for boxes on other layers and with the remote
  // flag off.
  if (other->CompareTag("Box")) boxPushAllowed() = true;
  if (!InertiaOn() || !IsGroundLayer(other->layer())) return;
  inAir = false;
  if (notControllEffectAwait) {
    SetState(1);
    if (brakeSeq_) StopSequence(brakeSeq_);
    brakeSeq_ = StartSequence(BrakeRelease());
  } else if (c.collider && c.collider->CompareTag("RestrickGround")) {
    effect = "slow";
    // State 2 sets no drags itself; the slow values arrive with the next SetState(0) or
    // SetState(1).
    SetState(2);
  } else {
    effect.clear();
    Vec2 centre = transform().position().xy();
    Vec2 contact = c.GetContact(0).point;
    // Brakes only on landing nearly straight from above: a contact 1.0 below the centre and 0.2
    // aside counts, one 0.6 below, as on a wall, does not.
    if (c.contactCount() > 0 && centre.y - contact.y > 0.9f && std::fabs(centre.x - contact.x) < 0.5f) SetState(1);
  }
}

void PlayerController::OnCollisionExit2D(const Collision2D& c) {
  Object* other = c.gameObject();
  if (!other) return;
  if (other->CompareTag("Box")) boxPushAllowed() = false;
  if (!InertiaOn()) return;
  int layer = other->layer();
  if (layer == 12) {
    inAir = true;
    SetState(0);
  } else if (layer == 21 || layer == 31) {
    // On these layers only an object whose centre is nearly in line counts as ground left: 0.3
    // apart sets `inAir`, while parting sideways at 1.0 leaves it as it was.
    if (std::fabs(other->transform().position().x - transform().position().x) < 0.45f) inAir = true;
    SetState(0);
  }
}

void PlayerController::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Checkpoints")) return;
  // The same Red or Blue choice is used in ReviveSequence to ask for the position again.
  if (SetupLevel* setup = SetupLevel::Find()) setup->SetCheckPoint(typePlayer == TypePlayer::Red, &other->transform());
}

void PlayerController::SetActiveDead() {
  knockbackCounter = 0;
  // Shared by both characters, so the other one cannot roll by input either until ReviveSequence
  // sets it back.
  canMovePlayer() = false;
  SetEnabled(false);
  transform().SetParent(nullptr, true);
  if (myCollider) myCollider->SetEnabled(false);
  if (rigidBody) {
    // Motion is cleared before the body becomes static. ReviveSequence undoes the freeze and the
    // hiding, but does not put the old parent back.
    rigidBody->SetVelocity({0, 0});
    rigidBody->SetAngularVelocity(0);
    rigidBody->SetGravityScale(0);
    rigidBody->SetBodyType(RigidbodyType2D::Static);
  }
  if (auto* anim = animationControl.get()) anim->ActiveSkeleton(false);
  SetActiveArrow(false);
}

void PlayerController::Dead() {
  if (isDead) return;
  gameplay::Vibrate(HapticType::Failure);
  isDead = true;
  StartSequence(ReviveSequence());
}

void PlayerController::SetRevive() { StartSequence(ReviveSequence()); }

Sequence PlayerController::ReviveSequence() {
  isDead = false;
  co_await Wait(0.3);
  if (auto* anim = animationControl.get()) anim->ActiveSkeleton(true);
  if (IsSelected()) SetActiveArrow(true);
  Vec3 mark{};
  if (SetupLevel* setup = SetupLevel::Find()) mark = setup->GetCheckPointPos(typePlayer == TypePlayer::Red);
  // Transform, body and probe object are all moved, so none keeps the place of death.
  transform().SetPosition(mark);
  if (rigidBody) rigidBody->SetPosition(mark.xy());
  if (Object* gc = GroundCheck.get()) gc->transform().SetPosition(Vec3(mark.x, mark.y - kGroundCheckOffset, 0));
  isCheckDead = false;
  if (myCollider) myCollider->SetEnabled(true);
  SetEnabled(true);
  if (rigidBody) {
    rigidBody->SetBodyType(RigidbodyType2D::Dynamic);
    rigidBody->SetVelocity({0, 0});
    // The scale from before death is not stored, so gravity comes back as a fixed 5.
    rigidBody->SetGravityScale(5);
  }
  // Input opens again only after the body is in place and dynamic.
  canMovePlayer() = true;
}

void PlayerController::PlayVictoryAnim() {
  SetActiveArrow(false);
  StartSequence(VictorySequence());
}

Sequence PlayerController::VictorySequence() {
  SetDrags(5.f, 1.2f);
  if (brakeSeq_) StopSequence(brakeSeq_);
  brakeSeq_ = StartSequence(BrakeRelease());
  if (auto* anim = animationControl.get()) anim->SetAnimation(CharacterState::Laugh, true, 1, false);
  // The random wait keeps characters started together from jumping in step.
  co_await Wait(Random::Range(0.5f, 1.f));
  // For one second Check reports a jump in each frame, so the ball jumps whenever it is grounded,
  // selected or not.
  isVictory = true;
  co_await Wait(1.0);
  isVictory = false;
}

void PlayerController::OpenDoor() {
  controllerActive = false;
  SetEnabled(false);
  if (rigidBody) {
    // A kinematic body is no longer moved by gravity or forces, so the character stays in the
    // door.
    rigidBody->SetBodyType(RigidbodyType2D::Kinematic);
    rigidBody->SetVelocity({0, 0});
    rigidBody->SetAngularVelocity(0);
    rigidBody->SetFreezeRotation(true);
  }
  SwitchAnimation(CharacterState::Laugh, 2);
}

void PlayerController::ActiveMagnet() {
  if (magnet) magnet->SetActive(true);
  if (magnetUI) magnetUI->SetActive(true);
}

void PlayerController::SwitchAnimation(const std::string& animName, float timeDelay) {
  if (auto* anim = animationControl.get()) anim->SetAnimation(animName, false, 1, false);
  // Restarts the timer: a second call 0.5 s into a 1 s delay returns to idle 1 s after that second
  // call, not in the middle of its clip.
  if (idleSeq_) StopSequence(idleSeq_);
  idleSeq_ = StartSequence(BackToIdle(timeDelay));
}

Sequence PlayerController::BackToIdle(float delay) {
  co_await Wait(delay);
  SetIdle();
}

void PlayerController::SetAnimFunny(int param, bool isCheckpoint) {
  if (!isCheckpoint) return;
  // Here the completion handler chooses what follows, not the BackToIdle timer.
  if (auto* anim = animationControl.get()) anim->SetAnimation(CharacterState::Laugh, false, 1, true);
}

void PlayerController::SetIdle() {
  if (auto* anim = animationControl.get()) anim->SetAnimation(CharacterState::Idle, true, 1, true);
}

void PlayerController::SetActiveArrow(bool value) {
  if (Object* arrow = arrowObj.get()) arrow->SetActive(value);
}

void PlayerController::UnfreezeConstraints() {
  if (!rigidBody) return;
  rigidBody->SetConstraints(originalRigidboyContraints);
  // Must follow SetConstraints, which would overwrite it; rotation thus stays frozen even if the
  // stored value allowed it.
  rigidBody->SetFreezeRotation(true);
}

TWINROLL_COMPONENT(PlayerController);
