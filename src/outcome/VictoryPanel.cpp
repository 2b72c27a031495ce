/*
 * Runs the home and result screen and holds the small components used around it. InitMenu picks
 * home, failed or won from two shared flags; a win may first give way to a new skin, the daily
 * reward or the lottery before the win buttons appear. Play and skip lead to a level load, while
 * the reward buttons pay out in advert callbacks that do nothing unless the advert was watched.
 * Coin payouts start an animation that announces the new total to the coin labels. The flags live
 * outside the component, so the order in which the click handlers and InitMenu write them matters.
 */
#include "outcome/VictoryPanel.h"

#include <algorithm>
#include <ctime>

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfig.h"
#include "foundation/GameData.h"
#include "foundation/MyTransitionMask.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/hud/AddItem.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/SetupLevel.h"
#include "gameplay/pickups/CoinMath.h"
#include "outcome/OutcomeFlow.h"
#include "outcome/OutcomeSession.h"
#include "outcome/TextData.h"
#include "platform/anim/FrameAnimator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Prefabs.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"

using namespace engine;
using GameTool::EventDispatcher;
using GameTool::EventID;

namespace {
void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* x = t.get()) x->text = s;
}
// For handlers that take arguments: the callable gets the panel by reference, and only after the
// Ref has shown that it still exists. Awake's own bind does the same for plain methods.
template <class F>
void BindTo(const Ref<Button>& b, VictoryPanel* self, F f) {
  if (Button* btn = b.get()) {
    Ref<Component> ref(self);
    btn->AddListener([ref, f] {
      if (auto* me = static_cast<VictoryPanel*>(ref.get())) f(*me);
    });
  }
}
Button* ButtonOf(const Ref<Object>& o) { return o ? o->GetComponent<Button>() : nullptr; }
}  // namespace

// These accessors return references to values stored outside the component, so an assignment such
// as isHome() = true changes the shared value itself.
bool& VictoryPanel::isHome() { return VictoryPanelValues::isHome(); }
bool& VictoryPanel::isLose() { return VictoryPanelValues::isLose(); }
int& VictoryPanel::coinCollectOfLevel() { return VictoryPanelValues::coinCollectOfLevel(); }
bool& VictoryPanel::isNextClick() { return OutcomeSession::Current().isNextClick; }
bool& VictoryPanel::isShowOtherPanel() { return OutcomeSession::Current().isShowOtherPanel; }

void VictoryPanel::Visit(FieldVisitor& v) {
  v.Field("objectCompleted", objectCompleted);
  v.Field("objectFailed", objectFailed);
  v.Field("objectHome", objectHome);
  v.Field("titleLevel", titleLevel);
  v.Field("playHomeBtn", playHomeBtn);
  v.Field("objBtnPlay", objBtnPlay);
  v.Field("doubleRewardBtn", doubleRewardBtn);
  v.Field("noThanksBtn", noThanksBtn);
  v.Field("btnSkipLevel", btnSkipLevel);
  v.Field("btnRestartLevel", btnRestartLevel);
  v.Field("dailyPanel", dailyPanel);
  v.Field("lottery", lottery);
  v.Field("newSkinCage", newSkinCage);
  v.Field("notiSpin", notiSpin);
  v.Field("notiGift", notiGift);
  v.Field("numberCoin", numberCoin);
  v.Field("coinTextDoub", coinTextDoub);
  v.Field("coinReward", coinReward);
  v.Field("heartReward", heartReward);
  v.Field("coinRewardObj", coinRewardObj);
  v.Field("target", target);
  v.Field("effectTransform", effectTransform);
  v.Field("gameParent", gameParent);
  v.Field("liveEffect", liveEffect);
  v.Field("liveTargetAds", liveTargetAds);
  v.Field("coinIntanceReward", coinIntanceReward);
  v.Field("listBG", listBG);
  v.Field("BG", BG);
  v.Field("giftSke", giftSke);
  v.Field("skeletonAnimationShop", skeletonAnimationShop);
  v.Field("selectLevelBtn", selectLevelBtn);
  v.Field("watchCoinBtn", watchCoinBtn);
  v.Field("watchHeartBtn", watchHeartBtn);
}

