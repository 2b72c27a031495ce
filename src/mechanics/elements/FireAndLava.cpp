/*
 * Runs timed hazards as endless sequences started in Start: a pit that alternates rest and fire, a
 * flame that travels between two marks, and lava that cools and boils. Each sequence paces itself
 * with one Clock and launches tweens that run alongside its waits, so fade and move lengths must
 * fit the waits around them. The pit does harm through a collider it switches on and off, while
 * the lava keeps a list of the players inside and hurts them from FixedUpdate according to state.
 */
#include "mechanics/elements/FireAndLava.h"

#include "mechanics/Clock.h"
#include "mechanics/Harm.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
void Show(const Ref<Object>& o, bool on) {
  if (Object* x = o.get()) x->SetActive(on);
}
TweenHandle FadeSprite(SpriteRenderer* sr, float alpha, float duration, Ease ease, std::function<void(float)> onAlpha = {}) {
  if (!sr) return {};
  // The tween may outlive the sprite, so the callback looks it up through a Ref on each update.
  // onAlpha still runs when the sprite has gone, but with no sprite at the start there is no tween
  // and onAlpha is never called.
  Ref<SpriteRenderer> ref(sr);
  return TweenFloat(sr->color.a, alpha, duration,
                    [ref, onAlpha](float a) {
                      if (SpriteRenderer* s = ref.get()) s->color.a = a;
                      if (onAlpha) onAlpha(a);
                    })
      .SetTarget(sr->object())
      .SetEase(ease);
}
}  // namespace

// ---- FirePit -------------------------------------------------------------------------

void FirePit::Visit(FieldVisitor& v) {
  v.Field("fireFx", fireFx);
  v.Field("timeWait", timeWait);
  v.Field("timeUp", timeUp);
  v.Field("timeDown", timeDown);
  v.Field("collider", collider);
  v.Field("magmaPit", magmaPit);
  v.Field("warning", warning);
  v.Field("isShowWaning", isShowWaning);
  v.Field("audioSource", audioSource);
}

void FirePit::Awake() {
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
  Show(warning, false);
  if (ParticleSystem* fx = fireFx.get()) {
    fx->object()->SetActive(true);
    fx->Stop(true);
  }
  if (Collider2D* c = collider.get()) c->SetEnabled(false);
}

void FirePit::Start() { StartSequence(Cycle()); }

// Each glow fade takes 0.8 of its phase: with timeDown 2 the glow is full after 1.6 s and holds
// for 0.4 s before the fire rises. The collider is on exactly while burning_ is true, apart from
// the few statements between them.
Sequence FirePit::Cycle() {
  mechanics::Clock clock(engine().time().time);
  co_await clock.After(timeWait, engine().time().time);
  Ref<AudioSource> roar = audioSource;
  for (;;) {
    // Rest: the glow builds.
    FadeSprite(magmaPit.get(), 1.f, 0.8f * timeDown, Ease::InCirc);
    co_await clock.After(timeDown, engine().time().time);
    burning_ = true;
    if (AudioSource* a = roar.get()) {
      a->volume = 0;
      // Nothing here stops the roar, it only fades to silence, so on later burns it may still be
      // playing and is not restarted.
      if (!a->isPlaying()) a->Play();
      TweenFloat(0, 1, timeUp, [roar](float v) { if (AudioSource* s = roar.get()) s->volume = v; }).SetTarget(object());
    }
    if (ParticleSystem* fx = fireFx.get()) fx->Play();
    if (Collider2D* c = collider.get()) c->SetEnabled(true);
    if (isShowWaning) Show(warning, true);
    // Burning: the glow dies down.
    FadeSprite(magmaPit.get(), 0.2f, 0.8f * timeUp, Ease::InQuart);
    co_await clock.After(timeUp, engine().time().time);
    burning_ = false;
    if (AudioSource* a = roar.get())
      TweenFloat(a->volume, 0, 0.5f, [roar](float v) { if (AudioSource* s = roar.get()) s->volume = v; }).SetTarget(object());
    if (ParticleSystem* fx = fireFx.get()) fx->Stop();
    if (Collider2D* c = collider.get()) c->SetEnabled(false);
    Show(warning, false);
  }
}

