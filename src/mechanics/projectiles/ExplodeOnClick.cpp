/*
 * Turns a click on the object into a shatter call at the object's own position; Awake searches the
 * children for a shatterable sprite when the level data names none.
 */
#include "mechanics/projectiles/ExplodeOnClick.h"

#include "platform/data/ComponentRegistry.h"

using namespace engine;

void ExplodeOnClick::Visit(FieldVisitor& v) {
  v.Field("shatter", shatter);
  v.Field("explosionForce", explosionForce);
}

void ExplodeOnClick::Awake() {
  if (!shatter) shatter.Reset(GetComponentInChildren<SpriteShatter>(true));
}

void ExplodeOnClick::OnPointerClick(const PointerEvent&) {
  if (SpriteShatter* s = shatter.get()) s->Shatter(transform().position().xy(), explosionForce);
}

TWINROLL_COMPONENT(ExplodeOnClick);