void VictoryPanel::Awake() {
  // A panel that fails the instance check binds no buttons.
  if (!CheckInstance()) return;
  auto bind = [this](Button* b, void (VictoryPanel::*m)()) {
    if (!b) return;
    Ref<Component> ref(this);
    b->AddListener([ref, m] {
      if (auto* me = static_cast<VictoryPanel*>(ref.get())) (me->*m)();
    });
  };
  BindTo(Ref<Button>(ButtonOf(playHomeBtn)), this, [](VictoryPanel& p) { p.PlayButtonClick(false); });
  BindTo(Ref<Button>(ButtonOf(objBtnPlay)), this, [](VictoryPanel& p) { p.PlayButtonClick(false); });
  BindTo(Ref<Button>(ButtonOf(noThanksBtn)), this, [](VictoryPanel& p) { p.PlayButtonClick(true); });
  bind(ButtonOf(doubleRewardBtn), &VictoryPanel::DoubleRewardClick);
  bind(ButtonOf(btnSkipLevel), &VictoryPanel::SkipLevelButtonClick);
  BindTo(Ref<Button>(ButtonOf(btnRestartLevel)), this, [](VictoryPanel& p) { p.PlayButtonClick(false); });
  bind(selectLevelBtn.get(), &VictoryPanel::SelectLevelButtonClick);
  bind(watchCoinBtn.get(), &VictoryPanel::WatchAdsToCoin);
  bind(watchHeartBtn.get(), &VictoryPanel::WatchAdsToLive);
}

void VictoryPanel::OnEnable() {
  EventDispatcher::RegisterListener(EventID::TrialSkin, GameTool::EventCallback(this, &VictoryPanel::CheckPopupNoiitication));
  EventDispatcher::RegisterListener(EventID::UpdateData, GameTool::EventCallback(this, &VictoryPanel::CheckPopupNoiitication));
  // Runs on every enable, so showing the page again repeats the whole choice of mode.
  InitMenu();
}

void VictoryPanel::OnDisable() {
  EventDispatcher::RemoveListener(EventID::TrialSkin, GameTool::EventCallback(this, &VictoryPanel::CheckPopupNoiitication));
  EventDispatcher::RemoveListener(EventID::UpdateData, GameTool::EventCallback(this, &VictoryPanel::CheckPopupNoiitication));
}

// Accepts an unset reference, which lets a scene leave out objects it does not use.
void VictoryPanel::Show(const Ref<Object>& o, bool on) {
  if (Object* x = o.get()) x->SetActive(on);
}

// Upper bounds are inclusive: level 16 gives 0, 17 gives 1, 46 gives 2 and 47 gives 3.
int VictoryPanel::BackgroundIndex(int level) {
  if (level <= 16) return 0;
  if (level <= 31) return 1;
  if (level <= 46) return 2;
  return 3;
}

int VictoryPanel::Today() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_yday starts at 0, so 1 January gives 1 and the last day of a leap year gives 366. The day
  // follows local time.
  return local.tm_yday + 1;
}

void VictoryPanel::InitMenu() {
  // Time may still be stopped by an earlier page, and the game-time waits started from here, such
  // as the one in FailedButtons, would then never finish.
  engine().time().timeScale = 1;
  if (auto* mask = engine().FindObjectOfType<MyTransitionMask>()) mask->UseNoneAnim();
  CheckPopupNoiitication();
  // Must be cleared before CanShowDailyReward is asked, because that method refuses while the flag
  // is set.
  isNextClick() = false;
  isShowOtherPanel() = false;
  // The index is capped at the last sprite, so a shorter list repeats its final background. The
  // check for an empty list also keeps size() - 1 from wrapping around.
  if (Image* bg = BG.get(); bg && !listBG.empty())
    bg->sprite = listBG[std::min<size_t>(BackgroundIndex(outcome::CurrentLevel()), listBG.size() - 1)];
  const auto& remote = FirebaseRemote::Instance()->gameRemote;
  SetText(coinReward, "+" + AbbrevationUtility::AbbreviateNumber(remote.coinReward));
  SetText(heartReward, "+" + AbbrevationUtility::AbbreviateNumber(remote.heartReward));
  // Home is tested before the lose flag, so it wins when both are set.
  if (isHome()) {
    Show(objectHome, true);
    Show(titleLevel, true);
    Show(playHomeBtn, true);
    Show(objectFailed, false);
    Show(objectCompleted, false);
    return;
  }
  Show(playHomeBtn, false);
  Show(objectHome, false);
  if (isLose()) {
    Show(objectCompleted, false);
    Show(titleLevel, false);
    Show(objectFailed, true);
    StartSequence(FailedButtons());
    return;
  }
  Show(objectFailed, false);
  GameData* gd = GameData::I();
  // An id of -1 means no skin is waiting. Otherwise the cage takes the screen, and neither the
  // daily reward nor the win buttons are set up in this pass.
  if (gd && gd->RescueSkinID() != -1 && newSkinCage) {
    Show(newSkinCage, true);
    return;
  }
  // The call itself switches the daily panel on or off. When it is on, the win elements are left
  // for a later ShowWinElement.
  if (CanShowDailyReward(Today())) {
    isShowOtherPanel() = true;
    return;
  }
  ShowWinElement();
}

