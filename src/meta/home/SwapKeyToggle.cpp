/*
 * Ties a UI toggle to the stored swap key setting: enabling the object shows the stored value, and
 * a change of the toggle goes through Set, which saves it and updates the off mark.
 */
#include "meta/home/SwapKeyToggle.h"

#include "gameplay/GameplayServices.h"
#include "gameplay/controls/PageFocus.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/KeyValueStore.h"
#include "platform/ui/Selectable.h"

using namespace engine;

void SwapKeyToggle::Visit(FieldVisitor& v) {
  v.Field("toggle", toggle);
  v.Field("offMark", offMark);
}

void SwapKeyToggle::Awake() {
  if (!toggle) toggle.Reset(GetComponent<Toggle>());
  if (Toggle* t = toggle.get()) {
    Ref<Component> ref(this);
    t->onValueChanged.push_back([ref](bool on) {
      if (auto* me = static_cast<SwapKeyToggle*>(ref.get())) me->Set(on);
    });
  }
}

void SwapKeyToggle::OnEnable() {
  const bool on = SwapKey::Enabled();
  if (Toggle* t = toggle.get()) t->SetIsOn(on, false);
  if (Object* m = offMark.get()) m->SetActive(!on);
}

void SwapKeyToggle::Set(bool on) {
  // Compared before the write below, while the old setting can still be read, so that the sound
  // marks a real change.
  if (on != SwapKey::Enabled()) gameplay::PlaySound("button");
  KeyValueStore::SetInt(SwapKey::kSetting, on ? 1 : 0);
  if (Object* m = offMark.get()) m->SetActive(!on);
}

TWINROLL_COMPONENT(SwapKeyToggle);
