/*
 * Drops pooled objects along a span while a flag is set, and sends them back after they land. The
 * trigger callbacks of SpawnObj set and clear isSpawn, and the running Spawn sequences poll it.
 * HideObj handles the return on the dropped object itself, using hiding_ to start it once per
 * activation.
 */
#include "mechanics/projectiles/SpawnObj.h"

#include "foundation/PoolKind.h"
#include "gameplay/GameplayServices.h"
#include "mechanics/Effects.h"
#include "platform/camera/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

void SpawnObj::Visit(FieldVisitor& v) {
  v.Field("pos1", pos1);
  v.Field("pos2", pos2);
  v.Field("time", time);
  v.Field("constantShaking", constantShaking);
  v.Field("arrow", arrow);
  v.Field("max", max);
}

void SpawnObj::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  isSpawn = true;
  if (constantShaking == 0) {
    constantShaking = 1;
    if (CameraShake* shake = engine().FindObjectOfType<CameraShake>()) shake->StartConstantShake(kShakePreset);
  } else {
    --constantShaking;
  }
  StartSequence(Spawn());
}

void SpawnObj::OnTriggerExit2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  isSpawn = false;
  if (CameraShake* shake = engine().FindObjectOfType<CameraShake>()) shake->StopConstantShake(kShakeFadeOut);
}

Sequence SpawnObj::Spawn() {
  ++running_;
  // The flag is tested only between drops: with time 1, a character leaving 0.4 s into a wait
  // still gets one spike 0.6 s later.
  while (isSpawn) {
    co_await Wait(time);
    Vec3 a = pos1 ? pos1->transform().position() : transform().position();
    float bx = pos2 ? pos2->transform().position().x : a.x;
    // Ordering the bounds lets pos2 lie on either side of pos1. Without pos2 both bounds are a.x,
    // so the spikes fall in one column.
    float x = Random::Range(std::min(a.x, bx), std::max(a.x, bx));
    mechanics::TakePooled(PoolKind::SpikeFall, Vec3{x, a.y, a.z});
  }
  --running_;
}

void HideObj::OnCollisionEnter2D(const Collision2D& c) {
  Object* other = c.gameObject();
  if (!other || other->CompareTag("Player") || hiding_) return;
  hiding_ = true;
  StartSequence(Hide());
}

Sequence HideObj::Hide() {
  co_await Wait(kHideDelay);
  // Pooled objects are reused, so tilt and motion are cleared before the return; otherwise the
  // next drop could start with them.
  transform().SetRotation(0);
  if (auto* rb = GetComponent<Rigidbody2D>()) {
    rb->SetRotation(0);
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  gameplay::DisablePooled(object(), 0);
}

TWINROLL_COMPONENT(SpawnObj);
TWINROLL_COMPONENT(HideObj);
