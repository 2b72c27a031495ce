/*
 * Finds the character behind an object or collider and applies harm to it. Damage goes through
 * HealthManager by the character's colour, while knockback is written straight into the
 * character's fields. A null character is ignored throughout.
 */
#include "mechanics/Harm.h"

#include "gameplay/character/HealthManager.h"
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"

using namespace engine;

namespace mechanics {

PlayerController* PlayerOf(const Object* o) { return o ? o->GetComponentInParent<PlayerController>() : nullptr; }

PlayerController* PlayerOf(const Collider2D* c) {
  if (!c) return nullptr;
  // The body's object is tried first, then the collider's own parents.
  if (Rigidbody2D* rb = c->attachedRigidbody())
    if (PlayerController* pc = PlayerOf(rb->object())) return pc;
  return PlayerOf(c->object());
}

void Hurt(PlayerController* pc, float damage, const Object* source) {
  if (!pc) return;
  if (HealthManager* hm = HealthManager::Find()) hm->HurtPlayer(damage, pc->typePlayer, source);
}

void Knockback(PlayerController* pc, float hazardX) {
  if (!pc) return;
  pc->knockbackCounter = pc->knockbackLength;
  // A character at x 3 hit by a hazard at x 5 is knocked from the right; equal positions count as
  // from the left.
  pc->knockFromRight = pc->transform().position().x < hazardX;
}

void HurtWithKnockback(PlayerController* pc, float damage, const Object* source) {
  if (!pc) return;
  Hurt(pc, damage, source);
  Knockback(pc, source ? source->transform().position().x : pc->transform().position().x);
}

// Walks every object of the loaded scenes until it finds a match, so a call costs more as scenes
// grow. Inactive panels and those being destroyed do not count.
bool VictoryShown() {
  if (!Engine::HasCurrent()) return false;
  // The victory panel belongs to the outcome layer; it is found by its registered name.
  for (Scene* s : Engine::Current().scenes().loadedScenes())
    for (const auto& o : s->objects())
      if (o->activeInHierarchy() && !o->destroying())
        for (const auto& c : o->components())
          if (std::string_view(c->TypeName()) == "VictoryPanel") return true;
  return false;
}

}  // namespace mechanics
