/*
 * Contact callbacks note which character touches a prop and where, and the fixed step turns held
 * left or right input into motion. BoxMoving drives its body with force and torque, while
 * TruggleRootRotate turns its transform directly. Both also rotate the character, and both need it
 * to be the selected one with checkMove() true. RotateTruckle reads no input and passes spin
 * between bodies.
 */
#include "mechanics/props/RollingProps.h"

#include <cmath>

#include "gameplay/character/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Physics2D.h"

using namespace engine;

namespace {
// The body's object comes first because a collider may sit on a child that lacks the tag. Null
// when the collision has neither.
Object* BodyObject(const Collision2D& c) {
  if (c.rigidbody) return c.rigidbody->object();
  return c.collider ? c.collider->object() : nullptr;
}
bool IsPlayer(const Collision2D& c) {
  Object* o = BodyObject(c);
  return o && o->CompareTag("Player");
}
bool OnLayer12(const Collision2D& c) { return c.collider && c.collider->object()->layer() == 12; }
}  // namespace

// ---------------------------------------------------------------- BoxMoving

void BoxMoving::Visit(FieldVisitor& v) {
  v.Field("direction", direction);
  v.Field("speed", speed);
  v.Field("speedScale", speedScale);
  int mask = static_cast<int>(whatIsGround.value);
  v.Field("whatIsGround", mask);
  whatIsGround = LayerMask(static_cast<uint32_t>(mask));
  v.Field("audioSource", audioSource);
  v.Field("count", count);
}

void BoxMoving::Awake() {
  rigidBody.Reset(GetComponent<Rigidbody2D>());
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
}

int32_t BoxMoving::DirectionFrom(Vec2 p) const {
  Vec2 c = rigidBody ? rigidBody->position() : transform().position().xy();
  // The limit is 1.5 - 0.05 = 1.45. With the centre at (0, 0), a contact at (-1.48, 0.3) gives
  // OnLeft, (1.46, 1.46) gives OnTop because height is tested first, and (0.5, -1.5) stays None.
  float limit = kSide - kSideTolerance;
  int32_t d = None;
  if (p.y - c.y >= limit) d = OnTop;
  else if (p.x - c.x <= -limit) d = OnLeft;
  else if (p.x - c.x >= limit) d = OnRight;
  if (d == OnLeft || d == OnRight) {
    // The probes sit on the far side, where the box would go: OnLeft looks at c.x + 1.65. The low
    // probe must find ground and the high one must not, so a ledge or a wall there gives None.
    float x = d == OnLeft ? c.x + kProbeX : c.x - kProbeX;
    bool floor = Physics2D::OverlapCircle({x, c.y - kProbeY}, kProbeRadius, whatIsGround) != nullptr;
    bool wall = Physics2D::OverlapCircle({x, c.y + kProbeY}, kProbeRadius, whatIsGround) != nullptr;
    if (!floor || wall) d = None;
  }
  return d;
}

void BoxMoving::OnCollisionEnter2D(const Collision2D& c) {
  if (IsPlayer(c)) {
    player.Reset(BodyObject(c));
    if (c.contactCount() > 0) direction = DirectionFrom(c.GetContact(0).point);
  }
  if (OnLayer12(c)) {
    isGround = true;
    if (rigidBody && std::fabs(c.relativeVelocity.y) > 2) mech::Shot("BoxWoodFalls");
  }
}

void BoxMoving::OnCollisionStay2D(const Collision2D& c) {
  if (IsPlayer(c) && c.contactCount() > 0) direction = DirectionFrom(c.GetContact(0).point);
}

void BoxMoving::OnCollisionExit2D(const Collision2D& c) {
  if (IsPlayer(c)) {
    player.Reset(nullptr);
    direction = None;
  }
  if (OnLayer12(c)) isGround = false;
}

