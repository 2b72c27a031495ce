/*
 * Shows the level's score as the coin figure and offers to pay it out a second time for a rewarded
 * advert. The score is read live from LevelManager, while the payout goes into the GameData
 * balance.
 */
#include "gameplay/hud/AddCoin.h"

#include "foundation/EventDispatcher.h"
#include "foundation/GameData.h"
#include "gameplay/pickups/CoinMath.h"
#include "gameplay/level/LevelManager.h"
#include "services/API.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void AddCoin::Visit(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("btn", btn);
}

int AddCoin::LevelScore() {
  LevelManager* lm = LevelManager::Find();
  return lm ? lm->score : 0;
}

void AddCoin::Start() {
  if (Text* t = text.get()) t->text = std::to_string(LevelScore());
}

void AddCoin::DoubleCoin() {
  Ref<AddCoin> self(this);
  API::Instance()->ShowReward(
      [self](bool ok) {
        // The advert may finish after the scene is gone, so the captured reference is tested
        // before use. A refused or failed advert changes nothing.
        if (!ok || !self) return;
        int score = LevelScore();
        if (GameData* gd = GameData::I()) gd->SetCoin(gameplay::ClampedSum(gd->Coin(), score));
        GameTool::EventDispatcher::PostEvent(GameTool::EventID::UpdateData, self.get());
        // Only one extra score is added to the balance, but the figure shows both shares: a score
        // of 150 pays 150 and displays 300.
        if (Text* t = self->text.get()) t->text = std::to_string(gameplay::ClampedSum(score, score));
        if (Object* b = self->btn.get()) b->SetActive(false);
      },
      RewardPlaceID::GetCoinAds);
}

TWINROLL_COMPONENT(AddCoin);
