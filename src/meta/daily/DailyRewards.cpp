#include "meta/daily/DailyRewards.h"

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfig.h"
#include "gameplay/GameplayServices.h"
#include "meta/MetaClock.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/KeyValueStore.h"
#include "foundation/UIManager.h"
#include "services/API.h"
#include "services/SmallServices.h"
#include "platform/core/Engine.h"

using namespace engine;
using GameTool::EventID;

// ---------------------------------------------------------------- DayOfReward

void DayOfReward::Visit(FieldVisitor& v) {
  v.Field("idDay", idDay);
  v.Field("dayName", dayName);
  v.Field("check", check);
  v.Field("light", light);
}

void DayOfReward::OnEnable() {
  if (Text* t = dayName.get()) t->text = "DAY " + std::to_string(idDay + 1);
}

void DayOfReward::ADayShow(int state) {
  state_ = state;
  if (Object* c = check.get()) c->SetActive(state == -1);
  if (Object* l = light.get()) l->SetActive(state == 0);
}

// ---------------------------------------------------------------- DailyRewards

void DailyRewards::Visit(FieldVisitor& v) {
  v.Field("listDay", listDay);
  v.Field("btnClaim", btnClaim);
  v.Field("btnClaimX2", btnClaimX2);
  v.Field("btnClaimSkin", btnClaimSkin);
  v.Field("listIdSkin", listIdSkin);
  v.Field("listSkeletonRed", listSkeletonRed);
  v.Field("listSkeletonBlue", listSkeletonBlue);
  v.Field("scrollRect", scrollRect);
}

int DailyRewards::Today() { return meta::DayOfYear(meta::DeviceNow()); }

bool DailyRewards::ShouldShow(bool nextLevelPressed) {
  GameData* gd = meta::Data();
  if (!gd) return false;
  const int d = Today();
  const int day = gd->Day();
  return (gd->FirstDay() < d && !nextLevelPressed && day >= 1 && day <= 6 && d != gd->DayClamReward()) ||
         (day == 0 && gd->CurrentLevel() >= meta::LevelShowDaily());
}

namespace {
int TodayForFirstDay() {
  if (auto n = meta::NetworkNow()) return meta::DayOfYear(*n);
  return DailyRewards::Today();
}
}  // namespace

void DailyRewards::OnEnable() {
  GameData* gd = meta::Data();
  if (!gd) return;
  if (!wired_) {
    wired_ = true;
    if (Button* b = btnClaim.get()) b->AddListener([this] { Claim(); });
    if (Button* b = btnClaimSkin.get()) b->AddListener([this] { Claim(); });
    if (Button* b = btnClaimX2.get()) b->AddListener([this] { ClaimX2(); });
  }
  claimed_ = false;
  API::IsBannerShowing() = false;
  if (gd->Day() == 0) gd->SetFirstDay(TodayForFirstDay());
  const int day = gd->Day();
  for (auto* r : {&btnClaim, &btnClaimX2, &btnClaimSkin})
    if (Button* b = r->get()) {
      b->interactable = true;
      b->object()->SetActive(false);
    }
  if (day == 1 || day == 4) {
    if (Button* b = btnClaimSkin.get()) b->object()->SetActive(true);
  } else {
    if (Button* b = btnClaimX2.get()) b->object()->SetActive(true);
    StartSequence(ShowClaimLater());
  }
  for (size_t i = 0; i < listDay.size(); ++i)
    if (DayOfReward* t = listDay[i].get()) {
      t->OnEnable();
      t->ADayShow(static_cast<int>(i) < day ? -1 : static_cast<int>(i) == day ? 0 : 1);
    }
  previews_.assign(listIdSkin.size(), {});
  for (size_t i = 0; i < listIdSkin.size(); ++i) {
    if (i < listSkeletonRed.size()) previews_[i].red = listSkeletonRed[i];
    if (i < listSkeletonBlue.size()) previews_[i].blue = listSkeletonBlue[i];
    previews_[i].Wear(listIdSkin[i], "idle_home");
  }
}

void DailyRewards::Update() {
  for (auto& p : previews_)
    if (p.pending()) p.Apply();
}

Sequence DailyRewards::ShowClaimLater() {
  co_await Wait(3);
  if (Button* b = btnClaim.get(); b && !claimed_) b->object()->SetActive(true);
}

void DailyRewards::Claim() {
  gameplay::PlaySound("button");
  GameData* gd = meta::Data();
  if (!gd || claimed_) return;
  gd->SetDayClamReward(Today());
  Grant(false);
}

void DailyRewards::ClaimX2() {
  gameplay::PlaySound("button");
  if (claimed_) return;
  Ref<DailyRewards> self(this);
  meta::ShowReward(meta::RewardPlaceID::X2DailyReward, [self](bool ok) {
    if (ok && self && !self->claimed_) self->Grant(true);
  });
}

void DailyRewards::Grant(bool doubled) {
  GameData* gd = meta::Data();
  const int day = gd->Day();
  const int k = doubled ? 2 : 1;
  const auto& R = GameConfig::DailyReward;
  auto skin = [&](size_t i) {
    if (i < listIdSkin.size()) meta::UnlockAndWear(listIdSkin[i]);
  };
  switch (day) {
    case 0:
      gd->SetCoin(gd->Coin() + R[0] * k);
      gameplay::Toast("+ " + std::to_string(R[0] * k) + " COINS");
      break;
    case 1: skin(0); break;
    case 2:
      gd->SetHeart(gd->Heart() + R[2] * k);
      gameplay::Toast("+ " + std::to_string(R[2] * k) + " LIVES");
      break;
    case 3:
      gd->SetCoin(gd->Coin() + R[3] * k);
      gameplay::Toast("+ " + std::to_string(R[3] * k) + " COINS");
      break;
    case 4: skin(1); break;
    case 5:
      gd->SetHeart(gd->Heart() + R[5] * k);
      gameplay::Toast("+ " + std::to_string(R[5] * k) + " LIVES");
      break;
    case 6:
      skin(2);
      gd->SetHeart(gd->Heart() + R[7] * k);
      gd->SetCoin(gd->Coin() + R[6] * k);
      gameplay::Toast("+ " + std::to_string(R[7] * k) + (doubled ? " LIVES \n+ " : " LIVES\n+ ") + std::to_string(R[6] * k) + " COINS");
      break;
    default: return;  // the calendar is done
  }
  AfterClaim();
}

