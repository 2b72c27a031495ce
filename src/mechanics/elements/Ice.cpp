/*
 * Gives ice its behaviour on contact and over time. Collision and trigger events are filtered by
 * the other object's tag: boxes swap the ice's surface material, players get hurt, break a floe,
 * release an icicle or shatter a sprite. The spiked ice also runs an endless timed cycle whose
 * canDie flag decides whether those contacts hurt. The breaking kinds change state once and guard
 * it with a flag or by switching their colliders off, because contacts can keep arriving.
 */
#include "mechanics/elements/Ice.h"

#include "foundation/PoolKind.h"
#include "gameplay/GameplayServices.h"
#include "mechanics/Clock.h"
#include "mechanics/Effects.h"
#include "mechanics/Harm.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// ---- boxes slide ---------------------------------------------------------------------

void SlipperyForBoxes::BoxEnter(Component& ice, const Collision2D& c) {
  Object* box = c.gameObject();
  Collider2D* own = c.otherCollider;
  if (!box || !box->CompareTag("Box") || !own || !ice.GetComponent<Rigidbody2D>()) return;
  // A box that is already listed keeps its first entry. Saving again on a second contact would
  // store the frictionless material and lose the one to give back.
  if (!savePhysics.count(box)) {
    auto saved = own->sharedMaterial() ? own->sharedMaterial() : std::make_shared<PhysicsMaterial2D>(own->material());
    savePhysics[box] = saved;
  }
  // Only friction changes; the bounce is carried over from the collider's current material.
  own->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{noFiction, own->bounciness()}));
}

void SlipperyForBoxes::BoxExit(Component& ice, const Collision2D& c) {
  Object* box = c.gameObject();
  auto it = savePhysics.find(box);
  // Players and other objects that BoxEnter turned away have no entry, so their leaving changes
  // nothing.
  if (it == savePhysics.end()) return;
  if (Collider2D* own = c.otherCollider) own->SetSharedMaterial(it->second);
  savePhysics.erase(it);
}

// ---- IceSpikeFerr --------------------------------------------------------------------

void IceSpikeFerr::Visit(FieldVisitor& v) {
  v.Field("noFiction", noFiction);
  v.Field("iceBody", iceBody);
  v.Field("timeIce", timeIce);
  v.Field("timeSpike", timeSpike);
  v.Field("canDie", canDie);
}

void IceSpikeFerr::Start() { StartSequence(Cycle()); }

// Takes alpha on a 0 to 255 scale, so 225 becomes about 0.88, and fades from the current value.
// Without a sprite the cycle still runs, just unseen.
void IceSpikeFerr::Alpha(float a255, float duration, Ease ease) {
  SpriteRenderer* sr = iceBody.get();
  if (!sr) return;
  Ref<SpriteRenderer> ref(sr);
  TweenFloat(sr->color.a, a255 / 255.f, duration, [ref](float a) {
    if (SpriteRenderer* s = ref.get()) s->color.a = a;
  }).SetTarget(sr->object()).SetEase(ease);
}

// With the default times a round lasts 3 s whole, 1.85 s cracking, 2 s exposed and 1 s refreezing,
// 7.85 s in all. Harm starts together with the melt fade, before the ice is gone from sight, and
// ends before the refreezing fade begins.
Sequence IceSpikeFerr::Cycle() {
  mechanics::Clock clock(engine().time().time);
  auto now = [this] { return engine().time().time; };
  for (;;) {
    co_await clock.After(timeIce, now());
    // Crack: two flickers, each ending with the crack sound, then a last fade.
    Alpha(100, 0.2f);
    co_await clock.After(0.2, now());
    Alpha(225, 0.2f);
    co_await clock.After(0.2, now());
    gameplay::PlaySound("IceFerHide");
    Alpha(100, 0.2f);
    co_await clock.After(0.2, now());
    Alpha(225, 0.2f);
    co_await clock.After(0.2, now());
    gameplay::PlaySound("IceFerHide");
    co_await clock.After(0.5, now());
    Alpha(150, 0.55f);
    co_await clock.After(0.55, now());
    // Melt: the spikes are out.
    canDie = true;
    gameplay::PlaySound("IceFerHide");
    object()->SetTag("DamageGround");
    // Someone who stepped on while the ice was whole causes no new enter event. Once awake, their
    // stay events reach Spikes, which now finds canDie set.
    WakeTouching();
    Alpha(0, 0.45f, Ease::OutBack);
    co_await clock.After(timeSpike, now());
    canDie = false;
    object()->SetTag("RestrickGround");
    Alpha(225, 1.f);
    co_await clock.After(0.5, now());
    gameplay::PlaySound("IceFerShow");
    co_await clock.After(0.5, now());
  }
}

void IceSpikeFerr::WakeTouching() {
  // A character resting on the ice has fallen asleep and would hear no more contact.
  std::vector<Collider2D*> touching;
  for (Collider2D* own : object()->GetComponents<Collider2D>()) {
    own->GetContacts(touching);
    for (Collider2D* c : touching)
      if (Rigidbody2D* rb = c->attachedRigidbody()) rb->WakeUp();
  }
}

void IceSpikeFerr::Spikes(const Collision2D& c) {
  Object* o = c.gameObject();
  if (!canDie || !o || !o->CompareTag("Player")) return;
  mechanics::HurtWithKnockback(mechanics::PlayerOf(c.collider), 1, object());
  gameplay::PlaySound("dameSfx");
}

