/*
 * Six separate hazards that share no state, each driven by its own engine callbacks. SpawnStone
 * and WoodSpikes run timed sequences, BackSpikes acts once at the start, and StoneFly, Tess and
 * RockMove react to contacts. RockMove also carries state between callbacks: its contacts keep a
 * ground flag and switch the mass, while its physics step limits speed and sets the rolling
 * volume.
 */
#include "mechanics/projectiles/FallingThings.h"

#include <cmath>

#include "foundation/GameData.h"
#include "mechanics/Effects.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// ---- SpawnStone ----------------------------------------------------------------------

void SpawnStone::Visit(FieldVisitor& v) {
  v.Field("stoneFly", stoneFly);
  v.Field("spawn", spawn);
  v.Field("time", time);
}

void SpawnStone::Start() { StartSequence(Loop()); }

Sequence SpawnStone::Loop() {
  for (;;) {
    // The wait comes first, so with the default time of 3 the stones appear about 3, 6 and 9 s
    // after the start. A negative time counts as 0.
    co_await Wait(std::max(time, 0));
    Vec3 at = spawn ? spawn->transform().position() : transform().position();
    mechanics::SpawnEffect(stoneFly, at, 0);
  }
}

// ---- StoneFly ------------------------------------------------------------------------

void StoneFly::OnCollisionEnter2D(const Collision2D& c) {
  if (Object* o = c.gameObject(); o && o->CompareTag("Dangers")) Object::Destroy(object());
}

// ---- WoodSpikes ----------------------------------------------------------------------

void WoodSpikes::Visit(FieldVisitor& v) {
  v.Field("wood", wood);
  v.Field("time", time);
  v.Field("min", min);
  v.Field("max", max);
  v.Field("triger", triger);
  v.Field("speed", speed);
}

void WoodSpikes::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  triger = true;
  StartSequence(Rise());
}

Sequence WoodSpikes::Rise() {
  // `time` serves twice: with three spikes and 0.2 s the rises begin at about 0.2, 0.4 and 0.6 s
  // and last 0.2 s each, so one ends as the next begins. An empty entry still costs its wait.
  for (auto& w : wood) {
    co_await Wait(time);
    if (Object* o = w.get()) DOScaleY(o->transform(), Random::Range(min, max), time);
  }
  // The tweens are not awaited, so this runs as the last spike starts to rise, not when it is up.
  triger = false;
}

// ---- BackSpikes ----------------------------------------------------------------------

void BackSpikes::Visit(FieldVisitor& v) {
  v.Field("force", force);
  v.Field("rigidB", rigidB);
  v.Field("crossThrow", crossThrow);
}

void BackSpikes::Start() {
  for (Transform* child : transform().children()) {
    auto* rb = child->object()->GetComponent<Rigidbody2D>();
    if (!rb) continue;
    // Clearing old motion first makes the launch depend on force and mass alone: an impulse of 250
    // gives a body of mass 50 a speed of 5.
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    rb->AddForce(child->up() * force, ForceMode2D::Impulse);
  }
}

// ---- Tess ----------------------------------------------------------------------------

void Tess::Visit(FieldVisitor& v) {
  v.Field("body", body);
  v.Field("time", time);
}

void Tess::Awake() {
  if (!body) body.Reset(GetComponent<Rigidbody2D>());
}

void Tess::OnCollisionEnter2D(const Collision2D& c) {
  if (Object* o = c.gameObject(); o && o->CompareTag("Player"))
    if (Rigidbody2D* rb = body.get()) rb->SetBodyType(RigidbodyType2D::Dynamic);
}

// ---- RockMove ------------------------------------------------------------------------

void RockMove::Visit(FieldVisitor& v) {
  v.Field("newMas", newMas);
  v.Field("heigh", heigh);
  v.Field("vectrocityMax", vectrocityMax);
  v.Field("audioSource", audioSource);
}

void RockMove::Awake() {
  // Read before a contact can change the mass, because OnCollisionExit2D restores this value.
  if (auto* rb = GetComponent<Rigidbody2D>()) mass = rb->mass();
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
}

void RockMove::FixedUpdate() {
  auto* rb = GetComponent<Rigidbody2D>();
  if (!rb) return;
  Vec2 v = rb->velocity();
  // Scaling the unit vector keeps the direction: with a limit of 10, a velocity of (12, 16),
  // length 20, becomes (6, 8).
  if (v.Length() > vectrocityMax) rb->SetVelocity(v.Normalized() * vectrocityMax);
  if (AudioSource* a = audioSource.get()) {
    // Read again after the limit, so the volume follows the corrected speed: 5 units per second
    // gives 0.5, and 1 or less is silent.
    float speed = std::fabs(rb->velocity().x);
    GameData* gd = GameData::I();
    a->volume = (gd && gd->SoundFX() && speed > 1) ? speed * 0.1f : 0.f;
  }
}

void RockMove::OnCollisionEnter2D(const Collision2D& c) {
  Object* o = c.gameObject();
  if (!o) return;
  if (o->CompareTag("Player")) {
    // With heigh at 0.5, a grounded rock at y 3 turns heavy on a character at y 2.4 but not on one
    // at y 2.8. The return below keeps characters from counting as ground.
    if (isGroud && transform().position().y - o->transform().position().y >= heigh)
      if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetMass(newMas);
    return;
  }
  isGroud = true;
}

void RockMove::OnCollisionExit2D(const Collision2D& c) {
  Object* o = c.gameObject();
  if (!o) return;
  if (o->CompareTag("Player")) {
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetMass(mass);
    return;
  }
  isGroud = false;
}

TWINROLL_COMPONENT(SpawnStone);
TWINROLL_COMPONENT(StoneFly);
TWINROLL_COMPONENT(WoodSpikes);
TWINROLL_COMPONENT(BackSpikes);
TWINROLL_COMPONENT(Tess);
TWINROLL_COMPONENT(RockMove);