// The skip button stands alone for three seconds of game time before restart joins it.
Sequence VictoryPanel::FailedButtons() {
  Show(btnSkipLevel, true);
  Show(btnRestartLevel, false);
  co_await Wait(3);
  Show(btnRestartLevel, true);
}

// Also the handler for TrialSkin and UpdateData, so the shop icon is judged afresh whenever the
// coins or skins may have changed.
void VictoryPanel::CheckPopupNoiitication() {
  Show(notiSpin, false);
  Show(notiGift, false);
  StartSequence(ShopIcon());
}

Sequence VictoryPanel::ShopIcon() {
  co_await Until([this] { return skeletonAnimationShop.get() != nullptr; });
  GameData* gd = GameData::I();
  // Serves as a ceiling and as the result when no skin qualifies. With unowned skins at 3000 and
  // 5000 the price ends at 3000, so a balance of 4000 plays "get".
  int price = 500000;
  for (size_t id = 1; id < GameConfig::SkinCost.size(); ++id) {
    int cost = GameConfig::SkinCost[id];
    // Entries without a positive cost cannot be bought with coins and must not pull the minimum
    // down to 0. Index 0 is left out by the loop itself.
    if (cost <= 0 || (gd && gd->CheckSkinUnlock(static_cast<int>(id)))) continue;
    price = std::min(price, cost);
  }
  cheapest_ = price;
  const bool canBuy = gd && gd->Coin() >= price;
  if (auto entry = skeletonAnimationShop->SetAnimation(0, canBuy ? "get" : "idle", true)) entry->timeScale = 1;
}

bool VictoryPanel::CanShowDailyReward(int d) {
  GameData* gd = GameData::I();
  if (!gd) return false;
  const int levelShowDaily = FirebaseRemote::Instance()->gameRemote.levelShowDaily;
  // Day 0 depends only on the level reached. Days 1 to 6 need a date after FirstDay and no claim
  // today: with Day 2, FirstDay 40 and DayClamReward 41, d = 42 shows the panel and d = 41 does
  // not.
  bool show = (gd->FirstDay() < d && !isNextClick() && gd->Day() >= 1 && gd->Day() <= 6 && d != gd->DayClamReward()) ||
              (gd->Day() == 0 && gd->CurrentLevel() >= levelShowDaily);
  // Covers the day 0 case too, which does not test the flag above.
  if (isNextClick()) show = false;
  if (!dailyPanel) return false;  // no daily-reward panel in this scene: nothing stands in front
  Show(dailyPanel, show);
  return show;
}

void VictoryPanel::ShowWinElement() {
  engine().time().timeScale = 1;
  const int level = outcome::CurrentLevel();
  // On levels 6, 12, 18 and so on the lottery comes first and the method returns early.
  // ShowLottery then sets justShowLottery, so the next call goes on to the win elements. On level
  // 30, where the review request is also due, that request therefore waits for the second call
  // when there is a lottery.
  if (level % 6 == 0 && !justShowLottery && lottery) {
    isShowOtherPanel() = true;
    StartSequence(LotteryLater());
    return;
  }
  Show(objectCompleted, true);
  Show(titleLevel, false);
  Show(objectFailed, false);
  if (level % 10 == 0) StartSequence(ReviewLater());
  SetText(coinTextDoub, "+" + std::to_string(coinCollectOfLevel()));
  SetText(numberCoin, "+" + std::to_string(coinCollectOfLevel()));
  // Passing false shows the play button however many coins were collected.
  ActiveButton(false);
}

