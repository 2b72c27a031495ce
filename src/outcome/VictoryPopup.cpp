/*
 * Runs the won-level popup, its confetti, the chapter progress bar and the strip of level notes.
 * Enabling the popup fixes the base coins and starts the needle; every frame the needle's position
 * picks the multiplier, and a button click freezes it. Both buttons end in CoinShow, which credits
 * the coins before it loads the home scene, so the balance is stored by the time the scene
 * changes. The bar and the strip are independent of the popup: they read the current level and the
 * configured level list and draw the chapter around it.
 */
#include "outcome/VictoryPopup.h"

#include <algorithm>
#include <cmath>

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfiguration.h"
#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/pickups/CoinMath.h"
#include "outcome/ItemLevel.h"
#include "outcome/OutcomeFlow.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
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
void ShowObj(Object* o, bool on) {
  if (o) o->SetActive(on);
}
const Color kZoneOn{0, 1, 0, 1};
}  // namespace

// ---- UiConfetti

void UiConfetti::Visit(FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("count", count);
  v.Field("speed", speed);
}

void UiConfetti::Play() {
  // Clears the pieces of an earlier burst first, so replaying never piles two bursts on top of
  // each other.
  Stop();
  static const Color kColours[] = {{1.f, .35f, .29f, 1}, {.25f, .66f, 1.f, 1}, {1.f, .85f, .29f, 1},
                                   {.36f, .8f, .24f, 1},  {1.f, .47f, .68f, 1}, {.61f, .42f, .94f, 1}};
  for (int i = 0; i < count; ++i) {
    Object* o = object()->scene()->CreateObject("Confetto", &transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetSize({22, 34});
    auto* im = o->AddComponent<Image>();
    im->sprite = sprite;
    im->raycastTarget = false;
    im->color = kColours[i % 6];
    // The angle lies between 20 and 160 degrees, so each piece starts upwards in a fan. With speed
    // 900 the launch speed is between 450 and 900 units per second.
    float a = Random::Range(20.f, 160.f) * 3.14159265f / 180.f;
    float sp = speed * Random::Range(0.5f, 1.f);
    pieces_.push_back({Ref<Object>(o), Vec2{std::cos(a) * sp, std::sin(a) * sp}, Random::Range(-400.f, 400.f)});
  }
  playing_ = true;
  age_ = 0;
}

void UiConfetti::Stop() {
  // A piece may already be gone, for example destroyed with its parent, so each reference is
  // checked before Destroy.
  for (auto& p : pieces_)
    if (Object* o = p.obj.get()) Object::Destroy(o);
  pieces_.clear();
  playing_ = false;
}

void UiConfetti::Update() {
  if (!playing_) return;
  // Unscaled time keeps the confetti moving while the game's time scale is 0.
  float dt = engine().time().unscaledDeltaTime;
  age_ += dt;
  for (auto& p : pieces_) {
    Object* o = p.obj.get();
    if (!o) continue;
    // Gravity of 1400 units per second squared, then sideways drag. A piece launched with an
    // upward speed of 700 peaks after 0.5 s and then falls.
    p.vel.y -= 1400 * dt;
    p.vel.x *= 1 - 0.8f * dt;
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchoredPosition(rt->anchoredPosition() + p.vel * dt);
    o->transform().SetRotation(o->transform().rotation() + p.spin * dt);
  }
  if (age_ > 3) Stop();
}

// ---- VictoryPopup

void VictoryPopup::Visit(FieldVisitor& v) {
  v.Field("valueCoin", valueCoin);
  v.Field("valueXCoin", valueXCoin);
  v.Field("listLimitPosXSlotSlider", listLimitPosXSlotSlider);
  v.Field("listTextSlotSlider", listTextSlotSlider);
  v.Field("listEffectWin", listEffectWin);
  v.Field("rewardCoinButton", rewardCoinButton);
  v.Field("noThanksButton", noThanksButton);
  v.Field("blockClickObj", blockClickObj);
  v.Field("arrowRect", arrowRect);
  v.Field("valueCoinCollectedValueText", valueCoinCollectedValueText);
  v.Field("valueRewardCoinText", valueRewardCoinText);
  v.Field("valueCoinEffectRewardText", valueCoinEffectRewardText);
  v.Field("coinRewardObj", coinRewardObj);
  v.Field("target", target);
  v.Field("coinIntanceReward", coinIntanceReward);
}

void VictoryPopup::Start() {
  // The listeners must be added once only; a second binding would run each click handler twice and
  // pay the coins twice.
  if (bound_) return;
  bound_ = true;
  // The callbacks hold a checked reference instead of a bare this, so a click arriving after the
  // popup is destroyed does nothing.
  Ref<Component> self(this);
  if (Button* b = rewardCoinButton.get())
    b->AddListener([self] {
      if (auto* me = static_cast<VictoryPopup*>(self.get())) me->RewardCoinButtonClick();
    });
  if (Button* b = noThanksButton.get())
    b->AddListener([self] {
      if (auto* me = static_cast<VictoryPopup*>(self.get())) me->NoThanksButtonClick();
    });
  // Five zones need six borders. Another count only logs a warning: Sweep refuses to run with
  // fewer than two limits, and ZoneAt uses the zones that exist.
  if (listLimitPosXSlotSlider.size() != 6)
    Log::Warning("VictoryPopup on " + object()->name() + ": listLimitPosXSlotSlider needs 6 limits, has " +
                 std::to_string(listLimitPosXSlotSlider.size()));
}

std::string VictoryPopup::RewardText() const {
  // The product is taken in 64 bits because a large coin count times 5 could overflow an int. With
  // 120 coins in an x3 zone the text is "Claim 360".
  return "Claim " + std::to_string(static_cast<long long>(valueCoin) * valueXCoin);
}

void VictoryPopup::OnEnable() {
  LevelManager* lm = LevelManager::Find();
  // A score under 100, or no level manager at all, still gives 100 coins.
  valueCoin = std::max(lm ? lm->score : 0, kMinCoins);
  if (Button* b = rewardCoinButton.get()) b->object()->SetActive(true);
  SetText(valueCoinCollectedValueText, "+" + std::to_string(valueCoin));
  SetText(valueRewardCoinText, RewardText());
  SetText(valueCoinEffectRewardText, "");
  ShowObj(blockClickObj.get(), false);
  // Timers from an earlier showing are stopped before new ones start, or an old delay could reveal
  // the button too early.
  if (noThanks_) StopSequence(noThanks_);
  noThanks_ = StartSequence(NoThanksDelay());
  if (celebrate_) StopSequence(celebrate_);
  celebrate_ = StartSequence(Celebrate());
  isGetReward = false;
  // With -1 the first zone found counts as a change, so the button text and the highlight are
  // refreshed even if the needle rests where it was last time.
  lastZone_ = -1;
  Sweep();
}

void VictoryPopup::OnDisable() {
  // Ends the chain in which each finished sweep starts the next one.
  needle_.Kill();
  for (auto& e : listEffectWin)
    if (UiConfetti* c = e.get()) c->Stop();
}

Sequence VictoryPopup::NoThanksDelay() {
  if (Button* b = noThanksButton.get()) b->object()->SetActive(false);
  co_await Wait(3);
  if (Button* b = noThanksButton.get()) b->object()->SetActive(true);
}

// Two bursts start with the sound after 0.5 s, the third one second later. Shorter effect lists
// are accepted, since every index is checked against the size.
Sequence VictoryPopup::Celebrate() {
  for (auto& e : listEffectWin)
    if (UiConfetti* c = e.get()) c->Stop();
  co_await Wait(0.5);
  gameplay::PlaySound("Victory");
  for (size_t i = 0; i < 2 && i < listEffectWin.size(); ++i)
    if (UiConfetti* c = listEffectWin[i].get()) c->Play();
  co_await Wait(1);
  if (listEffectWin.size() > 2)
    if (UiConfetti* c = listEffectWin[2].get()) c->Play();
}

// Moves the needle from where it stands to one end, then flips the direction and calls itself
// again. Starting from the current position lets the sweep resume smoothly after a declined
// advert. At 400 units per second a 500-unit leg takes 1.25 s; because of the easing that is the
// average speed, slower at the ends.
void VictoryPopup::Sweep() {
  needle_.Kill();
  RectTransform* rt = arrowRect.get();
  if (!rt || listLimitPosXSlotSlider.size() < 2) return;
  float from = rt->anchoredPosition().x;
  float to = arrowMoveLeft ? listLimitPosXSlotSlider.front() : listLimitPosXSlotSlider.back();
  float duration = std::fabs(to - from) / kNeedleSpeed;
  Ref<RectTransform> ref(rt);
  Ref<Component> self(this);
  // If the needle already stands on its goal the distance is 0; the 0.01 s floor still gives the
  // tween a positive length before it turns.
  needle_ = TweenFloat(from, to, std::max(duration, 0.01f), [ref](float x) {
              if (RectTransform* r = ref.get()) r->SetAnchoredPosition({x, r->anchoredPosition().y});
            })
                .SetEase(Ease::InOutQuad)
                .SetTarget(object())
                .OnComplete([self] {
                  auto* me = static_cast<VictoryPopup*>(self.get());
                  if (!me) return;
                  me->arrowMoveLeft = !me->arrowMoveLeft;
                  me->Sweep();
                });
}

int VictoryPopup::ZoneAt(float x) const {
  // A border belongs to the zone on its right, so the last limit itself lies in no zone. The cap
  // of 5 keeps the result a valid index into kZoneMultiplier.
  for (size_t i = 0; i + 1 < listLimitPosXSlotSlider.size() && i < 5; ++i)
    if (x >= listLimitPosXSlotSlider[i] && x < listLimitPosXSlotSlider[i + 1]) return static_cast<int>(i);
  return -1;
}

void VictoryPopup::Update() { UpdateZone(); }

void VictoryPopup::UpdateZone() {
  RectTransform* rt = arrowRect.get();
  if (!rt) return;
  int zone = ZoneAt(rt->anchoredPosition().x);
  // Outside all zones, such as exactly on the right end, the last multiplier stays in force.
  if (zone < 0) return;
  valueXCoin = kZoneMultiplier[zone];
  indexSlotSlider = zone;
  // The multiplier is stored on every call, while the text, pulse and vibration below run only
  // when the needle crosses into another zone.
  if (zone == lastZone_) return;
  if (lastZone_ >= 0 && lastZone_ < static_cast<int>(listTextSlotSlider.size()))
    if (Text* t = listTextSlotSlider[lastZone_].get()) t->color = Color::White();
  lastZone_ = zone;
  if (zone < static_cast<int>(listTextSlotSlider.size()))
    if (Text* t = listTextSlotSlider[zone].get()) {
      // A pulse still running from an earlier pass is stopped and the scale reset, so the new one
      // starts from 1. Two yoyo loops take it to 1.5 and back in 0.4 s.
      KillTweens(t->object());
      t->transform().SetLocalScale(1.f);
      t->color = kZoneOn;
      DOScale(t->transform(), 1.5f, 0.2f).SetEase(Ease::InOutQuad).SetLoops(2, LoopType::Yoyo);
    }
  SetText(valueRewardCoinText, RewardText());
  gameplay::Vibrate(HapticType::MediumImpact);
}

void VictoryPopup::StopSlider() { needle_.Kill(); }

void VictoryPopup::RewardCoinButtonClick() {
  ShowObj(blockClickObj.get(), true);
  StopSlider();
  // The needle may have moved since the last Update, so the zone is read again after the stop; the
  // amount paid then matches where the needle is seen to rest.
  UpdateZone();
  Ref<Component> self(this);
  API::Instance()->ShowReward(
      [self](bool watched) {
        auto* me = static_cast<VictoryPopup*>(self.get());
        if (!me) return;
        // Without a completed advert nothing is paid: the blocker is hidden and the needle moves
        // on, so the player can choose again.
        if (!watched) {
          ShowObj(me->blockClickObj.get(), false);
          me->Sweep();
          return;
        }
        me->isGetReward = true;
        // NoThanksDelay may still be waiting and would show the button again in the middle of the
        // coin animation, so it is stopped before the button is hidden.
        if (me->noThanks_) me->StopSequence(me->noThanks_);
        if (Button* b = me->rewardCoinButton.get()) b->object()->SetActive(false);
        if (Button* b = me->noThanksButton.get()) b->object()->SetActive(false);
        // Multiplied in 64 bits, so the clamp sees the true product and not an overflowed one.
        int amount = gameplay::ClampedSum(int64_t{me->valueCoin} * me->valueXCoin, 0);
        SetText(me->valueCoinEffectRewardText, "+" + std::to_string(amount));
        me->StartSequence(me->CoinShow(amount));
      },
      RewardPlaceID::GetRewardCoinVictory);
}

// Pays valueCoin without the multiplier and without an advert. The blocker stays up until the
// scene changes, which prevents a second payout.
void VictoryPopup::NoThanksButtonClick() {
  ShowObj(blockClickObj.get(), true);
  StopSlider();
  if (Button* b = rewardCoinButton.get()) b->object()->SetActive(false);
  if (Button* b = noThanksButton.get()) b->object()->SetActive(false);
  SetText(valueCoinEffectRewardText, "+" + std::to_string(valueCoin));
  StartSequence(CoinShow(valueCoin));
}

// Takes about 2.5 s: the icon appears, the new total is announced after 1 s, the coins are stored
// after 2 s, and the icon flies to the target for the last 0.5 s. The waits use real time, so a
// stopped game clock cannot hold up the payout.
Sequence VictoryPopup::CoinShow(int amount) {
  co_await Wait(0);
  GameData* gd = GameData::I();
  const int total = gameplay::ClampedSum(gd ? gd->Coin() : 0, amount);
  Object* icon = coinRewardObj.get();
  RectTransform* irt = icon ? icon->GetComponent<RectTransform>() : nullptr;
  outcome::PopInCoinIcon(icon, coinRewardObjStartTrans, isScale);
  gameplay::PlaySound("CoinAppear");
  co_await WaitRealtime(1);
  EventDispatcher::PostEvent(EventID::AddCoins, this, static_cast<double>(total));
  co_await WaitRealtime(1);
  // Adds to the balance as it is now instead of storing the total computed earlier, so coins
  // gained or spent during the two waits are not lost.
  if (gd) gd->SetCoin(gameplay::ClampedSum(gd->Coin(), amount));
  if (irt && target) {
    auto* trt = target->GetComponent<RectTransform>();
    Vec2 from = irt->ScreenCenter();
    // If the target has no RectTransform the icon shrinks where it is.
    Vec2 to = trt ? trt->ScreenCenter() : from;
    Ref<RectTransform> ref(irt);
    TweenVec2(from, to, 0.5f, [ref](Vec2 p) {
      if (RectTransform* r = ref.get()) r->SetScreenPosition(p);
    }).SetUpdate(true).SetTarget(icon);
    DOScale(icon->transform(), 0.f, 0.5f).SetUpdate(true);
  }
  co_await WaitRealtime(0.5);
  isScale = false;
  CloseButtonClick();
}

void VictoryPopup::CloseButtonClick() {
  // From startInterLv on, without an advert reward, the load goes through the interstitial
  // placement GameOver, which shows nothing and answers at once.
  gameplay::LoadSceneByName("Home");
}

// ---- LevelProgressManager

void LevelProgressManager::Visit(FieldVisitor& v) {
  v.Field("itemLevel", itemLevel);
  v.Field("slider", slider);
  v.Field("normalSize", normalSize);
  v.Field("specialSize", specialSize);
  v.Field("selectedImage", selectedImage);
}

void LevelProgressManager::OnEnable() {
  // One branch is a temporary, so the list is a copy that lives until the end of this method.
  const auto& list = GameConfiguration::Exists() ? GameConfiguration::Instance()->levelSceneData.levels
                                                 : std::vector<LevelProgressData::LevelProgress>{};
  const int count = static_cast<int>(list.size());
  // The value may equal count, once the last level is passed. It is then no valid index, which is
  // why each entry is checked against count below.
  currentLevel = std::clamp(outcome::CurrentLevel(), 0, count);
  const int n = static_cast<int>(itemLevel.size());
  if (n == 0) return;
  // Each chapter has as many levels as there are icons. With 10 icons and level 23 the chapter
  // starts at entry 20 and the position is 3, so icons 0 to 3 are marked and the bar fills to 3/9.
  chapterStart_ = n * (currentLevel / n);
  a_ = currentLevel % n;
  marked_ = 0;
  for (int j = 0; j < n; ++j) {
    ItemLevel* item = itemLevel[j].get();
    if (!item) continue;
    const int entry = chapterStart_ + j;
    const bool exists = entry < count;
    item->object()->SetActive(exists);
    if (!exists) continue;
    const bool boss = list[entry].levelType == LevelProgressData::LevelType::Boss;
    const int type = static_cast<int>(list[entry].levelType);
    // Indexed by the LevelType value, so the order must follow that enum and a new type needs its
    // own entry here. The boss picture has no %d and looks the same whether reached or not.
    static const char* kIcon[] = {"pages/note_rescue_%d", "pages/boss", "pages/note_coin_%d", "pages/note_bonus_%d"};
    std::string pic = kIcon[type];
    if (auto p = pic.find("%d"); p != std::string::npos) pic.replace(p, 2, std::to_string(j <= a_ ? 0 : 2));
    Vec2 size = boss ? specialSize : normalSize;
    item->SetSizeIcon(size.x, size.y, pic);
    if (j <= a_) {
      item->SetBackGroundLevel(selectedImage);
      ++marked_;
    }
  }
  // The bar runs from the first icon to the last, so n icons have n - 1 gaps. A single icon uses 1
  // to avoid dividing by zero.
  const float span = n > 1 ? static_cast<float>(n - 1) : 1.f;
  float from = (a_ - 1) / span;
  target_ = a_ / span;
  Image* bar = slider.get();
  if (!bar) return;
  LevelManager* lm = LevelManager::Find();
  bar->fillAmount = std::max(from, 0.f);
  // After a lost level the bar shows its final fill at once, with no growth.
  if (lm && lm->isGameFailed) {
    bar->fillAmount = target_;
    return;
  }
  StartSequence(Grow(from, target_));
}

Sequence LevelProgressManager::Grow(float from, float to) {
  // Forty steps of 0.02 s make about 0.8 s of growth. The step > 0 test keeps the loop from
  // running forever if the two ends are equal.
  const float step = (to - from) / 40.f;
  for (float x = from; step > 0 && x < to; x += step) {
    if (Image* bar = slider.get()) bar->fillAmount = std::max(x, 0.f);
    co_await WaitRealtime(0.02);
  }
  co_await WaitRealtime(2);
  // The loop stops short of the goal, so the exact value is set here.
  if (Image* bar = slider.get()) bar->fillAmount = to;
}

void LevelProgressManager::Start() {
  LevelManager* lm = LevelManager::Find();
  // A lost level must not advance the furthest level reached.
  if (lm && lm->isGameFailed) return;
  GameData* gd = GameData::I();
  if (!gd) return;
  gd->SetMaxReachedLevel(gd->CurrentLevel());
  // CurrentLevel is left as it is: after the last level it stays one past it, so the
  // all-done paths (the splash goes home, the next-level action says "Coming Soon!") apply.
}

// ---- LevelNote

void LevelNote::Visit(FieldVisitor& v) {
  v.Field("normal", normal);
  v.Field("rescue", rescue);
  v.Field("coin", coin);
}

Object* LevelNote::Child(int i) const {
  const auto& ch = transform().children();
  return i < static_cast<int>(ch.size()) ? ch[i]->object() : nullptr;
}

// Hides all three children, then shows the one for this type. A boss level shows none and leaves
// shownChild() at -1.
void LevelNote::UpdateImage(int type, int state) {
  for (int i = 0; i < 3; ++i) ShowObj(Child(i), false);
  shown_ = -1;
  state_ = state;
  int child = -1;
  const std::vector<std::string>* pics = nullptr;
  switch (static_cast<LevelProgressData::LevelType>(type)) {
    // The list names don't follow the types: coin levels take their pictures from normal, bonus
    // levels from coin.
    case LevelProgressData::LevelType::Coin: child = 0, pics = &normal; break;
    case LevelProgressData::LevelType::Rescue: child = 1, pics = &rescue; break;
    case LevelProgressData::LevelType::Bonus: child = 2, pics = &coin; break;
    case LevelProgressData::LevelType::Boss: return;
  }
  Object* o = Child(child);
  if (!o) return;
  o->SetActive(true);
  shown_ = child;
  // A state with no picture in the list keeps the sprite the child already has.
  if (auto* im = o->GetComponent<Image>(); im && state >= 0 && state < static_cast<int>(pics->size()))
    im->sprite = (*pics)[state];
}

// ---- LevelProgressNotes

void LevelProgressNotes::Visit(FieldVisitor& v) {
  v.Field("levelNotes", levelNotes);
  v.Field("bossImage", bossImage);
  v.Field("canDeative", canDeative);
  v.Field("fadeOnStart", fadeOnStart);
}

Object* LevelProgressNotes::Child0() const {
  const auto& ch = transform().children();
  return ch.empty() ? nullptr : ch[0]->object();
}

namespace {
const std::vector<LevelProgressData::LevelProgress>& Levels() {
  // An empty list that outlives the call, so a reference can be returned even without a
  // configuration.
  static const std::vector<LevelProgressData::LevelProgress> none;
  return GameConfiguration::Exists() ? GameConfiguration::Instance()->levelSceneData.levels : none;
}
int TypeOf(int entry) {
  const auto& l = Levels();
  // Entries outside the list count as coin levels (2), so a chapter reaching past the last level
  // still fills its notes.
  return entry >= 0 && entry < static_cast<int>(l.size()) ? static_cast<int>(l[entry].levelType) : 2;
}
std::string IconOf(int entry) {
  const auto& l = Levels();
  return entry >= 0 && entry < static_cast<int>(l.size()) && !l[entry].iconLevel.empty() ? l[entry].iconLevel : "pages/boss";
}
}  // namespace

void LevelProgressNotes::Start() {
  LoadLevelProgress(false);
  if (fadeOnStart) SetCanDeactive();
}

// Here the level counts from 1 and its entry is one lower. At level 17 the position k is 1, the
// current note uses entry 16, and the notes beside it use entries 15 and 17.
void LevelProgressNotes::LoadLevelProgress(bool) {
  ShowObj(Child0(), true);
  const int c = outcome::CurrentLevel();
  if (Image* b = bossImage.get()) b->sprite = IconOf(c - 1);
  // Every 15th level hides the strip.
  if (c % 15 == 0) ShowObj(Child0(), false);
  // The added 15 keeps the index from going negative: level 0 gives 14, not -1.
  const int k = ((c - 1) % 15 + 15) % 15;
  for (int i = 0; i < static_cast<int>(levelNotes.size()); ++i) {
    LevelNote* note = levelNotes[i].get();
    if (!note) continue;
    if (i == k) {
      note->UpdateImage(TypeOf(c - 1), 1);
      // Ten half-second loops pulse for 5 s, and the even count ends at the original scale.
      DOScale(note->transform(), 1.2f, 0.5f).SetLoops(10, LoopType::Yoyo);
    } else {
      note->UpdateImage(TypeOf(c + i - k - 1), i < k ? 0 : 2);
    }
  }
}

// Redraws the strip one level further on than LoadLevelProgress. At level 17, k is 2 and the notes
// before it become done; the note at k itself keeps its present picture.
void LevelProgressNotes::EndGameHandle() {
  const int c = outcome::CurrentLevel();
  if (Image* b = bossImage.get()) b->sprite = IconOf(c);
  if ((c + 1) % 15 == 0) ShowObj(Child0(), false);
  const int k = c % 15;
  for (int i = 0; i < static_cast<int>(levelNotes.size()); ++i)
    if (LevelNote* note = levelNotes[i].get(); note && i != k) note->UpdateImage(TypeOf(c + i - k), i < k ? 0 : 2);
}

void LevelProgressNotes::SetCanDeactive() {
  canDeative = true;
  StartSequence(FadeLater());
}

Sequence LevelProgressNotes::FadeLater() {
  co_await Wait(3);
  Object* strip = Child0();
  if (!strip) co_return;
  // The fade needs a CanvasGroup, which dims all the children together; one is added if the strip
  // has none.
  auto* group = strip->GetComponent<CanvasGroup>();
  if (!group) group = strip->AddComponent<CanvasGroup>();
  Ref<CanvasGroup> g(group);
  TweenFloat(1, 0, 0.5f, [g](float a) {
    if (CanvasGroup* x = g.get()) x->alpha = a;
  }).SetTarget(strip);
  // Matches the length of the fade, so the strip is switched off only once it is fully
  // transparent.
  co_await Wait(0.5);
  isDeactive = true;
  ShowObj(Child0(), false);
}

void LevelProgressNotes::ForceDisable() { ShowObj(Child0(), false); }

TWINROLL_COMPONENT(UiConfetti);
TWINROLL_COMPONENT(VictoryPopup);
TWINROLL_COMPONENT(LevelProgressManager);
TWINROLL_COMPONENT(LevelNote);
TWINROLL_COMPONENT(LevelProgressNotes);
