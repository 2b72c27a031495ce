/*
 * Runs the wheel page from enabling to reward. OnEnable fills the sectors from the remote lists,
 * restores the saved wheel angle and lets CheckTimer pick the spin button to show. StartSpin leads
 * to Spin, which fixes the prize in `index` before the wheel moves; Update merely turns the wheel
 * towards it, then PrizeLater and ShowPrize open the panel and Collect grants the reward. `index`
 * must therefore stay unchanged until Collect has run. AfterSpin saves the time of a free spin and
 * restarts the countdown, whose `timeRemaining` decides between the free and the advert button.
 */
#include "meta/spin/SpinManager.h"

#include <cmath>
#include <cstdio>

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfig.h"
#include "gameplay/GameplayServices.h"
#include "meta/MetaClock.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "services/FirebaseRemote.h"

using namespace engine;
using GameTool::EventID;

namespace {
// A missing remote list becomes an empty one, so Value and Type use their fallbacks and
// ChoosePrize gives sector 0.
std::vector<int> Of(const std::optional<std::vector<int>>& v) { return v ? *v : std::vector<int>{}; }
// Hours turned into seconds, the unit of elapsed_ and timeRemaining.
constexpr double kPeriod = GameConfig::TimeResetSpin * 3600.0;
}  // namespace

void ItemSpin::Visit(FieldVisitor& v) {
  v.Field("iconItem", iconItem);
  v.Field("amount", amount);
}

void SpinManager::Visit(FieldVisitor& v) {
  v.Field("fullCircles", fullCircles);
  v.Field("sectorsAngles", sectorsAngles);
  v.Field("sectorsAngles1", sectorsAngles1);
  v.Field("Circle", Circle);
  v.Field("listItemSpin", listItemSpin);
  v.Field("imgIcons", imgIcons);
  v.Field("btnSpin", btnSpin);
  v.Field("btnSpinAds", btnSpinAds);
  v.Field("backButton", backButton);
  v.Field("timeObject", timeObject);
  v.Field("timePackOfferText", timePackOfferText);
  v.Field("RewardPanel", RewardPanel);
  v.Field("imgReward", imgReward);
  v.Field("txtReward", txtReward);
  v.Field("x2Btn", x2Btn);
  v.Field("nothanksBtn", nothanksBtn);
  v.Field("getSkinBtn", getSkinBtn);
  v.Field("redSke", redSke);
  v.Field("blueSke", blueSke);
}

int SpinManager::Value(int i) const {
  auto v = Of(FirebaseRemote::Instance()->spin.listValueSpin);
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0;
}

// The fallback 3 matches none of the reward cases 0 (coins), 1 (lives) and 2 (skin), so an
// unlisted sector grants nothing.
int SpinManager::Type(int i) const {
  auto v = Of(FirebaseRemote::Instance()->spin.listTypeSpin);
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 3;
}

// Sectors are tried in order, each against a new number, so the values are not shares of one
// hundred: a later sector is reached only if the earlier ones miss. With {10, -1, 50} and draws 40
// and 30, sector 0 fails (10 < 40), sector 1 is skipped without a draw and sector 2 wins (50 >=
// 30). If all miss, the result is sector 0.
int SpinManager::ChoosePrize(const std::vector<int>& percents, const std::function<int()>& draw) {
  int r = draw();
  for (size_t i = 0; i < percents.size(); ++i) {
    // Zero would not exclude a sector, because a draw of 0 still meets 0 >= 0.
    if (percents[i] == -1) continue;
    if (percents[i] >= r) return static_cast<int>(i);
    r = draw();
  }
  return 0;
}

// Each entry is the upper edge of its sector, and the margins keep the stop off the edges: sector
// 1 lies between 18 and 54 and gives 19 to 52. Sector 0 straddles angle zero, so it has a fixed
// range, which an index outside the list also gets.
int SpinManager::StopAngle(int sector, const std::vector<float>& a, const std::function<int(int, int)>& range) {
  if (sector <= 0 || sector >= static_cast<int>(a.size())) return range(-17, 16);
  return range(static_cast<int>(a[static_cast<size_t>(sector - 1)]) + 1, static_cast<int>(a[static_cast<size_t>(sector)]) - 2);
}

