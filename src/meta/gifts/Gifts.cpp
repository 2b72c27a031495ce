#include "meta/gifts/Gifts.h"

#include <algorithm>

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfig.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/character/PlayerController.h"
#include "meta/MetaLevel.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/KeyValueStore.h"
#include "platform/data/Prefabs.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using GameTool::EventID;

// ---------------------------------------------------------------- OpenGift

void OpenGift::Visit(FieldVisitor& v) {
  v.Field("id", id);
  v.Field("cardFront", cardFront);
  v.Field("imgOpen", imgOpen);
  v.Field("outLine", outLine);
  v.Field("sliderBar", sliderBar);
  v.Field("sliderBarValue", sliderBarValue);
  v.Field("adsCountTxt", adsCountTxt);
  v.Field("watchAdsButton", watchAdsButton);
  v.Field("getSkins", getSkins);
  v.Field("openButton", openButton);
  v.Field("isUnlockSkin", isUnlockSkin);
  v.Field("avatar", avatar);
  v.Field("handTutorial", handTutorial);
  v.Field("skeletonAnimationRed", skeletonAnimationRed);
  v.Field("skeletonAnimationBlue", skeletonAnimationBlue);
  v.Field("animNamesVic", animNamesVic);
}

int OpenGift::SkinId() const {
  return id >= 0 && id < 5 ? GameConfig::idSkinGift[static_cast<size_t>(id)] : GameConfig::idSkinGift[0];
}

int OpenGift::Need() const {
  return id >= 0 && id < static_cast<int>(GameConfig::adsCountGift.size()) ? GameConfig::adsCountGift[static_cast<size_t>(id)] : 8;
}

void OpenGift::OnEnable() {
  if (!listening_) {
    listening_ = true;
    GameTool::EventDispatcher::RegisterListener(EventID::UpdateGiftValue, GameTool::EventCallback(this, &OpenGift::OnUpdateGiftValue));
  }
  if (!wired_) {
    wired_ = true;
    if (Button* b = openButton.get()) b->AddListener([this] { OpenClick(); });
    if (Button* b = watchAdsButton.get()) b->AddListener([this] { WatchAdsClick(); });
    if (Button* b = getSkins.get()) b->AddListener([this] { GetSkinClick(); });
  }
  GameData* gd = meta::Data();
  bool open = gd && gd->GetOpenGift(id);
  if (open) {
    if (Image* f = cardFront.get()) f->sprite = imgOpen;
    if (Object* a = avatar.get()) a->SetActive(true);
    Draw();
    if (id == 0)
      if (Object* h = handTutorial.get()) h->SetActive(false);
  } else {
    for (auto* r : {&watchAdsButton, &getSkins})
      if (Button* b = r->get()) b->object()->SetActive(false);
    for (auto* r : {&sliderBar, &outLine, &isUnlockSkin, &avatar})
      if (Object* o = r->get()) o->SetActive(false);
    if (SkeletonAnimation* b = skeletonAnimationBlue.get()) b->object()->SetActive(false);
  }
  size_t n = std::min<size_t>(5, animNamesVic.size());
  pair_.red = skeletonAnimationRed;
  pair_.blue = skeletonAnimationBlue;
  pair_.Wear(SkinId(), n ? animNamesVic[static_cast<size_t>(Random::Range(0, static_cast<int>(n)))] : "idle");
}

void OpenGift::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  GameTool::EventDispatcher::RemoveListener(EventID::UpdateGiftValue, GameTool::EventCallback(this, &OpenGift::OnUpdateGiftValue));
}

void OpenGift::OnUpdateGiftValue() {
  GameData* gd = meta::Data();
  if (gd && gd->GetOpenGift(id)) Draw();
}

void OpenGift::Update() {
  if (pair_.pending()) pair_.Apply();
  if (!hooked_)
    if (SkeletonAnimation* sa = skeletonAnimationRed.get(); sa && sa->valid()) {
      hooked_ = true;
      Ref<OpenGift> self(this);
      sa->state().Complete += [self](TrackEntry& t) {
        OpenGift* g = self.get();
        if (!g || g->nextAnimation || !t.animation) return;
        if (t.animation->name == "idle" || t.animation->name == "you") return;
        g->StartSequence(g->ReturnToIdle());
      };
    }
}

