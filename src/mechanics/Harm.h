// How a level object harms a character: through the shared health pool, naming itself as
// the source, with or without the vertical knock-back of the character controller.
#pragma once
#include "gameplay/character/PlayerController.h"
#include "platform/core/Object.h"

namespace engine {
class Collider2D;
class Component;
}  // namespace engine

namespace mechanics {

/// The character a collider or object belongs to (its own object or a parent), or null.
PlayerController* PlayerOf(const engine::Collider2D* c);
PlayerController* PlayerOf(const engine::Object* o);

/// HealthManager.HurtPlayer(damage, the character's type) with `source` named as the one
/// that asked. No knock-back. Nothing without a health pool or a character.
void Hurt(PlayerController* pc, float damage, const engine::Object* source);

/// Starts the character's knock-back: knockbackCounter = knockbackLength and
/// knockFromRight = whether the character is left of `hazardX`.
void Knockback(PlayerController* pc, float hazardX);

/// Hurt, then knock-back from `source`'s x.
void HurtWithKnockback(PlayerController* pc, float damage, const engine::Object* source);

/// True when a victory panel is in the scene (the level is won; hazards stop reacting).
bool VictoryShown();

}  // namespace mechanics