Sequence VictoryPanel::LotteryLater() {
  co_await Wait(0.5);
  ShowLottery();
}

Sequence VictoryPanel::ReviewLater() {
  co_await Wait(0.5);
  ++OutcomeSession::Current().reviewRequests;
  Log::Info("review prompt requested");
}

void VictoryPanel::ShowLottery() {
  // Set before the panel opens, so a ShowWinElement call made from then on does not start the
  // lottery again.
  justShowLottery = true;
  Show(lottery, true);
}

void VictoryPanel::ActiveButton(bool isActive) {
  Show(noThanksBtn, false);
  // Doubling needs both the caller's consent and at least 300 coins; 299 still gives the plain
  // play button. The no-thanks button is hidden first in either case and comes back only through
  // NoThanksLater.
  if (coinCollectOfLevel() >= 300 && isActive) {
    Show(doubleRewardBtn, true);
    Show(objBtnPlay, false);
    StartSequence(NoThanksLater());
  } else {
    Show(objBtnPlay, true);
    Show(doubleRewardBtn, false);
  }
}

Sequence VictoryPanel::NoThanksLater() {
  co_await WaitRealtime(4);
  // Tested after the wait, because the advert may have been watched during those four seconds and
  // the button would then have nothing left to decline.
  if (!isClickDoubleAds) Show(noThanksBtn, true);
}

void VictoryPanel::WatchAdsToCoin() {
  Ref<Component> self(this);
  API::Instance()->ShowReward(
      [self](bool watched) {
        auto* me = static_cast<VictoryPanel*>(self.get());
        if (!watched || !me) return;
        const int r = FirebaseRemote::Instance()->gameRemoteDF.coinReward;
        SetText(me->numberCoin, "+" + std::to_string(r));
        GameData* gd = GameData::I();
        // The total is worked out before SetCoin below. With 200 coins and a reward of 50 the
        // animation gets 250; computed after the payment it would be 300.
        me->StartSequence(me->CoinShow(0, gameplay::ClampedSum(gd ? gd->Coin() : 0, r)));
        if (gd) gd->SetCoin(gameplay::ClampedSum(gd->Coin(), r));
      },
      RewardPlaceID::GetCoinAds);
}

void VictoryPanel::WatchAdsToLive() {
  Ref<Component> self(this);
  API::Instance()->ShowReward(
      [self](bool watched) {
        auto* me = static_cast<VictoryPanel*>(self.get());
        if (!watched || !me) return;
        if (AddItem* item = me->engine().FindObjectOfType<AddItem>()) item->ShowItem(GameConfig::LivesAdReward, 1);
        me->StartSequence(me->HeartShow());
        // Hearts are saved at once, while HeartShow announces them with UpdateData only after its
        // flight effects have been started.
        if (GameData* gd = GameData::I()) gd->SetHeart(gameplay::ClampedSum(gd->Heart(), GameConfig::LivesAdReward));
      },
      RewardPlaceID::GetHeartAds);
}

Sequence VictoryPanel::HeartShow() {
  co_await WaitRealtime(0.5);
  // Caps the effect at ten flying hearts; the number of hearts granted is not affected.
  const int n = std::clamp(GameConfig::LivesAdReward, 0, 10);
  for (int i = 0; i < n; ++i) {
    co_await WaitRealtime(0.1);
    Object* from = effectTransform.get();
    Object* parent = gameParent.get();
    // A missing piece skips this heart but not the rest of the sequence, so the UpdateData at the
    // end is still posted.
    if (!from || !parent || liveEffect.empty()) continue;
    auto* frt = from->GetComponent<RectTransform>();
    // A zero vector counts as no recorded start position, and the source then stays where it is.
    if (frt && coinRewardObjStartTrans != Vec3{}) frt->SetAnchoredPosition(coinRewardObjStartTrans.xy());
    Object* heart = Prefabs::Instantiate(engine(), liveEffect, *object()->scene(), &parent->transform(), {});
    if (!heart) continue;
    auto* hrt = heart->GetComponent<RectTransform>();
    auto* trt = liveTargetAds ? liveTargetAds->GetComponent<RectTransform>() : nullptr;
    if (!hrt || !frt || !trt) continue;
    Vec2 start = frt->ScreenCenter() + Vec2{0, -4 * 40.f};
    hrt->SetScreenPosition(start);
    // The heart can be destroyed before its tween ends, so the callbacks go through Refs and check
    // them.
    Ref<RectTransform> ref(hrt);
    Ref<Object> h(heart);
    TweenVec2(start, trt->ScreenCenter(), 0.2f, [ref](Vec2 p) {
      if (RectTransform* r = ref.get()) r->SetScreenPosition(p);
    }).SetUpdate(true).SetTarget(heart).OnComplete([h] {
      if (Object* o = h.get()) Object::Destroy(o);
      gameplay::PlaySound("star");
    });
  }
  EventDispatcher::PostEvent(EventID::UpdateData, this);
}