void SpinManager::OnEnable() {
  // OnEnable can run again on the same object; adding the listeners twice would make one click act
  // twice.
  if (!wired_) {
    wired_ = true;
    auto bind = [](Ref<Button>& b, std::function<void()> f) {
      if (Button* btn = b.get()) btn->AddListener(std::move(f));
    };
    bind(btnSpin, [this] { StartSpin(false); });
    bind(btnSpinAds, [this] { StartSpin(true); });
    bind(backButton, [this] { ClosePanel(); });
    bind(x2Btn, [this] { ClickBtnX2Reward(); });
    bind(nothanksBtn, [this] { ClickBtnGetReward(); });
    bind(getSkinBtn, [this] { ClickBtnGetReward(); });
  }
  CheckTimer();
  for (size_t i = 0; i < listItemSpin.size(); ++i) {
    ItemSpin* it = listItemSpin[i].get();
    if (!it) continue;
    int type = Type(static_cast<int>(i));
    size_t icon = type >= 0 && type <= 2 ? static_cast<size_t>(type) : 4;
    if (Image* img = it->iconItem.get(); img && icon < imgIcons.size()) img->sprite = imgIcons[icon];
    if (Text* t = it->amount.get()) t->text = type == 2 ? "Skin" : "+" + std::to_string(Value(static_cast<int>(i)));
  }
  GameData* gd = meta::Data();
  int skin = gd ? gd->SkinSelectedID() : 1;
  for (auto* r : {&redSke, &blueSke})
    if (SkeletonAnimation* sa = r->get(); sa && sa->valid()) sa->SetSkin(meta::SkinName(r == &redSke, skin));
  Anim(true, "spin_red", true);
  Anim(false, "spin_blue", true);
  startAngle = gd ? gd->StartAngleSpin() : 0;
  if (Object* c = Circle.get()) c->transform().SetLocalRotation(startAngle);
  if (RewardPanel) RewardPanel->SetActive(false);
  if (SkeletonAnimation* b = blueSke.get(); b && b->valid() && !hook_) {
    Ref<SpinManager> self(this);
    // The third completed "win2" loop sends the blue skeleton back to "spin_blue". The callback
    // holds a Ref because the page may be gone when it fires, and hook_ keeps a later enable from
    // subscribing again.
    hook_ = b->state().Complete += [self](TrackEntry& t) {
      SpinManager* s = self.get();
      if (!s || !t.animation || t.animation->name != "win2") return;
      if (++s->repeatAnim >= 3) {
        s->repeatAnim = 0;
        s->Anim(false, "spin_blue", true);
      }
    };
  }
}

// A request for the animation last set is ignored, so it does not restart. The name is stored only
// once the skeleton is valid, which lets a call that came too early be repeated.
void SpinManager::Anim(bool red, const std::string& name, bool loop) {
  std::string& last = red ? lastAnimR : lastAnimB;
  if (last == name) return;
  SkeletonAnimation* sa = (red ? redSke : blueSke).get();
  if (!sa || !sa->valid()) return;
  last = name;
  sa->SetAnimation(0, name, loop);
}

// The clock is hidden along with a free spin; otherwise its state is left to the caller, which
// knows whether network time was available.
void SpinManager::ShowFree(bool free) {
  if (Button* b = btnSpin.get()) b->object()->SetActive(free);
  if (Button* b = btnSpinAds.get()) b->object()->SetActive(!free);
  if (free)
    if (Object* t = timeObject.get()) t->SetActive(false);
}

void SpinManager::CheckTimer() {
  GameData* gd = meta::Data();
  if (!gd) return;
  Button* free = btnSpin.get();
  bool freeUsable = !free || free->interactable;
  if (gd->TimeSpin().empty() && freeUsable) {
    timeRemaining = 0;
    ShowFree(true);
    StopSequence(countdown_);
    return;
  }
  // Without network time elapsed_ keeps its last value and the clock is hidden. A saved time that
  // cannot be parsed counts as a full period passed. With a two-hour period and a spin 30 minutes
  // ago, 7200 - 1800 leaves 5400 seconds.
  if (auto now = meta::NetworkNow()) {
    auto last = meta::ParseTime(gd->TimeSpin());
    // A clock set back before the last free spin counts as no time passed.
    elapsed_ = last ? std::max<double>(0, static_cast<double>(now->seconds - last->seconds)) : kPeriod;
    if (Object* t = timeObject.get()) t->SetActive(true);
  } else if (Object* t = timeObject.get()) {
    t->SetActive(false);
  }
  timeRemaining = static_cast<float>(kPeriod - elapsed_);
  ShowFree(timeRemaining <= 1);
  // Two countdowns running together would each take a second off timeRemaining, so the old one
  // stops first.
  StopSequence(countdown_);
  if (timeRemaining > 1) countdown_ = StartSequence(Countdown());
}

