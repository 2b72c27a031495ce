/*
 * Offers one skin inside a level as a bubble that a character can touch. Awake picks the skin and
 * decides from the save data how it is given, Update applies the looks that are still pending, and
 * the trigger hands the skin over at once or after an advert. skinType links these steps: it sets
 * the bubble's look and the branch taken on touch.
 */
#include "meta/skins/SkinCollect.h"

#include "foundation/EventDispatcher.h"
#include "gameplay/GameplayServices.h"
#include "meta/MetaLevel.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Prefabs.h"
#include "platform/physics/Collider2D.h"

using namespace engine;
using GameTool::EventID;

void SkinCollect::Visit(FieldVisitor& v) {
  v.Field("idSkin", idSkin);
  v.Enum("skinType", skinType);
  v.Field("canUseSkin", canUseSkin);
  v.Field("efxParticle", efxParticle);
  v.Field("itemAnimation", itemAnimation);
  v.Field("skeletonAnimationRed", skeletonAnimationRed);
  v.Field("skeletonAnimationBlue", skeletonAnimationBlue);
  v.Field("animNamesVic", animNamesVic);
}

// Locked premium skins are the candidates; when none is left, the id drawn may already be
// unlocked. A locked skin is lent for an advert and an unlocked one is given outright. If the skin
// is already worn, the bubble is switched off before the pair is dressed.
void SkinCollect::Awake() {
  GameData* gd = meta::Data();
  canUseSkin.clear();
  for (int id : meta::PremiumSkins())
    if (!gd || !gd->CheckSkinUnlock(id)) canUseSkin.push_back(id);
  if (canUseSkin.size() > 1)
    idSkin = canUseSkin[static_cast<size_t>(Random::Range(1, static_cast<int>(canUseSkin.size())))];
  else if (canUseSkin.size() == 1)
    idSkin = canUseSkin[0];  // the only candidate: shown as it is
  else
    idSkin = Random::Range(1, 23);
  if (gd) {
    if (!gd->CheckSkinUnlock(idSkin)) skinType = SkinType::TryAds;
    if (gd->CheckSkinSelected(idSkin)) {
      object()->SetActive(false);
      return;
    }
    if (gd->CheckSkinUnlock(idSkin)) skinType = SkinType::Use;
  }
  pair_.red = skeletonAnimationRed;
  pair_.blue = skeletonAnimationBlue;
  pair_.Wear(idSkin, "idle");
}

void SkinCollect::Update() {
  if (pair_.pending()) pair_.Apply();
  // The skin is set once, in the first frame in which the skeleton is valid. Without an
  // itemAnimation the wait ends at once.
  if (!bubbleDone_) {
    SkeletonAnimation* b = itemAnimation.get();
    if (!b) bubbleDone_ = true;
    else if (b->valid()) {
      b->SetSkin(std::to_string(BubbleDigit(skinType)));
      bubbleDone_ = true;
    }
  }
}

Sequence SkinCollect::ReturnToIdle() {
  nextAnimation = true;
  if (SkeletonAnimation* r = skeletonAnimationRed.get()) r->SetAnimation(0, "idle", true);
  if (SkeletonAnimation* b = skeletonAnimationBlue.get()) b->SetAnimation(0, "idle", true);
  co_await Wait(4);
  nextAnimation = false;
  if (SkeletonAnimation* r = skeletonAnimationRed.get()) r->SetAnimation(0, "idle", false);
  if (SkeletonAnimation* b = skeletonAnimationBlue.get()) b->SetAnimation(0, "idle", false);
}

void SkinCollect::OnTriggerEnter2D(Collider2D* other) {
  if (taken_ || !other || !other->CompareTag("Player")) return;
  gameplay::PlaySound("star");
  if (!efxParticle.empty()) {
    // The effect gets no parent, so it is not hidden together with the bubble.
    if (Object* fx = Prefabs::Instantiate(engine(), efxParticle, *object()->scene(), nullptr, transform().position().xy()))
      gameplay::DisablePooled(fx, 1.f);
  }
  meta::ResetJumpButton();
  Ref<SkinCollect> self(this);
  int id = idSkin;
  switch (skinType) {
    case SkinType::Use:
      taken_ = true;
      meta::SetGameSpeed(1);
      object()->SetActive(false);
      meta::UnlockAndWear(id);
      meta::Post(EventID::TrialSkin, this);
      break;
    case SkinType::GetAds:
    case SkinType::TryAds: {
      bool trial = skinType == SkinType::TryAds;
      meta::ShowReward(meta::RewardPlaceID::TrySkinLv, [self, id, trial](bool ok) {
        // The speed is set before the early return, so this happens after a failed advert too.
        // taken_ is set only on success, so otherwise the bubble can be touched again.
        meta::SetGameSpeed(1);
        SkinCollect* s = self.get();
        GameData* gd = meta::Data();
        if (!ok || !s || !gd) return;
        s->taken_ = true;
        s->object()->SetActive(false);
        if (trial) {
          // The worn id must be stored before the next line replaces it; EndTrialSkin restores it
          // from there.
          gd->SetLastSelectedSkin(gd->SkinSelectedID());
          gd->SetSkinSelectedID(id);
        } else {
          meta::UnlockAndWear(id);
        }
        meta::Post(EventID::TrialSkin, s);
      });
      break;
    }
  }
}

TWINROLL_COMPONENT(SkinCollect);