void VictoryPanel::DoubleRewardClick() {
  Ref<Component> self(this);
  API::Instance()->ShowReward(
      [self](bool watched) {
        auto* me = static_cast<VictoryPanel*>(self.get());
        if (!watched || !me) return;
        GameData* gd = GameData::I();
        // As in WatchAdsToCoin, the new balance is computed before AddCoin pays, or the level's
        // coins would be counted twice in the animation.
        me->StartSequence(me->CoinShow(0.5f, gameplay::ClampedSum(gd ? gd->Coin() : 0, coinCollectOfLevel())));
        // Keeps a NoThanksLater that is still waiting from bringing its button back.
        me->isClickDoubleAds = true;
        me->AddCoin();
        // Stops a second claim for the same level.
        if (Button* b = ButtonOf(me->doubleRewardBtn)) b->interactable = false;
        me->ActiveButton(false);
      },
      RewardPlaceID::x2CoinHome);
}

void VictoryPanel::AddCoin() {
  if (GameData* gd = GameData::I()) gd->SetCoin(gameplay::ClampedSum(gd->Coin(), coinCollectOfLevel()));
}

// The argument is ignored, so play, restart and no-thanks all start the saved current level. If
// that level is past the end or its scene is not in the build, the panel returns to home mode
// instead.
void VictoryPanel::PlayButtonClick(bool) {
  isHome() = false;
  isNextClick() = true;
  outcome::ResetCarriedLevelValues();
  const int level = outcome::CurrentLevel();
  if (level > outcome::LevelCount() || !outcome::SceneInBuild(outcome::LevelSceneName(level))) {
    gameplay::Toast(outcome::kComingSoon);
    // Must be set before InitMenu, which reads it to choose the mode. InitMenu also clears the
    // isNextClick set above.
    isHome() = true;
    InitMenu();
    return;
  }
  outcome::LoadLevelOrComingSoon(level);
}

void VictoryPanel::SkipLevelButtonClick() {
  const int level = outcome::CurrentLevel();
  // Both checks come before the advert, so nobody watches one for a level that cannot be loaded.
  // With 60 levels, level 60 is refused here, and level 59 goes on only if the scene for 60
  // exists.
  if (level >= outcome::LevelCount()) {
    gameplay::Toast(outcome::kCommingSoonSkip);
    return;
  }
  if (!outcome::SceneInBuild(outcome::LevelSceneName(level + 1))) {
    gameplay::Toast(outcome::kComingSoon);
    return;
  }
  Ref<Component> self(this);
  API::Instance()->ShowReward(
      [self](bool watched) {
        auto* me = static_cast<VictoryPanel*>(self.get());
        if (!watched || !me) return;
        if (HealthManager* hm = HealthManager::Find()) hm->isPlaying = false;
        // Boss progress and the other carried values are cleared before the load, so the next
        // level does not inherit them.
        LevelManager::headBossSave() = 0;
        outcome::ResetCarriedLevelValues();
        GameData* gd = GameData::I();
        if (gd) gd->SetCurrentLevel(gameplay::ClampedSum(gd->CurrentLevel(), 1));
        // CurrentLevel is read again here because the line above has just advanced it.
        if (outcome::CurrentLevel() <= outcome::LevelCount()) {
          outcome::LoadLevelOrComingSoon(outcome::CurrentLevel());
        } else {
          gameplay::Toast(outcome::kComingSoon);
          isHome() = true;
        }
      },
      RewardPlaceID::SkipLevelHome);
}