Sequence OpenGift::ReturnToIdle() {
  nextAnimation = true;
  for (auto* r : {&skeletonAnimationRed, &skeletonAnimationBlue})
    if (SkeletonAnimation* sa = r->get(); sa && sa->valid()) sa->SetAnimation(0, "idle", true);
  co_await Wait(4);
  nextAnimation = false;
  if (animNamesVic.empty()) co_return;
  const std::string& a = animNamesVic[static_cast<size_t>(Random::Range(0, static_cast<int>(animNamesVic.size())))];
  for (auto* r : {&skeletonAnimationRed, &skeletonAnimationBlue})
    if (SkeletonAnimation* sa = r->get(); sa && sa->valid()) sa->SetAnimation(0, a, false);
}

void OpenGift::OpenClick() {
  gameplay::PlaySound("button");
  GameData* gd = meta::Data();
  if (!gd || gd->GetOpenGift(id) || turning_) return;
  if (SkeletonAnimation* b = skeletonAnimationBlue.get()) b->object()->SetActive(true);
  gameplay::PlaySound("OpenCard");
  StartSequence(Turn());
}

Sequence OpenGift::Turn() {
  // The card turns over about its vertical axis: it narrows to an edge, then opens again.
  turning_ = true;
  Object* face = cardFront ? cardFront->object() : object();
  DOScaleX(face->transform(), 0.f, 0.2f);
  co_await WaitRealtime(0.2);
  face->transform().SetAsFirstSibling();
  if (Image* f = cardFront.get()) f->sprite = imgOpen;
  GameData* gd = meta::Data();
  bool locked = !gd->CheckSkinUnlock(SkinId());
  if (Object* s = sliderBar.get()) s->SetActive(locked);
  if (Object* a = avatar.get()) a->SetActive(true);
  int count = gd->AdsCountGift();
  if (count <= Need()) {
    if (Text* t = adsCountTxt.get()) t->text = std::to_string(count) + "/" + std::to_string(Need());
    if (RectTransform* r = sliderBarValue.get()) r->SetSize({count * kBarWidth / Need(), kBarHeight});
  }
  DOScaleX(face->transform(), 1.f, 0.2f);
  co_await WaitRealtime(0.2);
  gd->SetOpenGift(id);
  turning_ = false;
  Draw();
}

void OpenGift::Draw() {
  GameData* gd = meta::Data();
  if (!gd) return;
  const int count = gd->AdsCountGift(), need = Need();
  auto show = [](auto& r, bool on) {
    if (auto* p = r.get()) p->object()->SetActive(on);
  };
  auto showObj = [](Ref<Object>& r, bool on) {
    if (Object* o = r.get()) o->SetActive(on);
  };
  const bool earned = count >= need;
  show(watchAdsButton, !earned);
  show(getSkins, earned);
  showObj(outLine, earned);
  showObj(isUnlockSkin, false);
  showObj(sliderBar, true);
  if (gd->CheckSkinUnlock(SkinId())) {
    show(watchAdsButton, false);
    show(getSkins, false);
    showObj(sliderBar, false);
    showObj(outLine, false);
    showObj(isUnlockSkin, true);
  }
  const int shown = std::min(count, need);
  if (Text* t = adsCountTxt.get()) t->text = std::to_string(shown) + "/" + std::to_string(need);
  if (RectTransform* r = sliderBarValue.get()) r->SetSize({shown * kBarWidth / need, kBarHeight});
}

void OpenGift::WatchAdsClick() {
  gameplay::PlaySound("button");
  Ref<OpenGift> self(this);
  meta::ShowReward(meta::RewardPlaceID::GiftAds, [self](bool ok) {
    GameData* gd = meta::Data();
    if (!ok || !self || !gd) return;
    gd->SetAdsCountGift(gd->AdsCountGift() + 1);
    meta::Post(EventID::UpdateGiftValue, self.get());
    if (OpenGift* g = self.get()) g->Draw();
  });
}

void OpenGift::GetSkinClick() {
  gameplay::PlaySound("button");
  GameData* gd = meta::Data();
  if (!gd) return;
  const int skin = SkinId();
  meta::UnlockAndWear(skin);
  if (meta::BuiltInSkinType(skin) == 2) gd->UnlockSkinPremium(skin);
  gd->SetAdsCountGift(0);
  meta::Post(EventID::TrialSkin, this);
  meta::Post(EventID::UpdateGiftValue, this);
}

