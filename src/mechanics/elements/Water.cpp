/*
 * Harms characters that stay in water and drives the sounds that go with it. Trigger enter and
 * exit keep the set of player colliders inside; each physics step walks that set and starts a
 * delayed harm for every character the water does not spare. Splashes pass through a separate gate
 * of flags, which a timed sequence reopens. The boat shares none of this state: it counts the
 * water volumes it is in and sets its hum from its horizontal speed.
 */
#include "mechanics/elements/Water.h"

#include <cmath>

#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "mechanics/Harm.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;
using GameTool::EventCallback;
using GameTool::EventDispatcher;
using GameTool::EventID;

// ---- Water ---------------------------------------------------------------------------

void Water::Visit(FieldVisitor& v) {
  // "type" names the component in scene files, so the field is written "waterType" there.
  v.Field("waterType", type);
  v.Field("damageToGive", damageToGive);
  v.Field("TimeToWait", TimeToWait);
  v.Field("isCanPlayAudio", isCanPlayAudio);
  v.Field("canSound", canSound);
  v.Field("check", check);
}

void Water::OnEnable() {
  EventDispatcher::RegisterListener(EventID::ActiveAudio, EventCallback(this, &Water::OnActiveAudio));
  EventDispatcher::RegisterListener(EventID::SetSound, EventCallback(this, &Water::OnSetSound));
}

void Water::OnDisable() {
  // The callbacks are built anew from the same object and method pairs as in OnEnable, so a
  // listener added there needs its matching line here.
  EventDispatcher::RemoveListener(EventID::ActiveAudio, EventCallback(this, &Water::OnActiveAudio));
  EventDispatcher::RemoveListener(EventID::SetSound, EventCallback(this, &Water::OnSetSound));
  // Without this, a later enable would go on harming colliders recorded before the component was
  // switched off.
  inside_.Clear();
}

void Water::OnActiveAudio(const GameTool::EventParam& p) { check = p.AsBool(check); }
void Water::OnSetSound(const GameTool::EventParam& p) { isCanPlayAudio = p.AsBool(isCanPlayAudio); }

void Water::FixedUpdate() {
  for (Collider2D* c : inside_.Colliders()) {
    PlayerController* pc = mechanics::PlayerOf(c);
    // Leaving the water does not cancel a harm already started: with a wait of 0.5 s, a character
    // that leaves at 3.0 s can still be harmed until about 3.5 s.
    if (pc && Harms(pc->typePlayer)) StartSequence(HarmLater(Ref<Object>(pc->object())));
  }
}

Sequence Water::HarmLater(Ref<Object> who) {
  co_await Wait(TimeToWait);
  // The character may have gone during the wait, so the reference is resolved only now.
  if (Object* o = who.get()) mechanics::Hurt(mechanics::PlayerOf(o), static_cast<float>(damageToGive), object());
}

void Water::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  // Must come before the sound tests below, whose early returns would otherwise leave the
  // character out of the set and unharmed.
  if (other->CompareTag("Player")) inside_.Enter(other);
  if (other->CompareTag("Box")) {
    if (isCanPlayAudio) gameplay::PlaySound("water");
    return;
  }
  if (other->CompareTag("Magnet") || !check || !canSound) return;
  // The gate closes even when sounds are off, so a silent splash also starts the pause.
  canSound = false;
  // An older timer left running would reopen the gate too early for this splash.
  if (rearm_) StopSequence(rearm_);
  rearm_ = StartSequence(Rearm());
  if (isCanPlayAudio) gameplay::PlaySound("water");
}

void Water::OnTriggerExit2D(Collider2D* other) {
  if (other && other->CompareTag("Player")) inside_.Exit(other);
}

Sequence Water::Rearm() {
  co_await Wait(kSplashRearm);
  canSound = true;
}

// ---- DiePlayerOnWater ----------------------------------------------------------------

void DiePlayerOnWater::Visit(FieldVisitor& v) {
  v.Field("damageToGive", damageToGive);
  v.Field("knockBackSfx", knockBackSfx);
  v.Field("knockBackSfxVolume", knockBackSfxVolume);
}

void DiePlayerOnWater::OnCollisionEnter2D(const Collision2D& c) {
  Object* o = c.gameObject();
  if (!o || !o->CompareTag("Player")) return;
  PlayerController* pc = mechanics::PlayerOf(c.collider);
  mechanics::Hurt(pc, static_cast<float>(damageToGive), object());
  if (pc) pc->knockFromRight = false;
}

// ---- WaterBoatMove -------------------------------------------------------------------

void WaterBoatMove::Visit(FieldVisitor& v) { v.Field("audioSource", audioSource); }

void WaterBoatMove::Awake() {
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
}

void WaterBoatMove::OnTriggerEnter2D(Collider2D* other) {
  // A count, not a flag: where two volumes overlap, leaving one takes it from 2 to 1 and the boat
  // still floats.
  if (other && other->CompareTag("Water_Trigger")) ++inWater_;
}

void WaterBoatMove::OnTriggerExit2D(Collider2D* other) {
  if (other && other->CompareTag("Water_Trigger") && inWater_ > 0) --inWater_;
}

void WaterBoatMove::FixedUpdate() {
  AudioSource* a = audioSource.get();
  GameData* gd = GameData::I();
  if (!a || !gd || !gd->SoundFX()) return;
  auto* rb = GetComponent<Rigidbody2D>();
  float speed = rb ? std::fabs(rb->velocity().x) : 0.f;
  // Silent up to a speed of 1, then louder with speed: 1.2 gives 0.42 and 2 gives 0.7. The
  // absolute value makes both directions sound alike.
  a->volume = (inWater_ > 0 && speed > 1) ? speed * 0.35f : 0.f;
}

TWINROLL_COMPONENT(Water);
TWINROLL_COMPONENT(DiePlayerOnWater);
TWINROLL_COMPONENT(WaterBoatMove);
