/*
 * Runs the boxes of the lottery and pays out what they hold. A click goes through OpenClick,
 * directly or after an advert, to Open, which fixes the reward and counts the box in the manager;
 * Reveal then waits out the opening, shows the prize and changes the saved data. The slots share
 * the manager's idCoutOpen, openedFreeLottery and idSkin, so the reward follows the order of
 * opening and not the position of the box. The manager draws the promised skin in its Start.
 */
#include "meta/lottery/LotteryManager.h"

#include <algorithm>

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfig.h"
#include "gameplay/GameplayServices.h"
#include "platform/anim/FrameAnimator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;
using GameTool::EventID;

namespace {
bool IsGiftSkin(int id) {
  const auto& g = GameConfig::idSkinGift;
  return std::find(g.begin(), g.end(), id) != g.end();
}
}  // namespace

// ---------------------------------------------------------------- LotterySlotController

void LotterySlotController::Visit(FieldVisitor& v) {
  v.Enum("typeItemLottery", typeItemLottery);
  v.Field("opened", opened);
  v.Field("textQuestionMark", textQuestionMark);
  v.Field("openButtonAds", openButtonAds);
  v.Field("openButtonFree", openButtonFree);
  v.Field("rewardCoin", rewardCoin);
  v.Field("rewardCoinValueText", rewardCoinValueText);
  v.Field("rewardHeart", rewardHeart);
  v.Field("rewardHeartValueText", rewardHeartValueText);
  v.Field("rewardSkin", rewardSkin);
  v.Field("skinSkeRed", skinSkeRed);
  v.Field("skinSkeBlue", skinSkeBlue);
  v.Field("boxSkeleton", boxSkeleton);
  v.Field("openSeconds", openSeconds);
}

// Orders 0 to 2 are a choice between coins and hearts: order 1 gives 1000 coins or 2 hearts. Order
// 3 is the skin, for which Reveal does not use the amount, and any other order yields 0 coins.
std::pair<TypeItemLottery, int> LotterySlotController::RewardFor(int order, bool hearts) {
  static constexpr int coins[3] = {800, 1000, 1200};
  if (order >= 0 && order < 3) return hearts ? std::pair{TypeItemLottery::HEART, order + 1} : std::pair{TypeItemLottery::COIN, coins[order]};
  if (order == 3) return {TypeItemLottery::SKIN, 0};
  return {TypeItemLottery::COIN, 0};
}

void LotterySlotController::Start() {
  // Keeps a repeated Start from adding the listeners twice, which would run OpenClick twice for
  // one click.
  if (wired_) return;
  wired_ = true;
  if (Button* b = openButtonFree.get()) b->AddListener([this] { OpenClick(false); });
  if (Button* b = openButtonAds.get()) b->AddListener([this] { OpenClick(true); });
}

void LotterySlotController::Update() {
  // Dressing the pair may not finish at once, so Apply is repeated as long as pair_ reports itself
  // pending.
  if (pair_.pending()) pair_.Apply();
}

void LotterySlotController::OnDisable() { StopSequence(reveal_); }

// An unopened box shows exactly one of its two buttons, chosen by freeUsed; an opened box shows
// neither.
void LotterySlotController::DrawButtons(bool freeUsed) {
  if (Button* b = openButtonFree.get()) b->object()->SetActive(!freeUsed && !opened);
  if (Button* b = openButtonAds.get()) b->object()->SetActive(freeUsed && !opened);
}

void LotterySlotController::OpenClick(bool isAds) {
  gameplay::PlaySound("button");
  LotteryManager* lm = LotteryManager::Instance();
  if (!lm || opened) return;
  // Hides the free button on the whole row at once, so that no second box can be taken for free;
  // the advert buttons follow when Reveal calls the manager's DrawButtons.
  for (auto& s : lm->lotterySlotControllers)
    if (s && s->openButtonFree) s->openButtonFree->object()->SetActive(false);
  if (isAds || lm->openedFreeLottery) {
    Ref<LotterySlotController> self(this);
    // The advert answers later: by then the slot may be gone or already open, and a second Open
    // would count the box and pay again.
    meta::ShowReward(meta::RewardPlaceID::LotteryAds, [self](bool ok) {
      if (ok && self && !self->opened) self->Open();
    });
    return;
  }
  lm->openedFreeLottery = true;
  Open();
}

void LotterySlotController::PlayBox(const std::string& name, bool) {
  // Asking for the state already shown does nothing, so a running animation is not restarted;
  // callers that need a replay clear currentBoxAnimState first.
  if (currentBoxAnimState == name) return;
  currentBoxAnimState = name;
  if (FrameAnimator* a = boxSkeleton.get()) a->Play(name);
  else if (Image* img = GetComponent<Image>())  // a box drawn as one picture
    img->sprite = name == "open" ? "meta/box_open" : "meta/box_closed";
}