void VictoryPanel::SelectLevelButtonClick() {
  gameplay::PlaySound("button");
  gameplay::ShowPage("SelectLevelPage");
}
void VictoryPanel::SpinButtonClick() {
  gameplay::PlaySound("button");
  gameplay::ShowPage("SpinPage");
}
void VictoryPanel::GiftButtonClick() {
  gameplay::PlaySound("button");
  gameplay::ShowPage("GiftPage");
}
void VictoryPanel::SkinShopButtonClick() {
  gameplay::PlaySound("button");
  gameplay::ShowPage("SkinShopPage");
}
void VictoryPanel::OpenSkin() { gameplay::ShowPage("SkinPage"); }
void VictoryPanel::OnPressOpenShop() {
  gameplay::PlaySound("button");
  gameplay::ShowPage("SkinPage");
}

// The icon pops in after `wait`, starts to fly one second later and lands half a second after
// that, just as AddCoins goes out. With a wait of 0.5 that means 0.5, 1.5 and 2.0 seconds. The
// total is the final balance, since the coin label counts up to the value it receives.
Sequence VictoryPanel::CoinShow(float wait, int total) {
  co_await WaitRealtime(wait);
  Object* icon = coinRewardObj.get();
  RectTransform* irt = icon ? icon->GetComponent<RectTransform>() : nullptr;
  outcome::PopInCoinIcon(icon, coinRewardObjStartTrans, isScale);
  gameplay::PlaySound("CoinAppear");
  Ref<Component> self(this);
  // Scheduled apart from the flight, so the label still counts when the icon or the target is
  // missing.
  DelayedCall(1.5f, [self, total] { EventDispatcher::PostEvent(EventID::AddCoins, self.get(), static_cast<double>(total)); }, true);
  co_await WaitRealtime(1);
  if (irt && target) {
    auto* trt = target->GetComponent<RectTransform>();
    Vec2 from = irt->ScreenCenter();
    // A target without a RectTransform makes both ends equal, and the icon then shrinks on the
    // spot.
    Vec2 to = trt ? trt->ScreenCenter() : from;
    Ref<RectTransform> ref(irt);
    TweenVec2(from, to, 0.5f, [ref](Vec2 p) {
      if (RectTransform* r = ref.get()) r->SetScreenPosition(p);
    }).SetUpdate(true).SetTarget(icon).OnComplete([self] {
      // The flag was handed to PopInCoinIcon above; it is cleared once the flight is over.
      if (auto* me = static_cast<VictoryPanel*>(self.get())) me->isScale = false;
    });
    DOScale(icon->transform(), 0.f, 0.5f).SetUpdate(true);
  }
}

// ---- small result components

void EffectWin::Visit(FieldVisitor& v) { v.Field("effect", effect); }
void EffectWin::Start() { StartSequence(Run()); }
Sequence EffectWin::Run() {
  co_await Wait(0.2);
  for (auto& o : effect)
    if (Object* x = o.get()) x->SetActive(true);
}

void DoubleReward::Awake() {
  if (auto* b = GetComponent<Button>()) {
    Ref<Component> self(this);
    b->AddListener([self] {
      if (auto* me = static_cast<DoubleReward*>(self.get())) me->DoubleAds();
    });
  }
}
void DoubleReward::DoubleAds() {
  Ref<Component> self(this);
  API::Instance()->ShowReward(
      [self](bool watched) {
        // The panel is needed only as the sender of the event, so the coins are paid even if this
        // component has gone by now.
        if (!watched) return;
        LevelManager* lm = LevelManager::Find();
        if (GameData* gd = GameData::I(); gd && lm) gd->SetCoin(gameplay::ClampedSum(gd->Coin(), lm->score));
        EventDispatcher::PostEvent(EventID::UpdateData, self.get());
      },
      RewardPlaceID::None);
}

