/*
 * Dresses level objects for the current theme and runs the level clock. The sprite components ask
 * SetupLevel once, in Start, so a later theme change does not reach them unless InitSprite is
 * called again; the clock rewrites its text every update.
 */
#include "gameplay/level/ThemeComponents.h"

#include <cstdio>

#include "gameplay/level/SetupLevel.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void ChangeSpriteByTheme::Visit(FieldVisitor& v) {
  v.Field("sprites", sprites);
  v.Field("spriteRenderer", spriteRenderer);
}

void ChangeSpriteByTheme::InitSprite() {
  if (!spriteRenderer) spriteRenderer.Reset(GetComponent<SpriteRenderer>());
  SpriteRenderer* sr = spriteRenderer.get();
  // The theme's numeric value is the list index. If the list is too short, the renderer keeps its
  // present sprite.
  size_t i = static_cast<size_t>(SetupLevel::CurrentTypeMap());
  if (sr && i < sprites.size()) sr->SetSprite(sprites[i]);
}

void SetSpriteArrowDirection::Visit(FieldVisitor& v) {
  v.Field("baseRenderer", baseRenderer);
  v.Field("arrowRenderer", arrowRenderer);
  v.Field("jungleBase", jungleBase);
  v.Field("jungleArrow", jungleArrow);
  v.Field("factoryBase", factoryBase);
  v.Field("factoryArrow", factoryArrow);
}

void SetSpriteArrowDirection::Start() {
  bool jungle = SetupLevel::CurrentTypeMap() == TypeMap::Jungle;
  if (SpriteRenderer* b = baseRenderer.get()) b->SetSprite(jungle ? jungleBase : factoryBase);
  if (SpriteRenderer* a = arrowRenderer.get()) a->SetSprite(jungle ? jungleArrow : factoryArrow);
}

void TimeLevel::Visit(FieldVisitor& v) { v.Field("text", text); }

void TimeLevel::Start() {
  if (!text) text.Reset(GetComponent<Text>());
  // Engine time does not begin with the level, so the clock shows the difference from this moment.
  start_ = engine().time().time;
}

std::string TimeLevel::Format(double seconds) {
  // Fractions are cut off and negative times become 0. For 3725.9 seconds the total is 3725,
  // giving 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05".
  long total = seconds > 0 ? static_cast<long>(seconds) : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", total / 3600, (total / 60) % 60, total % 60);
  return buf;
}

void TimeLevel::Update() {
  if (Text* t = text.get()) t->text = Format(engine().time().time - start_);
}

TWINROLL_COMPONENT(ChangeSpriteByTheme);
TWINROLL_COMPONENT(SetSpriteArrowDirection);
TWINROLL_COMPONENT(TimeLevel);