void LotterySlotController::Open() {
  LotteryManager* lm = LotteryManager::Instance();
  // idCoutOpen is read before it grows below, so the first box is order 0 and gets 800 coins or 1
  // heart, and the fourth is order 3 and gets the skin.
  auto [type, n] = RewardFor(lm->idCoutOpen, Random::Range(0, 2) == 1);
  // From the fifth box on the slot keeps its own type, with the amount 0 from RewardFor.
  if (lm->idCoutOpen >= 4) type = typeItemLottery;
  typeItemLottery = type;
  amount = n;
  opened = true;
  lm->idCoutOpen += 1;
  if (Button* b = openButtonFree.get()) b->object()->SetActive(false);
  if (Button* b = openButtonAds.get()) b->object()->SetActive(false);
  PlayBox("open", false);
  // The handle is kept so that OnDisable and CloseBox can stop the reveal.
  reveal_ = StartSequence(Reveal(type, n));
}

Sequence LotterySlotController::Reveal(TypeItemLottery type, int n) {
  co_await WaitRealtime(openSeconds);
  // Redrawn only after the opening time, so the other boxes offer their advert buttons when this
  // one has finished opening.
  if (LotteryManager* lm = LotteryManager::Instance()) lm->DrawButtons();
  if (Object* q = textQuestionMark.get()) q->SetActive(false);
  gameplay::PlaySound("OpenBox");
  GameData* gd = meta::Data();
  if (!gd) co_return;
  switch (type) {
    case TypeItemLottery::COIN:
      if (Object* o = rewardCoin.get()) o->SetActive(true);
      if (Text* t = rewardCoinValueText.get()) t->text = "+" + std::to_string(n);
      gd->SetCoin(gd->Coin() + n);
      break;
    case TypeItemLottery::HEART:
      if (Object* o = rewardHeart.get()) o->SetActive(true);
      if (Text* t = rewardHeartValueText.get()) t->text = "+" + std::to_string(n);
      gd->SetHeart(gd->Heart() + n);
      break;
    case TypeItemLottery::SKIN: {
      LotteryManager* lm = LotteryManager::Instance();
      int id = lm ? lm->idSkin : -1;
      if (Object* o = rewardSkin.get()) o->SetActive(true);
      // Only a gift skin is put on the pair; Update finishes the dressing if it is still pending.
      if (IsGiftSkin(id)) {
        pair_.red = skinSkeRed;
        pair_.blue = skinSkeBlue;
        pair_.Wear(id, "wow");
      }
      if (id >= 0) meta::UnlockAndWear(id);
      meta::Post(EventID::TrialSkin, this);
      break;
    }
  }
  meta::Post(EventID::UpdateData, this);
}

void LotterySlotController::CloseBox() {
  StopSequence(reveal_);
  currentBoxAnimState.clear();
  PlayBox("close", true);
  for (auto* r : {&rewardCoin, &rewardHeart, &rewardSkin})
    if (Object* o = r->get()) o->SetActive(false);
  if (Object* q = textQuestionMark.get()) q->SetActive(true);
  if (Button* b = openButtonAds.get()) b->object()->SetActive(true);
}

void LotterySlotController::EnableAnimation() {
  currentBoxAnimState.clear();
  PlayBox(opened ? "open" : "close", !opened);
}

// ---------------------------------------------------------------- LotteryManager

void LotteryManager::Visit(FieldVisitor& v) {
  v.Field("idSkin", idSkin);
  v.Field("lotterySlotControllers", lotterySlotControllers);
  v.Field("buttonClose", buttonClose);
  v.Field("skeletonAnimationRed", skeletonAnimationRed);
  v.Field("skeletonAnimationBlue", skeletonAnimationBlue);
}

void LotteryManager::Start() {
  if (Button* b = buttonClose.get()) {
    b->AddListener([this] { CloseClick(); });
    StartSequence(ShowCloseLater());
  }
  GameData* gd = meta::Data();
  // Without game data every gift skin counts as still locked.
  idSkinNotUnlock.clear();
  for (int id : GameConfig::idSkinGift)
    if (!gd || !gd->CheckSkinUnlock(id)) idSkinNotUnlock.push_back(id);
  // With every gift skin owned there is nothing to promise: the fourth box gives skin -1,
  // which unlocks nothing.
  idSkin = idSkinNotUnlock.empty() ? -1 : idSkinNotUnlock[static_cast<size_t>(Random::Range(0, static_cast<int>(idSkinNotUnlock.size())))];
  bool show = IsGiftSkin(idSkin);
  for (auto* r : {&skeletonAnimationRed, &skeletonAnimationBlue})
    if (SkeletonAnimation* sa = r->get()) sa->object()->SetActive(show);
  if (show) {
    pair_.red = skeletonAnimationRed;
    pair_.blue = skeletonAnimationBlue;
    pair_.Wear(idSkin, "idle_home");
  }
  DrawButtons();
}

void LotteryManager::Update() {
  if (pair_.pending()) pair_.Apply();
}

Sequence LotteryManager::ShowCloseLater() {
  if (Button* b = buttonClose.get()) b->object()->SetActive(false);
  co_await Wait(3);
  if (Button* b = buttonClose.get()) b->object()->SetActive(true);
}

void LotteryManager::DrawButtons() {
  for (auto& s : lotterySlotControllers)
    if (s) s->DrawButtons(openedFreeLottery);
}

void LotteryManager::CloseClick() {
  gameplay::PlaySound("button");
  meta::ShowWinElement();
}

TWINROLL_COMPONENT(LotterySlotController);
TWINROLL_COMPONENT(LotteryManager);