// Writes the time before subtracting: 5400 shows as "01:30:00", then becomes 5399. At one second
// or less the free button returns and the sequence ends.
Sequence SpinManager::Countdown() {
  while (true) {
    int s = std::max(0, static_cast<int>(timeRemaining));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    if (Text* t = timePackOfferText.get()) t->text = buf;
    timeRemaining -= 1;
    if (timeRemaining <= 1) {
      ShowFree(true);
      co_return;
    }
    co_await WaitRealtime(1);
  }
}

void SpinManager::StartSpin(bool ads) {
  gameplay::PlaySound("button");
  if (isStarted) return;
  if (ads) {
    Ref<SpinManager> self(this);
    meta::ShowReward(meta::RewardPlaceID::SpinAds, [self](bool ok) {
      if (ok && self) self->Spin();
    });
    return;
  }
  if (Button* b = btnSpin.get()) b->object()->SetActive(false);
  // AfterSpin reads this mark, so the wait for the next free spin begins when the prize is
  // collected, not when the wheel starts.
  justFreeSpin = true;
  Spin();
  meta::Post(EventID::UpdateData, this);
}

void SpinManager::SetButtons(bool on) {
  for (auto* r : {&backButton, &btnSpin, &btnSpinAds})
    if (Button* b = r->get()) b->interactable = on;
}

void SpinManager::Spin() {
  Anim(false, "win2", true);
  SetButtons(false);
  currentLerpRotationTime = 0;
  gameplay::PlaySound("Spin");
  index = ChoosePrize(Of(FirebaseRemote::Instance()->spin.listPercentSpin), [] { return Random::Range(0, 100); });
  // Random::Range leaves out its upper bound while StopAngle expects an inclusive one, hence hi +
  // 1.
  int a = StopAngle(index, sectorsAngles, [](int lo, int hi) { return Random::Range(lo, hi + 1); });
  // With a = 30 and 7 circles the target is -(30 + 2520) = -2550 degrees.
  finalAngle = -static_cast<float>(a + fullCircles * 360);
  isStarted = true;
}

void SpinManager::Update() {
  if (!isStarted) return;
  currentLerpRotationTime += engine().time().deltaTime;
  if (currentLerpRotationTime > kSpinSeconds) {
    currentLerpRotationTime = kSpinSeconds;
    isStarted = false;
    // Drops the whole turns but keeps the sign: -2550 becomes -30, the same position, so the next
    // spin starts there without a jump.
    startAngle = std::fmod(finalAngle, 360.f);
    if (GameData* gd = meta::Data()) gd->SetStartAngleSpin(startAngle);
    if (Object* c = Circle.get()) c->transform().SetLocalRotation(finalAngle);
    StartSequence(PrizeLater());
    return;
  }
  // Each frame is computed from the fixed startAngle, not the current rotation, so frame length
  // cannot shift the stop. After 5 of 10 seconds Ease(0.5) = 0.5, half the way.
  float t = Ease(currentLerpRotationTime / kSpinSeconds);
  if (Object* c = Circle.get()) c->transform().SetLocalRotation(startAngle + (finalAngle - startAngle) * t);
}

Sequence SpinManager::PrizeLater() {
  co_await Wait(0.5);
  ShowPrize();
}

// The skin text depends on whether the skin is still locked, so it has to be built before Collect
// unlocks it. An unknown type repeats the previous prize's text.
std::string SpinManager::PrizeText(int i) const {
  GameData* gd = meta::Data();
  switch (Type(i)) {
    case 2:
      if (gd && !gd->CheckSkinUnlock(Value(i))) return "Check new Skin!!!";
      return "You got " + std::to_string(FirebaseRemote::Instance()->spin.skinValueSpin) + " coins insteads!";
    case 1: return "You got " + std::to_string(Value(i)) + " lives!";
    case 0: return "You got " + std::to_string(Value(i)) + " coins!";
    default: return lastPrizeText_;
  }
}