// ---------------------------------------------------------------- OpenGiftPanel, GiftBG

void OpenGiftPanel::Visit(FieldVisitor& v) { v.Field("backButton", backButton); }

void OpenGiftPanel::Start() {
  if (Button* b = backButton.get()) b->AddListener([this] { BackClick(); });
}

void OpenGiftPanel::Update() {
  if (engine().Module<Input>().GetKeyDown("escape")) BackClick();
}

void OpenGiftPanel::BackClick() {
  gameplay::PlaySound("button");
  object()->SetActive(false);
}

void GiftBG::Visit(FieldVisitor& v) {
  v.Field("image", image);
  v.Field("pictures", pictures);
  v.Field("closeButton", closeButton);
}

void GiftBG::OnEnable() {
  if (!wired_) {
    wired_ = true;
    if (Button* b = closeButton.get()) b->AddListener([this] { CloseGiftPanelButtonClick(); });
  }
  GameData* gd = meta::Data();
  int level = gd ? gd->CurrentLevel() : 0;
  size_t pic = level >= 30 && level <= 59 ? 1 : 0;
  if (Image* img = image.get(); img && pic < pictures.size()) img->sprite = pictures[pic];
}

void GiftBG::CloseGiftPanelButtonClick() {
  gameplay::PlaySound("button");
  gameplay::ShowDefaultPage();
}

// ---------------------------------------------------------------- GiftStar

void GiftStar::Visit(FieldVisitor& v) {
  v.Field("slider", slider);
  v.Field("efx", efx);
  v.Field("giftPanel", giftPanel);
  v.Field("coin", coin);
  v.Field("live", live);
}

void GiftStar::CollectGift() {
  if (Image* s = slider.get()) s->fillAmount = 0;
  if (Object* e = efx.get()) e->SetActive(true);
  GameData* gd = meta::Data();
  if (gd) {
    gd->SetCoin(gd->Coin() + coin);
    gd->SetHeart(gd->Heart() + live);
  }
  meta::Post(EventID::UpdateData, this);
  gameplay::Toast("You Got " + std::to_string(coin) + " Gold, " + std::to_string(live) + " Lives");
  if (Object* e = efx.get()) e->SetActive(false);
  if (Object* p = giftPanel.get()) p->SetActive(false);
}

// ---------------------------------------------------------------- pick-ups

bool PickupFlight::Step(Transform& self, Vec3 firstPos, float firstScale, Vec3 target, float maxStep) {
  Vec2 p = Vec2::MoveTowards(self.position().xy(), target.xy(), maxStep);
  self.SetPosition(p);
  const float d1 = Vec2::Distance(p, firstPos.xy());
  const float d2 = Vec2::Distance(target.xy(), firstPos.xy());
  if (d2 > 1e-4f) self.SetLocalScale(std::max(0.f, (d2 - 0.5f * d1) / d2) * firstScale);
  return Vec2::Distance(p, target.xy()) < 1e-3f;
}

namespace {
void BurstAt(Component* c, const std::string& prefab) {
  gameplay::PlaySound("star");
  if (prefab.empty()) return;
  if (Object* fx = Prefabs::Instantiate(c->engine(), prefab, *c->object()->scene(), nullptr, c->transform().position().xy()))
    Object::Destroy(fx, 1.f);
}
}  // namespace

void LivesCollect::Visit(FieldVisitor& v) {
  // "type" names the component itself in scene files, so the field is written "typeLives".
  v.Field("typeLives", type);
  v.Field("heartCount", heartCount);
  v.Field("efxParticle", efxParticle);
}

void LivesCollect::Start() {
  transform().SetLocalScale(0.f);
  DOScale(transform(), 1.f, 0.5f);
  firstPos = transform().position();
  firstScale = 1;
  if (Text* t = heartCount.get()) t->text = type == 0 ? "+1" : "+" + std::to_string(meta::HeartReward());
  GameData* gd = meta::Data();
  if (type == 0 && KeyValueStore::GetInt("GetFreeMagnet") == 1 && gd && gd->CurrentLevel() <= 5) object()->SetActive(false);
}

void LivesCollect::Burst() { BurstAt(this, efxParticle); }

