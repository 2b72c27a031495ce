/*
 * Physics reactions for separate small props. PlatformFallDown, BreakHingeJoint and Iteam18 share
 * the PlayerBody test and then change gravity, a joint or body types. Bounce has a wider test of
 * its own, pushes the touching body and plays its jump animation and sound, while phanLuc sets a
 * body's velocity directly.
 */
#include "mechanics/props/Props.h"

#include "gameplay/level/SetupLevel.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"

using namespace engine;

namespace {
// The body's object is asked first, since a collider may sit on a child without the tag. The
// collider's own object counts only when the contact has no body.
bool PlayerBody(const Collision2D& c) {
  Object* o = c.rigidbody ? c.rigidbody->object() : (c.collider ? c.collider->object() : nullptr);
  return o && o->CompareTag("Player");
}
}  // namespace

void PlatformFallDown::OnCollisionEnter2D(const Collision2D& c) {
  if (!PlayerBody(c)) return;
  if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetGravityScale(gravityScaleValue);
}

void BreakHingeJoint::OnCollisionEnter2D(const Collision2D& c) {
  if (!PlayerBody(c)) return;
  if (auto* j = GetComponent<HingeJoint2D>()) j->SetEnabled(false);
}

void Iteam18::Awake() { myBody.Reset(GetComponent<Rigidbody2D>()); }

void Iteam18::OnCollisionEnter2D(const Collision2D& c) {
  if (!PlayerBody(c)) return;
  if (Rigidbody2D* a = myBody.get()) a->SetBodyType(RigidbodyType2D::Dynamic);
  if (Rigidbody2D* b = targetBody.get()) b->SetBodyType(RigidbodyType2D::Dynamic);
}

void Bounce::Visit(FieldVisitor& v) {
  v.Field("jumpHeight", jumpHeight);
  v.Field("bounceSfx", bounceSfx);
  v.Field("bounceSfxVolume", bounceSfxVolume);
  v.Field("audioSource", audioSource);
  v.Field("skeletonAnimation", skeletonAnimation);
  v.Field("nameSkeleton", nameSkeleton);
  v.Field("animIdle", animIdle);
  v.Field("animJump", animJump);
}

const char* Bounce::SkinForMap() {
  switch (SetupLevel::CurrentTypeMap()) {
    case TypeMap::Factory: return "S2";
    case TypeMap::Magma: return "S3";
    case TypeMap::Ice: return "S4";
    default: return "S1";
  }
}

void Bounce::Awake() {
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
  if (SkeletonAnimation* sa = skeletonAnimation.get()) sa->SetSkin(SkinForMap());
}

void Bounce::OnCollisionEnter2D(const Collision2D& c) {
  Rigidbody2D* rb = c.collider ? c.collider->attachedRigidbody() : nullptr;
  if (!rb) return;
  Object* o = rb->object();
  // The launch layer may be on the body's object or on the collider that was hit; either is
  // enough, and so is the Player tag on the body.
  if (!o->CompareTag("Player") && o->layer() != kLaunchLayer && c.collider->object()->layer() != kLaunchLayer) return;
  // The push follows the pad's own up, so a tilted pad throws sideways too. As an impulse it is
  // divided by mass: 20 on a body of mass 2 adds a speed of 10.
  rb->AddForce(transform().up() * jumpHeight, ForceMode2D::Impulse);
  if (SkeletonAnimation* sa = skeletonAnimation.get()) {
    sa->timeScale = 1;
    curenAnimation = animJump;
    // The idle loop is queued behind the jump, and only when the jump animation could be set.
    if (auto e = sa->SetAnimation(0, animJump, false)) sa->AddAnimation(0, animIdle, true, 0);
  }
  if (AudioSource* a = audioSource.get(); a && mech::SoundFX()) a->PlayOneShot(bounceSfx);
}

void phanLuc::Lift(Collider2D* other) {
  // Setting the velocity gives the same rise whatever the mass or earlier fall, and stops sideways
  // motion. Bodies that are not dynamic are left alone.
  if (Rigidbody2D* rb = other ? other->attachedRigidbody() : nullptr; rb && rb->bodyType() == RigidbodyType2D::Dynamic)
    rb->SetVelocity({0, kLift});
}

TWINROLL_COMPONENT(PlatformFallDown);
TWINROLL_COMPONENT(BreakHingeJoint);
TWINROLL_COMPONENT(Iteam18);
TWINROLL_COMPONENT(Bounce);
TWINROLL_COMPONENT(phanLuc);
