/*
 * Turns a character's entry into a cheer, a stored position and a running flag animation. Entry
 * and exit both resolve the collider to its character first, through its parents and then its
 * rigid body. Entry compares this spot with the position LevelManager keeps for that colour, and
 * exit ends the cheer.
 */
#include "gameplay/pickups/CheckPoint.h"

#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerController.h"
#include "platform/anim/FrameAnimator.h"
#include "platform/physics/Collider2D.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
PlayerController* CharacterOf(Collider2D* c) {
  if (auto* p = c->object()->GetComponentInParent<PlayerController>()) return p;
  if (Rigidbody2D* rb = c->attachedRigidbody()) return rb->object()->GetComponent<PlayerController>();
  return nullptr;
}
}  // namespace

void CheckPoint::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  PlayerController* pc = CharacterOf(other);
  if (!pc) return;
  Vec3 here = transform().position();
  Vec3* remembered = nullptr;
  if (pc->typePlayer == TypePlayer::Blue) remembered = &LevelManager::currentPosBlue();
  else if (pc->typePlayer == TypePlayer::Red) remembered = &LevelManager::currentPosRed();
  if (remembered) {
    // Entering the checkpoint that is already stored stays silent, though the cheer still runs.
    // The test must precede the store below, which would make both positions equal.
    if (!(*remembered == here)) gameplay::PlaySound("checkPoint");
    pc->SetAnimFunny(1, true);
    *remembered = here;
  }
  if (Object* f = flag.get())
    if (auto* anim = f->GetComponent<FrameAnimator>()) anim->SetEnabled(true);
}

void CheckPoint::OnTriggerExit2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  if (PlayerController* pc = CharacterOf(other)) pc->SetAnimFunny(0, false);
}

TWINROLL_COMPONENT(CheckPoint);