void DailyRewards::AfterClaim() {
  GameData* gd = meta::Data();
  claimed_ = true;
  const int day = gd->Day();
  if (day >= 0 && day < static_cast<int>(listDay.size()))
    if (DayOfReward* t = listDay[static_cast<size_t>(day)].get()) t->ADayShow(-1);
  gd->SetFirstDay(TodayForFirstDay());
  gd->SetDay(day + 1);
  meta::Post(EventID::UpdateData, this);
  meta::Post(EventID::TrialSkin, this);
  for (auto* r : {&btnClaim, &btnClaimX2, &btnClaimSkin})
    if (Button* b = r->get()) b->interactable = false;
  StartSequence(CloseLater());
}

Sequence DailyRewards::CloseLater() {
  co_await Wait(1.2);
  Close();
}

void DailyRewards::Close() {
  gameplay::PlaySound("button");
  object()->SetActive(false);
  meta::ShowWinElement();
}

// ---------------------------------------------------------------- DailyGIfts

void DailyGIfts::Visit(FieldVisitor& v) {
  v.Field("day", day);
  v.Field("collectTxt", collectTxt);
  v.Field("collectBtn", collectBtn);
  v.Field("requestAdsPanel", requestAdsPanel);
  v.Field("btnImage", btnImage);
  v.Field("canOpenBtnSprite", canOpenBtnSprite);
  v.Field("closedBtnSprite", closedBtnSprite);
}

double DailyGIfts::SecondsSinceLast() {
  auto last = meta::ParseTime(KeyValueStore::GetString("timneDaily"));
  if (!last) return 1e12;
  return static_cast<double>(meta::DeviceNow().seconds - last->seconds);
}

void DailyGIfts::SetLook(bool open, const std::string& term, bool usable) {
  if (Text* t = collectTxt.get()) {
    t->term = term;
    t->text = term;
  }
  if (Button* b = collectBtn.get()) b->interactable = usable;
  if (Image* img = btnImage.get()) img->sprite = open ? canOpenBtnSprite : closedBtnSprite;
}

void DailyGIfts::Start() {
  KeyValueStore::SetInt("GotoDaily", 1);
  if (!wired_) {
    wired_ = true;
    if (Button* b = collectBtn.get()) b->AddListener([this] { Collect(); });
  }
  Draw();
}

void DailyGIfts::Draw() {
  GameData* gd = meta::Data();
  const int d = gd ? gd->Day() : 0;
  if (day == 0 && d == 0) SetLook(true, "Collect", true);
  else if (day < d) SetLook(true, "Collected", false);
  else SetLook(false, "DAY " + std::to_string(day + 1), false);
}

void DailyGIfts::Update() {
  GameData* gd = meta::Data();
  if (!gd) return;
  const int d = gd->Day();
  if (d < 1 || d > 3 || day != d) return;
  // A clock set back before the last collection counts as no time passed.
  if (SecondsSinceLast() >= 86400) SetLook(true, "Collect", true);
  else SetLook(false, "DAY " + std::to_string(day + 1), false);
}

void DailyGIfts::Collect() {
  GameData* gd = meta::Data();
  if (!gd) return;
  if (Button* b = collectBtn.get(); b && !b->interactable) return;
  KeyValueStore::SetInt("ReawardReady", 0);
  auto offer = [this](int amount, bool hearts) {
    // The advert-offer panel: its yes button doubles by advert, its no button gives the amount.
    Object* p = requestAdsPanel.get();
    RequestAdsDaily* r = p ? p->GetComponent<RequestAdsDaily>() : nullptr;
    if (!r && engine::Engine::HasCurrent()) r = engine::Engine::Current().FindObjectOfType<RequestAdsDaily>(true);
    if (!r) return;
    r->AddRewardEvent(hearts, amount);
    if (Object* panel = r->panel ? r->panel.get() : r->object()) panel->SetActive(true);
  };
  switch (day) {
    case 0:
      if (gameplay::ActiveBuildIndex() == 3) {
        gd->SetHeart(gd->Heart() + GameConfig::day1);
        meta::Post(EventID::UpdateData, this);
        gameplay::Toast("You Got " + std::to_string(GameConfig::day1) + " Live");
      } else {
        offer(GameConfig::day1, true);
      }
      break;
    case 1: offer(200, false); break;
    case 2: offer(4, true); break;
    case 3:
      KeyValueStore::SetInt("3", 1);
      gameplay::ShowPage("NewSkin");
      break;
    default: break;
  }
  KeyValueStore::SetString("timneDaily", engine::services::FormatCivilTime(meta::DeviceNow()));
  gd->SetDay(gd->Day() + 1);
  Draw();
}

void DailyGIfts::Close() {
  if (gameplay::ActiveBuildIndex() == 3) gameplay::ShowPage("CompletedPage");
  else if (GameTool::UIManager* ui = GameTool::UIManager::Instance()) ui->ShowPreviousPage();
}

TWINROLL_COMPONENT(DayOfReward);
TWINROLL_COMPONENT(DailyRewards);
TWINROLL_COMPONENT(DailyGIfts);
