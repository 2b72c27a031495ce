/*
 * Drives an image's alpha from pointer presses and its colour from the player-swap event, which it
 * listens to only while enabled. Enabling resets the alpha to minA and shows the hint object if
 * the integer stored under its name is 0. TurnOffTut stores 1 there, so later enables keep it
 * hidden.
 */
#include "mechanics/buttons/ButtonColor.h"

#include "foundation/EventDispatcher.h"
#include "mechanics/MechanicsCommon.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/KeyValueStore.h"

using namespace engine;
using GameTool::EventCallback;
using GameTool::EventDispatcher;
using GameTool::EventID;

void ButtonColor::Visit(FieldVisitor& v) {
  v.Field("img", img);
  v.Field("minA", minA);
  v.Field("maxA", maxA);
  v.Field("tutorials", tutorials);
  v.Field("setted", setted);
  v.Field("keyCode", keyCode);
}

void ButtonColor::SetAlpha(float a) {
  if (Image* i = img.get()) i->color.a = a;
}

void ButtonColor::OnEnable() {
  EventDispatcher::RegisterListener(EventID::SwapPlayer, EventCallback(this, &ButtonColor::OnSwapPlayer));
  setted = false;
  SetAlpha(minA);
  if (Object* t = tutorials.get()) t->SetActive(KeyValueStore::GetInt(t->name(), 0) == 0);
}

void ButtonColor::OnDisable() {
  EventDispatcher::RemoveListener(EventID::SwapPlayer, EventCallback(this, &ButtonColor::OnSwapPlayer));
}

void ButtonColor::OnSwapPlayer() {
  Image* i = img.get();
  if (!i) return;
  // Replaces the whole colour, alpha included, until the next press or release sets maxA or minA
  // again.
  i->color = mech::SelectedType() == TypePlayer::Red ? kRed : kBlue;
}

void ButtonColor::SetColorPointDown() {
  SetAlpha(maxA);
  if (setted) return;
  // Latches on the first press without active notes; an unset hook counts as none.
  if (!ProgressNotesActive || !ProgressNotesActive()) setted = true;
  if (HideProgressNotesChild) HideProgressNotesChild();
}

void ButtonColor::SetColorPointUp() { SetAlpha(minA); }

void ButtonColor::TurnOffTut() {
  Object* t = tutorials.get();
  if (!t || !t->activeSelf()) return;
  KeyValueStore::SetInt(t->name(), 1);
  t->SetActive(false);
}

TWINROLL_COMPONENT(ButtonColor);
