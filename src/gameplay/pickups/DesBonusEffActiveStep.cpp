/*
 * Pays the whole bonus on start, so the sum does not depend on how many figures are set or shown.
 */
#include "gameplay/pickups/DesBonusEffActiveStep.h"

#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void DesBonusEffActiveStep::Start() {
  if (LevelManager* lm = LevelManager::Find()) lm->AddPoints(kBonusCoins);
  StartSequence(ShowSteps());
}

Sequence DesBonusEffActiveStep::ShowSteps() {
  for (size_t i = 0; i < coinTexts.size(); ++i) {
    // No wait before the first figure; eight figures would take about 0.7 s.
    if (i > 0) co_await Wait(kStep);
    if (Object* o = coinTexts[i].get()) o->SetActive(true);
    gameplay::PlaySound("star");
  }
}

TWINROLL_COMPONENT(DesBonusEffActiveStep);
