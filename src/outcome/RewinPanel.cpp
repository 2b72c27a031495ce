/*
 * Enabling the revive page stops game time, posts sound off and starts two sequences: one holds
 * back the give-up button, the other dresses the previews. Both revive routes end in ReviveAll,
 * which resets the heart count and respawns the dead characters through LevelManager. The coin
 * route pays and revives within the click, while the advert route does its work in a callback that
 * may run after the panel has gone.
 */
#include "outcome/RewinPanel.h"

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfig.h"
#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/pickups/CoinMath.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/LevelManager.h"
#include "outcome/PauseGame.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Selectable.h"
#include "services/API.h"

using namespace engine;
using GameTool::EventDispatcher;
using GameTool::EventID;

namespace {
template <class T>
void Bind(Button* b, T* self, void (T::*m)()) {
  if (!b) return;
  // Holding a Ref instead of the raw pointer lets a click that arrives after the component is
  // destroyed do nothing.
  Ref<Component> ref(self);
  b->AddListener([ref, m] {
    if (auto* me = static_cast<T*>(ref.get())) (me->*m)();
  });
}
}  // namespace

void RewinPanel::Visit(FieldVisitor& v) {
  v.Field("isCountDown", isCountDown);
  v.Field("closeBtn", closeBtn);
  v.Field("redSkin", redSkin);
  v.Field("blueSkin", blueSkin);
  v.Field("reviveCoinButton", reviveCoinButton);
  v.Field("reviveAdsButton", reviveAdsButton);
}

void RewinPanel::Awake() {
  Bind(reviveCoinButton.get(), this, &RewinPanel::OnPressRewin);
  Bind(reviveAdsButton.get(), this, &RewinPanel::OnPressWatchAds);
  if (Object* c = closeBtn.get()) Bind(c->GetComponent<Button>(), this, &RewinPanel::SkipButton);
}

void RewinPanel::OnEnable() {
  engine().time().timeScale = 0;
  EventDispatcher::PostEvent(EventID::SetSound, this, false);
  StartSequence(CloseDelay());
  StartSequence(ShowPreviews());
}

void RewinPanel::OnDisable() {
  if (LevelManager* lm = LevelManager::Find()) lm->isShowRevive = false;
  API::Instance()->HideBanner();
}

Sequence RewinPanel::CloseDelay() {
  if (Object* c = closeBtn.get()) c->SetActive(false);
  // Counts real time because OnEnable has set timeScale to 0, where a game-time wait would not
  // end.
  co_await WaitRealtime(kCloseDelay);
  if (Object* c = closeBtn.get()) c->SetActive(true);
}

Sequence RewinPanel::ShowPreviews() {
  co_await Until([this] { return redSkin.get() && blueSkin.get(); });
  GameData* gd = GameData::I();
  // The same id dresses both previews: with 3 selected the skins are R3 and B3, and without
  // GameData the id falls back to 1.
  const std::string id = std::to_string(gd ? gd->SkinSelectedID() : 1);
  redSkin->SetSkin("R" + id);
  redSkin->SetToSetupPose();
  blueSkin->SetSkin("B" + id);
  blueSkin->SetToSetupPose();
}

void RewinPanel::ReviveAll() {
  LevelManager* lm = LevelManager::Find();
  if (!lm) {
    Log::Warning("RewinPanel: no level controller in the scene");
    return;
  }
  LevelManager::coinReward() = lm->score;
  if (GameData* gd = GameData::I()) gd->SetHeart(1);
  if (PlayerController* blue = lm->GetPlayerBlue(); blue && blue->isCheckDead) lm->RespawnPlayer(TypePlayer::Blue);
  if (PlayerController* red = lm->GetPlayerRed(); red && red->isCheckDead) lm->RespawnPlayer(TypePlayer::Red);
}

void RewinPanel::OnPressRewin() {
  isCountDown = false;
  gameplay::PlaySound("button");
  GameData* gd = GameData::I();
  // A balance equal to the cost is enough; missing GameData is refused like a short balance.
  if (!gd || gd->Coin() < GameConfig::CostRevive) {
    isCountDown = true;
    gameplay::Toast("Out Of Coin");
    return;
  }
  gd->SetCoin(gd->Coin() - GameConfig::CostRevive);
  ReviveAll();
  // Posted after the payment and the revive, so listeners redraw with the new coin and heart
  // values.
  EventDispatcher::PostEvent(EventID::UpdateData, this);
  EventDispatcher::PostEvent(EventID::SetSound, this, true);
}

void RewinPanel::OnPressWatchAds() {
  isCountDown = false;
  gameplay::PlaySound("button");
  Ref<Component> self(this);
  API::Instance()->ShowReward(
      [self](bool watched) {
        auto* me = static_cast<RewinPanel*>(self.get());
        if (!watched || !me) return;
        // Done before the respawn, so a jump press held when the advert opened does not carry over
        // to the revived characters.
        if (PauseGame* pause = PauseGame::Find()) pause->SetUpStateButton();
        me->ReviveAll();
        if (LevelManager* lm = LevelManager::Find()) lm->isShowRevive = false;
        EventDispatcher::PostEvent(EventID::SetSound, me, true);
      },
      RewardPlaceID::Revive);
}

void RewinPanel::SkipButton() {
  gameplay::PlaySound("button");
  if (LevelManager* lm = LevelManager::Find()) lm->GameOver();
}

void RewinPanel::AddCoin() {
  GameData* gd = GameData::I();
  LevelManager* lm = LevelManager::Find();
  // The sum is clamped, and UpdateData goes out below even when nothing was added.
  if (gd && lm) gd->SetCoin(gameplay::ClampedSum(gd->Coin(), lm->score));
  EventDispatcher::PostEvent(EventID::UpdateData, this);
}

TWINROLL_COMPONENT(RewinPanel);
