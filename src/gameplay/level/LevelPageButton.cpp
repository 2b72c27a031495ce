/*
 * Turns a button click into a call on LevelManager, chosen by the action string from the level
 * data. Awake attaches the listener and Run looks the controller up at each click.
 */
#include "gameplay/level/LevelPageButton.h"

#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerController.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/ui/Selectable.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void LevelPageButton::Visit(FieldVisitor& v) { v.Field("action", action); }

void LevelPageButton::Awake() {
  // An unknown action is only reported; its click still plays the sound but does nothing more.
  if (action != "Respawn" && action != "GameOver")
    Log::Warning("LevelPageButton on " + object()->name() + ": unknown action '" + action + "'");
  if (auto* b = GetComponent<Button>()) {
    Ref<Component> self(this);
    b->AddListener([self] {
      if (auto* me = static_cast<LevelPageButton*>(self.get())) me->Run();
    });
  }
}

void LevelPageButton::Run() {
  LevelManager* lm = LevelManager::Find();
  if (!lm) {
    Log::Warning("LevelPageButton: no level controller in the scene");
    return;
  }
  gameplay::PlaySound("button");
  if (action == "GameOver") {
    lm->GameOver();
    return;
  }
  if (action != "Respawn") return;
  bool any = false;
  for (PlayerController* p : {lm->GetPlayerRed(), lm->GetPlayerBlue()}) {
    // Rewin sets isCheckDead, so both characters return if both fell.
    if (p && p->isCheckDead) {
      lm->RespawnPlayer(p->typePlayer);
      any = true;
    }
  }
  // With nobody to respawn, no ReviveSequence will clear this flag, and later deaths would start
  // no sequence.
  if (!any) lm->isShowRevive = false;
}

TWINROLL_COMPONENT(LevelPageButton);
