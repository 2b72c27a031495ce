/*
 * Answers a player-tagged entry with a delayed sequence that starts the fly-over.
 */
#include "gameplay/camera/CinematicsTrigger.h"

#include "platform/physics/Collider2D.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void CinematicsTrigger::Visit(FieldVisitor& v) {
  v.Field("cinematics", cinematics);
  v.Field("isCameraView", isCameraView);
}

void CinematicsTrigger::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player") || !cinematics) return;
  StartSequence(PlayLater());
}

Sequence CinematicsTrigger::PlayLater() {
  co_await Wait(kDelay);
  // Checked after the wait because several entries within the delay start several sequences; the
  // first to get here sets the flag and the others stop.
  if (isCameraView) co_return;
  isCameraView = true;
  if (CameraCinematics* c = cinematics.get()) c->Play();
}

TWINROLL_COMPONENT(CinematicsTrigger);