void LivesCollect::OnTriggerEnter2D(Collider2D* other) {
  if (colect || done_ || !other || !other->CompareTag("Player")) return;
  UIm.Reset(other->object());
  switch (type) {
    case 0:
      colect = true;
      gameplay::Toast("+1 Live");
      Burst();
      KeyValueStore::SetInt("GetFreeMagnet", 1);
      break;
    case 1:
      colect = true;
      Burst();
      break;
    case 2: {
      meta::ResetJumpButton();
      meta::SetGameSpeed(0);
      Ref<LivesCollect> self(this);
      meta::ShowReward(meta::RewardPlaceID::GetHeartAds, [self](bool ok) {
        meta::SetGameSpeed(1);
        LivesCollect* l = self.get();
        if (!ok || !l) return;
        l->colect = true;
        meta::Post(EventID::UpdateData, l);
        gameplay::Toast("You Got " + std::to_string(meta::HeartReward()) + " Lives");
        l->Burst();
      });
      break;
    }
    case 3:
      colect = true;
      gameplay::Toast("+1000 coin");
      Burst();
      Collected();
      break;
    default: break;
  }
}

void LivesCollect::Update() {
  if (!colect || done_) return;
  Object* target = UIm.get();
  if (!target) {
    Collected();
    return;
  }
  const float step = kFlySpeed * engine().time().deltaTime;
  bool arrived = PickupFlight::Step(transform(), firstPos, firstScale, target->transform().position(), step) ||
                 PickupFlight::Step(transform(), firstPos, firstScale, target->transform().position(), step);
  if (arrived) Collected();
}

void LivesCollect::Collected() {
  if (done_) return;
  done_ = true;
  GameData* gd = meta::Data();
  switch (type) {
    case 0:
      if (gd) gd->SetHeart(gd->Heart() + 1);
      break;
    case 1:
      if (HealthManager* hm = HealthManager::Find()) hm->HandleHealthBar();
      break;
    case 2:
      if (gd) gd->SetHeart(gd->Heart() + meta::HeartReward());
      break;
    case 3:
      if (gd) gd->SetCoin(gd->Coin() + 1000);
      break;
    default: break;
  }
  if (type != 1) meta::Post(EventID::UpdateData, this);
  Object::Destroy(object());
}

void MagnetAd::Visit(FieldVisitor& v) {
  v.Field("isHaveAd", isHaveAd);
  v.Field("efxParticle", efxParticle);
}

void MagnetAd::OnEnable() {
  firstPos = transform().position();
  firstScale = transform().localScale().x;
}

void MagnetAd::OnTriggerEnter2D(Collider2D* other) {
  if (colect || done_ || asking_ || !other || !other->CompareTag("Player")) return;
  BurstAt(this, efxParticle);
  PlayerController* pc = other->GetComponentInParent<PlayerController>();
  player.Reset(other->object());
  magnetUI = pc && pc->magnetUI ? pc->magnetUI : Ref<Object>(other->object());
  if (!isHaveAd) {
    colect = true;
    return;
  }
  meta::SetGameSpeed(0);
  asking_ = true;
  Ref<MagnetAd> self(this);
  meta::ShowReward(meta::RewardPlaceID::GetItemAdsIngameMagnet, [self](bool ok) {
    meta::SetGameSpeed(1);
    MagnetAd* m = self.get();
    if (!m) return;
    m->asking_ = false;
    if (!ok) return;
    m->colect = true;
    meta::ResetJumpButton();
  });
}

void MagnetAd::Update() {
  if (!colect || done_) return;
  Object* target = magnetUI.get();
  bool arrived = !target || PickupFlight::Step(transform(), firstPos, firstScale, target->transform().position(),
                                              kFlySpeed * engine().time().deltaTime);
  if (!arrived) return;
  done_ = true;
  if (Engine::HasCurrent())
    for (PlayerController* pc : Engine::Current().FindObjectsOfType<PlayerController>()) pc->ActiveMagnet();
  Object::Destroy(object());
}

TWINROLL_COMPONENT(OpenGift);
TWINROLL_COMPONENT(OpenGiftPanel);
TWINROLL_COMPONENT(GiftBG);
TWINROLL_COMPONENT(GiftStar);
TWINROLL_COMPONENT(LivesCollect);
TWINROLL_COMPONENT(MagnetAd);
