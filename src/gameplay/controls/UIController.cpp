/*
 * Runs the home screen: it fills the labels, picks the page to show, loads levels and grants
 * advert rewards. Awake sets the reward labels and the map position, then Start sets the lives
 * label and chooses the opening page. UIControllerButton translates the action string stored in a
 * scene into a call on the controller. Each reward handler plays a sound and asks for an advert,
 * and its callback changes GameData before posting UpdateData, so listeners that read the balance
 * see the new value.
 */
#include "gameplay/controls/UIController.h"

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfig.h"
#include "foundation/GameData.h"
#include "gameplay/pickups/CoinMath.h"
#include "gameplay/GameplayServices.h"
#include "platform/core/Engine.h"
#include "platform/ui/Selectable.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
const char* kInfinity = "\xE2\x88\x9E";  // "∞"
void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* x = t.get()) x->text = s;
}
void PostUpdateData(Component* sender) { GameTool::EventDispatcher::PostEvent(GameTool::EventID::UpdateData, sender); }
}  // namespace

void UIController::Visit(FieldVisitor& v) {
  v.Field("livesTXT", livesTXT);
  v.Field("watchAdsCoin", watchAdsCoin);
  v.Field("timeRewardCoin", timeRewardCoin);
  v.Field("scrollSnapRect", scrollSnapRect);
  v.Field("LeaderBoardPanel", LeaderBoardPanel);
}

void UIController::Awake() {
  // A duplicate controller stops here and leaves the labels and pages alone.
  if (!CheckInstance()) return;
  SetText(watchAdsCoin, std::to_string(GameConfig::CoinAdReward));
  SetText(timeRewardCoin, std::to_string(GameConfig::CoinTimeReward));
  if (!PageOpen().empty()) gameplay::ShowPage(PageOpen());
  if (PageSnapper* pager = scrollSnapRect.get()) pager->GoToPage(0, true);
}

void UIController::Start() {
  UpDateLives();
  // The flag lives in the session, not in this component, so it outlasts a reload of the home
  // scene: the first visit shows the default page, later ones "GameTitle".
  if (fistOpen()) {
    fistOpen() = false;
    gameplay::ShowDefaultPage();
  } else {
    gameplay::ShowPage("GameTitle");
  }
}

// Shows the infinity sign whatever heart value GameData holds.
void UIController::UpDateLives() { SetText(livesTXT, kInfinity); }

void UIController::OnPressClickLevel(int level) {
  // Level 1 is build index 3. With 10 scenes in the build list the highest level accepted is 7, at
  // index 9; anything out of range only logs a warning.
  int index = level + 2;
  const auto& list = engine().scenes().buildList();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Log::Warning("no level scene at build index " + std::to_string(index));
    return;
  }
  gameplay::LoadSceneByName(list[static_cast<size_t>(index)].name);
}

void UIController::BtnPlay() {
  GameData* gd = GameData::I();
  // Falls back to level 1 when there is no GameData.
  gameplay::LoadSceneByName("LEVEL_" + std::to_string(gd ? gd->CurrentLevel() : 1));
}

void UIController::OnPressOpenLife() {
  gameplay::PlaySound("button");
  gameplay::ShowPage("RefillPage");
}

void UIController::OpenLeaderBoard() {
  gameplay::PlaySound("button");
  if (Object* p = LeaderBoardPanel.get()) p->SetActive(true);
}

void UIController::OnPressRefill(int id) {
  gameplay::PlaySound("button");
  // Any id other than 0 ends after the button sound.
  if (id != 0) return;
  // The callback may run after the home screen is gone, so it holds a Ref instead of a raw this
  // pointer.
  Ref<UIController> self(this);
  API::Instance()->ShowReward(
      [self](bool ok) {
        if (!ok) return;
        // GameData is fetched when the advert ends, so the life is added to the heart count of
        // that moment.
        if (GameData* gd = GameData::I()) gd->SetHeart(gameplay::ClampedSum(gd->Heart(), 1));
        PostUpdateData(self.get());
        gameplay::Toast("You Got 1 Life");
      },
      RewardPlaceID::None);
}

void UIController::OnPressWatchAdsGetCoin() {
  gameplay::PlaySound("button");
  Ref<UIController> self(this);
  API::Instance()->ShowReward(
      [self](bool ok) {
        if (!ok) return;
        // Read once per callback, so the coins added and the number in the toast agree.
        int amount = FirebaseRemote::Instance()->gameRemoteDF.coinReward;
        if (GameData* gd = GameData::I()) gd->SetCoin(gameplay::ClampedSum(gd->Coin(), amount));
        PostUpdateData(self.get());
        gameplay::Toast("You Got " + std::to_string(amount) + " Gold");
      },
      RewardPlaceID::GetCoinAds);
}

void UIController::OnPressWatchAdsGetLife() {
  gameplay::PlaySound("button");
  Ref<UIController> self(this);
  API::Instance()->ShowReward(
      [self](bool ok) {
        if (!ok) return;
        // The amount comes from GameConfig, unlike the coin reward, which comes from the remote
        // configuration.
        int amount = GameConfig::LivesAdReward;
        if (GameData* gd = GameData::I()) gd->SetHeart(gameplay::ClampedSum(gd->Heart(), amount));
        PostUpdateData(self.get());
        gameplay::Toast("You Got " + std::to_string(amount) + " Live");
      },
      RewardPlaceID::None);
}

void UIControllerButton::Visit(FieldVisitor& v) {
  v.Field("action", action);
  v.Field("argument", argument);
}

void UIControllerButton::Awake() {
  if (auto* b = GetComponent<Button>()) {
    Ref<UIControllerButton> self(this);
    b->AddListener([self] {
      // Does nothing if this component is gone by the time the Button is pressed. The action is
      // read at the press, not at binding.
      if (self) self->Invoke();
    });
  }
}

void UIControllerButton::Invoke() {
  // Falls back to a search when no instance is registered; if that finds nothing either, the press
  // is ignored.
  UIController* ui = UIController::Exists() ? UIController::Instance() : engine().FindObjectOfType<UIController>();
  if (!ui) return;
  // Names must match exactly, including case: "play" would only log the warning. Just "ClickLevel"
  // and "Refill" use the argument.
  if (action == "Play") ui->BtnPlay();
  else if (action == "ClickLevel") ui->OnPressClickLevel(argument);
  else if (action == "OpenLife") ui->OnPressOpenLife();
  else if (action == "OpenLeaderBoard") ui->OpenLeaderBoard();
  else if (action == "Life") ui->OnPressLife();
  else if (action == "Refill") ui->OnPressRefill(argument);
  else if (action == "WatchAdsGetCoin") ui->OnPressWatchAdsGetCoin();
  else if (action == "WatchAdsGetLife") ui->OnPressWatchAdsGetLife();
  else Log::Warning("UIControllerButton: unknown action '" + action + "'");
}

TWINROLL_COMPONENT(UIController);
TWINROLL_COMPONENT(UIControllerButton);
