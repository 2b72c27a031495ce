/*
 * Drives two panels that give a skin for a watched advert. NewSkinCages shows the rescued skin
 * kept in the save data and, whether the skin is won or refused, opens the completed page and the
 * win element. SpecialEventSkin picks the event skin in Awake, dresses the skeleton in Update once
 * it is ready and then alternates between idle and livelier animations. Both hide the refusing
 * button for the first 3 seconds, and both check a Ref in the advert's callback because the panel
 * may be gone by then.
 */
#include "meta/rescue/HomeSkinOffers.h"

#include "foundation/EventDispatcher.h"
#include "gameplay/GameplayServices.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;
using GameTool::EventID;

// ---------------------------------------------------------------- NewSkinCages

void NewSkinCages::Visit(FieldVisitor& v) {
  v.Field("curentSkin", curentSkin);
  v.Field("noBtn", noBtn);
  v.Field("adsBtn", adsBtn);
  v.Field("skeletonAnimationRed", skeletonAnimationRed);
  v.Field("skeletonAnimationBlue", skeletonAnimationBlue);
  v.Field("listBG", listBG);
  v.Field("BG", BG);
  v.Field("animNames", animNames);
}

void NewSkinCages::OnEnable() {
  GameTool::EventDispatcher::PostEvent(EventID::ActiveAudio, this, GameTool::EventParam(false));
  GameData* gd = meta::Data();
  // Without game data the level counts as 0, which gives picture 0; a list too short for the index
  // leaves the picture as it is.
  int bg = BackgroundFor(gd ? gd->CurrentLevel() : 0);
  if (Image* img = BG.get(); img && bg < static_cast<int>(listBG.size())) img->sprite = listBG[static_cast<size_t>(bg)];
}

void NewSkinCages::Start() {
  gameplay::PlaySound("NewSkinCage");
  GameData* gd = meta::Data();
  curentSkin = gd ? gd->RescueSkinID() : -1;
  // At most the first five names take part in the draw; an empty list falls back to "laugh".
  size_t n = std::min<size_t>(5, animNames.size());
  std::string anim = n ? animNames[static_cast<size_t>(Random::Range(0, static_cast<int>(n)))] : "laugh";
  pair_.red = skeletonAnimationRed;
  pair_.blue = skeletonAnimationBlue;
  pair_.Wear(curentSkin, anim);
  if (!bound_) {
    bound_ = true;
    if (Button* b = adsBtn.get()) b->AddListener([this] { UnlockSkinAds(); });
    if (Button* b = noBtn.get()) b->AddListener([this] { DenyUnlockSkinAds(); });
  }
  StartSequence(ShowRefuse());
}

Sequence NewSkinCages::ShowRefuse() {
  if (Button* b = noBtn.get()) b->object()->SetActive(false);
  co_await Wait(3);
  if (Button* b = noBtn.get()) b->object()->SetActive(true);
}

void NewSkinCages::Update() {
  if (pair_.pending()) pair_.Apply();
}

void NewSkinCages::UnlockSkinAds() {
  gameplay::PlaySound("button");
  Ref<NewSkinCages> self(this);
  meta::ShowReward(meta::RewardPlaceID::GetSkinRescue, [self](bool ok) {
    NewSkinCages* p = self.get();
    // Without a positive result nothing is unlocked and the panel stays open.
    if (!ok || !p) return;
    meta::UnlockAndWear(p->curentSkin);
    gameplay::Toast("Unlocked Skin");
    meta::Post(EventID::TrialSkin, p);
    for (auto* r : {&p->skeletonAnimationRed, &p->skeletonAnimationBlue})
      if (SkeletonAnimation* sa = r->get(); sa && sa->valid()) sa->SetAnimation(0, "blink", true);
    gameplay::ShowPage("CompletedPage");
    meta::ShowWinElement();
    p->object()->SetActive(false);
  });
  meta::Post(EventID::UpdateData, this);
  meta::Post(EventID::ChangeSkin, this);
}

void NewSkinCages::DenyUnlockSkinAds() {
  // Through the interstitial placement DenyRescueSkin, which shows no advert.
  gameplay::PlaySound("button");
  gameplay::ShowPage("CompletedPage");
  object()->SetActive(false);
  meta::ShowWinElement();
}

// ---------------------------------------------------------------- SpecialEventSkin