void CoinSlider::Visit(FieldVisitor& v) {
  v.Field("starParent", starParent);
  v.Field("stars", stars);
}
void CoinSlider::EnableStarParent(float t) {
  if (Object* p = starParent.get()) p->SetActive(true);
  for (size_t i = 0; i < stars.size(); ++i)
    if (Image* s = stars[i].get()) {
      // Undoes the fade left by an earlier FadeLater, which ends at an alpha of 0.3.
      s->color = Color::White();
      // Counts from zero, so t = 0 lights one star, t = 2 lights three and a negative t none.
      s->object()->SetActive(t >= static_cast<float>(i));
    }
  StartSequence(FadeLater());
}
Sequence CoinSlider::FadeLater() {
  co_await Wait(2.5);
  for (auto& r : stars) {
    Image* s = r.get();
    if (!s) continue;
    Ref<Image> ref(s);
    Ref<Object> parent = starParent;
    TweenFloat(1, 0.3f, 0.5f, [ref](float a) {
      if (Image* i = ref.get()) i->color.a = a;
    }).SetTarget(s->object()).OnComplete([parent] {
      if (Object* p = parent.get()) p->SetActive(false);
    });
  }
}

void AnimButton::Visit(FieldVisitor& v) {
  v.Field("from", from);
  v.Field("to", to);
  v.Field("duration", duration);
}
void AnimButton::OnEnable() {
  // Sets the starting size first, so the pulse runs between `from` and `to` whatever scale the
  // button had before.
  transform().SetLocalScale(Vec2{from.x, from.y});
  DOScale(transform(), Vec2{to.x, to.y}, duration).SetLoops(-1, LoopType::Yoyo).SetUpdate(true).SetEase(Ease::InOutQuad);
}
// The pulse loops without end, so it has to be killed here; otherwise each new enable would add
// another one on the same object.
void AnimButton::OnDisable() { KillTweens(object()); }

void FadeText::Update() {
  if (auto* t = GetComponent<Text>(); t && t->color.a > 0) {
    // The step is per update, not per second: full alpha takes about 100 updates to reach 0. The
    // colour is also forced to white.
    t->color = Color{1, 1, 1, std::max(0.f, t->color.a - 0.01f)};
  }
}

void GamePanel::Visit(FieldVisitor& v) {
  v.Field("keyCounter", keyCounter);
  v.Field("heartCounter", heartCounter);
  v.Field("healthBar", healthBar);
  v.Field("livesBar", livesBar);
}
void GamePanel::Start() {
  SetupLevel* setup = SetupLevel::Find();
  // A scene without SetupLevel counts as an ordinary level and shows the heart counter. Exactly
  // one counter of the pair is switched on, and the health and lives bars below follow the same
  // pattern.
  const bool rescue = setup && setup->levelType == SetupLevel::LevelType::RescueLevel;
  if (Object* o = keyCounter.get()) o->SetActive(rescue);
  if (Object* o = heartCounter.get()) o->SetActive(!rescue);
  const bool health = FirebaseRemote::Instance()->gameRemote.hasHealth;
  if (Object* o = healthBar.get()) o->SetActive(health);
  if (Object* o = livesBar.get()) o->SetActive(!health);
}

void New_Flag::Visit(FieldVisitor& v) {
  v.Field("sprites", sprites);
  v.Field("controllers", controllers);
}
void New_Flag::Start() {
  SetupLevel* setup = SetupLevel::Find();
  // Jungle uses entry 0; other maps, and a scene without SetupLevel, use entry 1. A list too short
  // for the index leaves the component as it was.
  const size_t i = setup && setup->typeMap == TypeMap::Jungle ? 0 : 1;
  if (auto* sr = GetComponent<SpriteRenderer>(); sr && i < sprites.size()) sr->sprite = sprites[i];
  if (auto* fa = GetComponent<FrameAnimator>(); fa && i < controllers.size()) fa->controllerName = controllers[i];
}

void TextEnd::Start() {
  // The number shown is two above the current level: at 5 the text reads Level 7.
  if (auto* t = GetComponent<Text>()) t->text = "Level " + std::to_string(outcome::CurrentLevel() + 2);
}

// The collider is not examined, so whatever enters the trigger hides the object.
void Warning::OnTriggerEnter2D(Collider2D*) { object()->SetActive(false); }

TWINROLL_COMPONENT(VictoryPanel);
TWINROLL_COMPONENT(EffectWin);
TWINROLL_COMPONENT(DoubleReward);
TWINROLL_COMPONENT(CoinSlider);
TWINROLL_COMPONENT(AnimButton);
TWINROLL_COMPONENT(FadeText);
TWINROLL_COMPONENT(GamePanel);
TWINROLL_COMPONENT(New_Flag);
TWINROLL_COMPONENT(TextEnd);
TWINROLL_COMPONENT(Warning);