// ---- FireMoveController --------------------------------------------------------------

void FireMoveController::Visit(FieldVisitor& v) {
  v.Field("timeMove", timeMove);
  v.Field("timeDelayMove", timeDelayMove);
  v.Field("timeStartDelayMove", timeStartDelayMove);
  v.Field("posMove1", posMove1);
  v.Field("posMove2", posMove2);
}

void FireMoveController::Start() { StartSequence(Swing()); }

// Only the trip to posMove2 is delayed: with timeMove 1 and timeDelayMove 0.5 a round takes 1.5 +
// 1 = 2.5 s. Marks are read as each trip starts and checked again after a wait, since they may
// have gone; a missing one ends the swing for good.
Sequence FireMoveController::Swing() {
  mechanics::Clock clock(engine().time().time);
  co_await clock.After(timeStartDelayMove, engine().time().time);
  for (;;) {
    if (!posMove1 || !posMove2) co_return;
    DOMove(transform(), posMove2->transform().position().xy(), timeMove).SetDelay(timeDelayMove).SetEase(Ease::InOutQuad);
    co_await clock.After(timeDelayMove + timeMove, engine().time().time);
    if (!posMove1) co_return;
    DOMove(transform(), posMove1->transform().position().xy(), timeMove).SetEase(Ease::InOutQuad);
    co_await clock.After(timeMove, engine().time().time);
  }
}

void FireMoveController::OnDestroy() { KillTweens(object()); }

// ---- LavarPlatform -------------------------------------------------------------------

void LavarPlatform::Visit(FieldVisitor& v) {
  v.Field("damageToGive", damageToGive);
  v.Field("lavar", lavar);
  v.Field("delay", delay);
  v.Field("timeToCool", timeToCool);
  v.Field("timeToBoil", timeToBoil);
  v.Field("warning", warning);
  v.Field("isShowWaning", isShowWaning);
  v.Field("audioSource", audioSource);
  v.Field("state", state);
}

void LavarPlatform::Awake() {
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
}

void LavarPlatform::Start() { StartSequence(Cycle()); }

void LavarPlatform::Fade(float alpha) {
  Ref<AudioSource> roar = audioSource;
  FadeSprite(lavar.get(), alpha, kFade, Ease::InCirc, [roar](float a) {
    if (AudioSource* s = roar.get()) s->volume = a;  // the roar follows the glow
  });
}

// state changes only when a fade has finished, so lava still hurts during the whole cooling fade
// and stays harmless during the whole boiling fade. delay is inside the loop and therefore
// lengthens every boiling phase, not just the first.
Sequence LavarPlatform::Cycle() {
  mechanics::Clock clock(engine().time().time);
  for (;;) {
    Show(warning, false);
    co_await clock.After(delay, engine().time().time);
    double fadeStart = clock.mark();
    Fade(kCoolAlpha);
    co_await clock.After(kFade, engine().time().time);
    state = 1;
    if (isShowWaning) Show(warning, false);
    // The rest is counted from the start of the fade, so the fade is part of it: with timeToCool 2
    // and the mark 2 s past fadeStart, 2 + 1.5 - 2 leaves 1.5 s.
    co_await clock.After(fadeStart + timeToCool + kRest - clock.mark(), engine().time().time);
    fadeStart = clock.mark();
    Fade(1.f);
    co_await clock.After(kFade, engine().time().time);
    state = 0;
    if (isShowWaning) Show(warning, true);
    co_await clock.After(fadeStart + timeToBoil + kRest - clock.mark(), engine().time().time);
  }
}

void LavarPlatform::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  // Recorded even while the lava is cool, so a player already standing there is hurt once state
  // returns to 0, without a new enter event.
  inside_.Enter(other);
}

void LavarPlatform::OnTriggerExit2D(Collider2D* other) {
  if (other && other->CompareTag("Player")) inside_.Exit(other);
}

void LavarPlatform::FixedUpdate() {
  if (state != 0) return;
  for (Collider2D* c : inside_.Colliders()) mechanics::Hurt(mechanics::PlayerOf(c), damageToGive, object());
}

TWINROLL_COMPONENT(FirePit);
TWINROLL_COMPONENT(FireMoveController);
TWINROLL_COMPONENT(LavarPlatform);