void SpinManager::ShowPrize() {
  gameplay::PlaySound("popupCongrat");
  if (RewardPanel) RewardPanel->SetActive(true);
  GameData* gd = meta::Data();
  int type = Type(index);
  bool lockedSkin = type == 2 && gd && !gd->CheckSkinUnlock(Value(index));
  // A skin already owned is paid out in coins, so it shows the coin icon (0) and not the skin icon
  // (2).
  size_t icon = lockedSkin ? 2 : type == 2 ? 0 : type == 1 ? 1 : type == 0 ? 0 : 3;
  if (Image* img = imgReward.get(); img && icon < imgIcons.size()) img->sprite = imgIcons[icon];
  lastPrizeText_ = PrizeText(index);
  if (Text* t = txtReward.get()) t->text = lastPrizeText_;
  if (Button* b = getSkinBtn.get()) b->object()->SetActive(lockedSkin);
  if (Button* b = x2Btn.get()) b->object()->SetActive(!lockedSkin);
  if (Button* b = nothanksBtn.get()) b->object()->SetActive(false);
  // A new skin offers just its own button. For other prizes the doubling button stands alone for
  // three seconds before the plain collect button joins it.
  if (!lockedSkin) StartSequence(NoThanksLater());
}

Sequence SpinManager::NoThanksLater() {
  co_await Wait(3);
  if (Button* b = nothanksBtn.get()) b->object()->SetActive(true);
}

void SpinManager::ClickBtnGetReward() {
  gameplay::PlaySound("button");
  Collect(false);
}

void SpinManager::ClickBtnX2Reward() {
  gameplay::PlaySound("button");
  Ref<SpinManager> self(this);
  meta::ShowReward(meta::RewardPlaceID::X2SpinReward, [self](bool ok) {
    if (ok && self) self->Collect(true);
  });
}

// Pays out the sector held in `index`; a coin sector of value 50 adds 50, or 100 when doubled. The
// balance changes before UpdateData is posted, so listeners read the new total.
void SpinManager::Collect(bool doubled) {
  GameData* gd = meta::Data();
  if (!gd) return;
  int v = Value(index);
  switch (Type(index)) {
    case 2:
      if (doubled) break;  // doubling gives nothing for a skin sector
      if (gd->CheckSkinUnlock(v)) {
        int c = FirebaseRemote::Instance()->spin.skinValueSpin;
        gd->SetCoin(gd->Coin() + c);
        gameplay::Toast("You got " + std::to_string(c) + " coins!");
      } else {
        gd->UnlockSkin(v);
        gameplay::Toast("You got 1 Premium Skin!!!");
      }
      break;
    case 1: {
      int n = doubled ? 2 * v : v;
      gd->SetHeart(gd->Heart() + n);
      gameplay::Toast("You got " + std::to_string(n) + " lives!");
      break;
    }
    case 0: {
      int n = doubled ? 2 * v : v;
      gd->SetCoin(gd->Coin() + n);
      gameplay::Toast("You got " + std::to_string(n) + " coins!");
      break;
    }
    default: break;
  }
  meta::Post(EventID::UpdateData, this);
  AfterSpin();
  if (RewardPanel) RewardPanel->SetActive(false);
  // Spin switched these buttons off; they stay off through the turning and the prize panel until
  // this point.
  SetButtons(true);
}

void SpinManager::AfterSpin() {
  GameData* gd = meta::Data();
  if (justFreeSpin && gd) {
    justFreeSpin = false;
    auto now = meta::NetworkNow();
    // Network time is preferred. The device time is saved only if no time is stored yet, so it
    // does not overwrite an earlier stamp.
    if (now) {
      gd->SetTimeSpin(engine::services::FormatCivilTime(*now));
      if (Object* t = timeObject.get()) t->SetActive(true);
    } else if (gd->TimeSpin().empty()) {
      gd->SetTimeSpin(engine::services::FormatCivilTime(meta::DeviceNow()));
      if (Object* t = timeObject.get()) t->SetActive(false);
    }
    elapsed_ = 0;
    timeRemaining = static_cast<float>(kPeriod);
    ShowFree(false);
    StopSequence(countdown_);
    countdown_ = StartSequence(Countdown());
  } else {
    // An advert spin leaves the saved time and the running countdown alone and just shows the
    // button that fits the remaining time.
    if (Button* b = btnSpin.get()) b->object()->SetActive(timeRemaining <= 1);
    if (Button* b = btnSpinAds.get()) b->object()->SetActive(timeRemaining > 1);
    if (Object* t = timeObject.get()) t->SetActive(meta::NetworkNow().has_value() && timeRemaining > 1);
  }
}

void SpinManager::ClosePanel() {
  // The back button is disabled from Spin until Collect, so the page cannot be closed here with a
  // prize pending.
  if (Button* b = backButton.get(); b && !b->interactable) return;
  gameplay::PlaySound("button");
  gameplay::ShowDefaultPage();
}

TWINROLL_COMPONENT(ItemSpin);
TWINROLL_COMPONENT(SpinManager);