void SpecialEventSkin::Visit(FieldVisitor& v) {
  v.Field("curentSkin", curentSkin);
  v.Field("skeletonAnimation", skeletonAnimation);
  v.Field("nothankBtn", nothankBtn);
  v.Field("getBtn", getBtn);
  v.Field("animNamesVic", animNamesVic);
}

void SpecialEventSkin::Awake() {
  GameData* gd = meta::Data();
  // Takes the lowest id from 0 to 32 that has type 3 and is still locked. When none qualifies, or
  // there is no game data, curentSkin keeps its value, 29 by default.
  for (int id = 0; id < 33; ++id)
    if (meta::BuiltInSkinType(id) == 3 && gd && !gd->CheckSkinUnlock(id)) {
      curentSkin = id;
      break;
    }
  if (!bound_) {
    bound_ = true;
    if (Button* b = getBtn.get()) b->AddListener([this] { GetSkinClick(); });
    if (Button* b = nothankBtn.get()) b->AddListener([this] { NothanksClick(); });
  }
  StartSequence(ShowNoThanks());
}

Sequence SpecialEventSkin::ShowNoThanks() {
  if (Button* b = nothankBtn.get()) b->object()->SetActive(false);
  co_await Wait(3);
  if (Button* b = nothankBtn.get()) b->object()->SetActive(true);
}

void SpecialEventSkin::Update() {
  // The setup below runs once. A missing skeleton ends the polling, while one that is not yet
  // valid is tried again on the next update.
  if (skinDone_) return;
  SkeletonAnimation* sa = skeletonAnimation.get();
  if (!sa) {
    skinDone_ = true;
    return;
  }
  if (!sa->valid()) return;
  skinDone_ = true;
  // The event skeleton names its skins from 8 up: skin 29 is the skin named 8.
  sa->SetSkin(std::to_string(curentSkin - 21));
  // The opening animation comes from the first four names at most; with five names, index 4 is
  // left out here but can come up in ReturnToIdle.
  currenAnim = animNamesVic.empty() ? "idle" : animNamesVic[static_cast<size_t>(Random::Range(0, std::min<int>(4, static_cast<int>(animNamesVic.size()))))];
  sa->SetAnimation(0, currenAnim, true);
  Ref<SpecialEventSkin> self(this);
  // Complete also fires at the end of each pass of a looping animation, so the first pass of the
  // opening animation already leads to idle. The idle loop itself is ignored, as is any event
  // while nextAnimation marks a running pause.
  hook_ = sa->state().Complete += [self](TrackEntry& t) {
    SpecialEventSkin* s = self.get();
    if (!s || s->nextAnimation || !t.animation) return;
    const std::string& n = t.animation->name;
    if (n == "idle" || n == "you") return;
    s->StartSequence(s->ReturnToIdle());
  };
}

// Holds idle for 4 seconds, then plays one random animation without looping, whose Complete event
// leads back here. With no names the skeleton stays in idle.
Sequence SpecialEventSkin::ReturnToIdle() {
  nextAnimation = true;
  if (SkeletonAnimation* sa = skeletonAnimation.get()) sa->SetAnimation(0, "idle", true);
  co_await Wait(4);
  nextAnimation = false;
  if (SkeletonAnimation* sa = skeletonAnimation.get(); sa && !animNamesVic.empty())
    sa->SetAnimation(0, animNamesVic[static_cast<size_t>(Random::Range(0, static_cast<int>(animNamesVic.size())))], false);
}

void SpecialEventSkin::GetSkinClick() {
  gameplay::PlaySound("button");
  Ref<SpecialEventSkin> self(this);
  meta::ShowReward(meta::RewardPlaceID::GetSkinHome, [self](bool ok) {
    SpecialEventSkin* s = self.get();
    if (ok && s) {
      meta::UnlockAndWear(s->curentSkin);
      meta::Post(EventID::TrialSkin, s);
      s->object()->SetActive(false);
    }
    meta::ClearShowOtherPanel();
  });
}

void SpecialEventSkin::NothanksClick() {
  gameplay::PlaySound("button");
  object()->SetActive(false);
  meta::ClearShowOtherPanel();
}

TWINROLL_COMPONENT(NewSkinCages);
TWINROLL_COMPONENT(SpecialEventSkin);