void IceSpikeFerr::OnCollisionEnter2D(const Collision2D& c) {
  Spikes(c);
  BoxEnter(*this, c);
}

void IceSpikeFerr::OnCollisionStay2D(const Collision2D& c) { Spikes(c); }

void IceSpikeFerr::OnCollisionExit2D(const Collision2D& c) { BoxExit(*this, c); }

void IcePlatform::Visit(FieldVisitor& v) { v.Field("noFiction", noFiction); }

// ---- IceOnWater ----------------------------------------------------------------------

void IceOnWater::Visit(FieldVisitor& v) {
  v.Field("skeletonAnimation", skeletonAnimation);
  v.Field("timetoBreak", timetoBreak);
  v.Field("isBreak", isBreak);
  v.Field("boxParent", boxParent);
  v.Field("iceBreak", iceBreak);
}

void IceOnWater::OnEnable() {
  // timetoBreak acts as a speed factor, not as seconds: 1 gives a time scale of 0.4 and 2 gives
  // 0.8.
  if (SkeletonAnimation* sa = skeletonAnimation.get()) sa->timeScale = 0.4f * timetoBreak;
}

void IceOnWater::OnCollisionEnter2D(const Collision2D& c) {
  Object* o = c.gameObject();
  if (isBreak || !o || !o->CompareTag("Player")) return;
  // Set before the animation starts, so further contacts during the break cannot restart it.
  // Nothing here clears it again.
  isBreak = true;
  gameplay::PlaySound("IceWater");
  SkeletonAnimation* sa = skeletonAnimation.get();
  std::shared_ptr<TrackEntry> entry;
  if (sa && sa->Initialize()) entry = sa->SetAnimation(0, "break", false);
  if (!entry) {
    Broken();  // no break animation: the floe gives way at once
    return;
  }
  entry->timeScale = 2;
  // The animation may complete after the floe has been destroyed, so the handler holds a Ref
  // instead of this.
  Ref<IceOnWater> self(this);
  entry->Complete += [self](TrackEntry&) {
    if (IceOnWater* f = self.get()) f->Broken();
  };
}

// Footing is lost here, when the animation completes, not at first contact. The object itself
// stays active for kDisableDelay, 2 s, after that.
void IceOnWater::Broken() {
  if (SkeletonAnimation* sa = skeletonAnimation.get()) sa->object()->SetActive(false);
  if (Collider2D* c = boxParent.get()) c->SetEnabled(false);
  if (Object* b = iceBreak.get()) b->SetActive(true);
  gameplay::PlaySound("IceBreak");
  StartSequence(DisableLater());
}

Sequence IceOnWater::DisableLater() {
  co_await Wait(kDisableDelay);
  object()->SetActive(false);
}

// ---- IceFall -------------------------------------------------------------------------

void IceFall::Visit(FieldVisitor& v) {
  v.Field("falling", falling);
  v.Field("gravityValue", gravityValue);
  v.Field("spike", spike);
  v.Field("rigidbody2D", rigidbody2D);
}

void IceFall::Awake() {
  if (!rigidbody2D) rigidbody2D.Reset(GetComponent<Rigidbody2D>());
}

void IceFall::OnTriggerEnter2D(Collider2D* other) {
  if (falling || !other || !other->CompareTag("Player")) return;
  falling = true;
  if (Rigidbody2D* rb = rigidbody2D.get()) {
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->SetGravityScale(gravityValue);
    rb->WakeUp();
  }
  gameplay::PlaySound("IceFall");
}

void IceFall::OnCollisionEnter2D(const Collision2D& c) {
  // Contacts while the icicle still hangs do not break it. broken_ then lets only the first hit
  // after release through, since one landing can report several contacts.
  if (!falling || broken_) return;
  broken_ = true;
  gameplay::PlaySound("IceFallBreak");
  Vec3 at = spike ? spike->transform().position() : transform().position();
  // The pool may have nothing to give; the icicle is destroyed all the same, only without
  // splinters.
  if (Object* fx = mechanics::TakePooled(PoolKind::IceDestroyFx, at)) gameplay::DisablePooled(fx, kFxLifetime);
  Object::Destroy(object());
}

// ---- IceBreak ------------------------------------------------------------------------

void IceBreak::Visit(FieldVisitor& v) {
  v.Field("shatter", shatter);
  v.Field("createForece", createForece);
}

void IceBreak::Awake() {
  if (!shatter) shatter.Reset(GetComponentInChildren<SpriteShatter>(true));
}

void IceBreak::OnCollisionEnter2D(const Collision2D& c) {
  if (Object* o = c.gameObject(); o && o->CompareTag("Player")) BreakGlass();
}

void IceBreak::BreakGlass() {
  SpriteShatter* s = shatter.get();
  // If shattering fails the colliders stay on, so the ice remains solid and the next touch tries
  // again. After a success they go off, which also ends further contacts with this object's own
  // colliders.
  if (!s || !s->Shatter()) return;
  for (Collider2D* col : object()->GetComponents<Collider2D>()) col->SetEnabled(false);
}

TWINROLL_COMPONENT(IceSpikeFerr);
TWINROLL_COMPONENT(IcePlatform);
TWINROLL_COMPONENT(IceOnWater);
TWINROLL_COMPONENT(IceFall);
TWINROLL_COMPONENT(IceBreak);
