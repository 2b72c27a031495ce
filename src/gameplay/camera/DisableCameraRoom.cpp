/*
 * Counts player- and danger-tagged colliders in the trigger; entry and exit use the same tags to
 * keep the count balanced.
 */
#include "gameplay/camera/DisableCameraRoom.h"

#include "gameplay/GameplayServices.h"
#include "platform/camera/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void DisableCameraRoom::Visit(FieldVisitor& v) {
  v.Field("cameraRoom", cameraRoom);
  v.Field("stone", stone);
  v.Field("count", count);
}

void DisableCameraRoom::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  bool danger = other->CompareTag("Dangers");
  if (!danger && !other->CompareTag("Player")) return;
  ++count;
  if (danger) {
    if (CameraShake* shake = engine().FindObjectOfType<CameraShake>()) shake->Shake("LargeExplosion");
    gameplay::PlaySound("bossJump");
  }
  // Testing for exactly 2 keeps a third entry from starting another sequence. The hook is tested
  // before the call because calling an empty `std::function` throws.
  if (count == 2 && stone && IsBridgeExempt() && IsBridgeExempt()(stone.get())) StartSequence(SwitchOffLater());
}

void DisableCameraRoom::OnTriggerExit2D(Collider2D* other) {
  if (!other) return;
  if (other->CompareTag("Dangers") || other->CompareTag("Player")) --count;
}

// Does not look at the count again, so leaving during the delay does not cancel the switch-off.
Sequence DisableCameraRoom::SwitchOffLater() {
  co_await Wait(kDelay);
  if (Object* room = cameraRoom.get()) room->SetActive(false);
}

TWINROLL_COMPONENT(DisableCameraRoom);
