/*
 * Sound and shake here are driven in three ways: by dispatcher events that carry an on or off
 * flag, by per-frame polling of speed or distance, and by collisions and triggers. The event
 * listeners are tied to enable and disable, and apply a starting state as soon as they register.
 * Visibility callbacks gate several of the effects, so what an object does on a hit or an event
 * can depend on whether it is on screen.
 */
#include "mechanics/props/SoundObjects.h"

#include <cmath>

#include "foundation/EventDispatcher.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Physics2D.h"

using namespace engine;
using GameTool::EventCallback;
using GameTool::EventDispatcher;
using GameTool::EventID;
using GameTool::EventParam;

namespace {
bool Layer12(const Collision2D& c) { return c.collider && c.collider->object()->layer() == 12; }
Object* BodyObject(const Collision2D& c) {
  if (c.rigidbody) return c.rigidbody->object();
  return c.collider ? c.collider->object() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- AudioSaw

void AudioSaw::Visit(FieldVisitor& v) {
  v.Field("audioS", audioS);
  v.Field("checkStop", checkStop);
  v.Field("checkWhenVisible", checkWhenVisible);
}

void AudioSaw::Awake() {
  if (!audioS) audioS.Reset(GetComponent<AudioSource>());
}

void AudioSaw::Stop() {
  if (AudioSource* a = audioS.get()) a->Stop();
}

void AudioSaw::Play() {
  // The check keeps a repeated call from restarting a sound that is already running.
  if (AudioSource* a = audioS.get(); a && !a->isPlaying()) a->Play();
}

void AudioSaw::OnEnable() {
  EventDispatcher::RegisterListener(EventID::ActiveAudio, EventCallback(this, "AudioSaw", [this](Component*, const EventParam& p) {
                                      StopAudio(p.AsBool(true));
                                    }));
  // Silent until OnBecameVisible or an ActiveAudio event starts it.
  Stop();
}

// Removal passes the same owner and name as the registration, with no function.
void AudioSaw::OnDisable() { EventDispatcher::RemoveListener(EventID::ActiveAudio, EventCallback(this, "AudioSaw", nullptr)); }

void AudioSaw::OnBecameVisible() {
  if (!mech::MuteAll() && mech::SoundFX() && checkStop) Play();
  checkWhenVisible = true;
}

void AudioSaw::OnBecameInvisible() {
  Stop();
  checkWhenVisible = false;
}

// The flag is stored even while off screen, so a saw switched on out of view starts when it
// becomes visible, and one switched off stays quiet when it scrolls in.
void AudioSaw::StopAudio(bool active) {
  checkStop = active;
  if (active && checkWhenVisible && !mech::MuteAll()) Play();
  else Stop();
}

// ---------------------------------------------------------------- PlayAudioVisible

void PlayAudioVisible::Visit(FieldVisitor& v) {
  v.Field("isCollision", isCollision);
  v.Field("useY", useY);
  v.Field("useAngularVer", useAngularVer);
}

void PlayAudioVisible::Awake() {
  audioSource.Reset(GetComponent<AudioSource>());
  rigidBody.Reset(GetComponent<Rigidbody2D>());
}

void PlayAudioVisible::Start() {
  // Outside collision mode Update sets the volume from motion, so it starts at 0 to avoid a burst
  // before the first update. Nothing here starts playback in that mode; the source has to be
  // playing already.
  if (AudioSource* a = audioSource.get(); a && !isCollision) a->volume = 0;
}

void PlayAudioVisible::Update() {
  AudioSource* a = audioSource.get();
  Rigidbody2D* rb = rigidBody.get();
  if (isCollision || !a || !rb) return;
  bool sound = mech::SoundFX();
  Vec2 v = rb->velocity();
  if (useY) {
    a->volume = std::fabs(v.y) * 0.1f;
  } else {
    a->volume = (std::fabs(v.x) > 1 && sound) ? std::fabs(v.x) * 0.1f : 0.f;
  }
  // Runs last, so spin replaces whatever volume the linear speed gave. An angular velocity of -6
  // gives 0.6; 1 or less gives silence.
  if (useAngularVer) {
    float w = std::fabs(rb->angularVelocity());
    a->volume = (w > 1 && sound) ? w * 0.1f : 0.f;
  }
}

void PlayAudioVisible::OnCollisionEnter2D(const Collision2D& c) {
  if (!isCollision || !mech::SoundFX()) return;
  Object* o = BodyObject(c);
  if (o && o->CompareTag("Player"))
    if (AudioSource* a = audioSource.get()) a->Play();
}

// ---------------------------------------------------------------- PanAudio

void PanAudio::Visit(FieldVisitor& v) {
  v.Field("audioSource", audioSource);
  v.Field("setSoundValue", setSoundValue);
  v.Field("volumeValue", volumeValue);
}

void PanAudio::Awake() {
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
}

void PanAudio::OnEnable() {
  EventDispatcher::RegisterListener(EventID::SetSound, EventCallback(this, "PanAudio", [this](Component*, const EventParam& p) {
                                      SetAudio(p.AsBool(true));
                                    }));
  // Picks up the current setting at once, since changes made while disabled were not heard.
  SetAudio(mech::SoundFX());
}

void PanAudio::OnDisable() { EventDispatcher::RemoveListener(EventID::SetSound, EventCallback(this, "PanAudio", nullptr)); }

void PanAudio::SetAudio(bool enable) {
  AudioSource* a = audioSource.get();
  if (!a) return;
  // The event's flag can switch the sound off but not force it on: the stored setting must already
  // be on when the event is sent.
  bool on = enable && !mech::MuteAll() && mech::SoundFX();
  // Volume mode leaves the source enabled and just silences it; the other mode switches the
  // component itself.
  if (setSoundValue) a->volume = on ? volumeValue : 0.f;
  else a->SetEnabled(on);
}

// ---------------------------------------------------------------- SoundFadeDistance

void SoundFadeDistance::Visit(FieldVisitor& v) {
  v.Field("audios", audios);
  v.Field("playerRange", playerRange);
  int mask = static_cast<int>(playerLayer.value);
  v.Field("playerLayer", mask);
  playerLayer = LayerMask(static_cast<uint32_t>(mask));
  v.Field("smoothSpeed", smoothSpeed);
  v.Field("maxVolume", maxVolume);
  v.Field("minVolume", minVolume);
  v.Field("fadeLeft", fadeLeft);
  v.Field("fadeRight", fadeRight);
}

void SoundFadeDistance::Awake() {
  if (!audios) audios.Reset(GetComponent<AudioSource>());
}

float SoundFadeDistance::SmoothStep(float from, float to, float t) {
  // Without the clamp, a long frame could push t past 1, where the cubic turns back down.
  t = Clamp01(t);
  float s = 3 * t * t - 2 * t * t * t;
  return from + (to - from) * s;
}

void SoundFadeDistance::Update() {
  float dt = engine().time().deltaTime;
  if (AudioSource* a = audios.get()) {
    // The current volume is fed back as the start, so this is a gradual approach and not a timed
    // fade. With smoothSpeed 2 and a 0.02 s frame, t = 0.04 and s is about 0.0047, so the first
    // step from 0 towards 0.3 adds about 0.0014. For small t the step grows with its square, so
    // doubling smoothSpeed makes it nearly four times larger.
    if (playerInRange) a->volume = SmoothStep(a->volume, maxVolume, smoothSpeed * dt);
    else if (a->volume > 0) a->volume = SmoothStep(a->volume, minVolume, smoothSpeed * dt);
  }
  // Measured after the blend, so the volume reacts one frame after a character enters or leaves.
  playerInRange = Physics2D::OverlapCircle(transform().position().xy(), playerRange, playerLayer) != nullptr;
}

// ---------------------------------------------------------------- landing sounds

void MetalTouchGround::Visit(FieldVisitor& v) {
  v.Field("notGround", notGround);
  v.Field("isVisible", isVisible);
  v.Field("playOnce", playOnce);
}

void MetalTouchGround::OnCollisionEnter2D(const Collision2D& c) {
  // notGround picks the trigger: layer 12 sounds on every landing, while a stone sounds once.
  if (!notGround) {
    if (Layer12(c)) mech::Shot("MetalGround");
    return;
  }
  Object* o = BodyObject(c);
  bool stone = (o && o->CompareTag("Stone")) || (c.collider && c.collider->object()->CompareTag("Stone"));
  // A stone that hits off screen does not use up the single play, because playOnce is set only
  // when the sound is made.
  if (stone && isVisible && !playOnce) {
    playOnce = true;
    mech::Shot("MetalGround");
  }
}

void StoneFallAudio::OnCollisionEnter2D(const Collision2D& c) {
  if (!Layer12(c)) return;
  if (shakePro) mech::Shake(shakePro.get(), "SmallExplosion");
  mech::Shot("StoneFalls");
}

void DamageSounds::Visit(FieldVisitor& v) {
  v.Field("damageSfx", damageSfx);
  v.Field("damageSfxVolume", damageSfxVolume);
}

void DamageSounds::OnCollisionEnter2D(const Collision2D& c) {
  Object* o = BodyObject(c);
  if (!o || !o->CompareTag("Player")) return;
  if (auto* a = GetComponent<AudioSource>()) a->PlayOneShot(damageSfx, damageSfxVolume);
}

void Shake52::OnTriggerEnter2D(Collider2D* other) {
  if (!mech::HasTag(other, "Box") || !shaking) return;
  CameraShake* s = mech::SceneShake();
  // An empty preset list would leave no valid index to draw.
  if (!s || s->ShakePresets.empty()) return;
  s->Shake(Random::Range(0, static_cast<int>(s->ShakePresets.size())));
}

TWINROLL_COMPONENT(AudioSaw);
TWINROLL_COMPONENT(PlayAudioVisible);
TWINROLL_COMPONENT(PanAudio);
TWINROLL_COMPONENT(SoundFadeDistance);
TWINROLL_COMPONENT(MetalTouchGround);
TWINROLL_COMPONENT(StoneFallAudio);
TWINROLL_COMPONENT(DamageSounds);
TWINROLL_COMPONENT(Shake52);