void BoxMoving::FixedUpdate() {
  Rigidbody2D* rb = rigidBody.get();
  if (!rb) return;
  float vx = rb->velocity().x;
  // Set before the early returns, so the sound follows the body even with no character touching. A
  // speed of 1 or less is silent; 4 gives volume 0.4.
  if (AudioSource* a = audioSource.get())
    a->volume = (mech::SoundFX() && std::fabs(vx) > 1 && isGround) ? std::fabs(vx) * 0.1f : 0.f;
  PlayerController* pc = mech::PlayerOf(player.get());
  if (!pc || !mech::IsSelected(pc) || !checkMove()) return;
  float k = speed * speedScale;
  float turn = speed * engine().time().fixedDeltaTime * speedScale;
  Transform& ch = pc->transform();
  if (direction == OnRight && mech::LeftHeld()) {
    rb->AddForce({0, 1.5f * k});
    rb->AddTorque(-k);
    ch.Rotate(-turn);
  } else if (direction == OnLeft && mech::RightHeld()) {
    rb->AddForce({0, 1.5f * k});
    rb->AddTorque(k);
    ch.Rotate(turn);
  } else if (direction == OnTop) {
    if (mech::RightHeld()) {
      rb->AddForce({-1.25f * k, 0});
      ch.Rotate(-turn);
    } else if (mech::LeftHeld()) {
      rb->AddForce({1.25f * k, 0});
      ch.Rotate(turn);
    }
  }
}

// ---------------------------------------------------------------- TruggleRootRotate

void TruggleRootRotate::Visit(FieldVisitor& v) {
  v.Field("checkUp", checkUp);
  v.Field("speed", speed);
  v.Field("audioSource", audioSource);
  v.Field("isGround", isGround);
}

void TruggleRootRotate::Awake() {
  rigidBody.Reset(GetComponent<Rigidbody2D>());
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
}

void TruggleRootRotate::OnCollisionEnter2D(const Collision2D& c) {
  if (!IsPlayer(c)) return;
  Object* p = BodyObject(c);
  player.Reset(p);
  checkUp = p->transform().position().y <= transform().position().y;
}

void TruggleRootRotate::OnCollisionExit2D(const Collision2D& c) {
  // The player reference stays set after contact ends; clearing checkUp is what stops FixedUpdate
  // from turning the log.
  if (IsPlayer(c)) checkUp = false;
}

void TruggleRootRotate::FixedUpdate() {
  PlayerController* pc = mech::PlayerOf(player.get());
  if (!pc || !mech::IsSelected(pc) || !checkUp || !checkMove()) return;
  float d = speed * engine().time().fixedDeltaTime;
  if (mech::RightHeld()) {
    transform().Rotate(d);
    pc->transform().Rotate(d);
  } else if (mech::LeftHeld()) {
    transform().Rotate(-d);
    pc->transform().Rotate(-d);
  }
}

// ---------------------------------------------------------------- RotateTruckle

void RotateTruckle::Visit(FieldVisitor& v) {
  v.Field("truckleRoot", truckleRoot);
  v.Field("truckleRotate", truckleRotate);
  v.Field("scaleForce", scaleForce);
}

void RotateTruckle::FixedUpdate() {
  // The first root body found spinning drives the whole train and later roots are ignored. When
  // none spins, the driven bodies are left untouched.
  for (auto& r : truckleRoot) {
    Rigidbody2D* rb = r.get();
    if (!rb) continue;
    float w = rb->angularVelocity();
    if (w == 0) continue;
    // With w = 90 and scaleForce {-1, 0.5}, three driven bodies get -90, 45 and 90, since a
    // missing factor counts as 1.
    for (size_t j = 0; j < truckleRotate.size(); ++j)
      if (Rigidbody2D* d = truckleRotate[j].get()) d->SetAngularVelocity(w * (j < scaleForce.size() ? scaleForce[j] : 1.f));
    return;
  }
}

TWINROLL_COMPONENT(BoxMoving);
TWINROLL_COMPONENT(TruggleRootRotate);
TWINROLL_COMPONENT(RotateTruckle);
