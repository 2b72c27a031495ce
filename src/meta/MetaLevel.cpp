#include "meta/MetaLevel.h"

#include "gameplay/controls/Controls.h"
#include "outcome/PauseGame.h"
#include "platform/core/Engine.h"

namespace meta {

void ResetJumpButton() {
  if (!engine::Engine::HasCurrent()) return;
  if (PauseGame* p = engine::Engine::Current().FindObjectOfType<PauseGame>()) {
    p->SetUpStateButton();
    return;
  }
  for (Controlinking* c : engine::Engine::Current().FindObjectsOfType<Controlinking>()) c->ResetAll();
}

void SetGameSpeed(float s) {
  if (engine::Engine::HasCurrent()) engine::Engine::Current().time().timeScale = s;
}

}  // namespace meta
