#include "meta/MetaCommon.h"

#include "foundation/EventDispatcher.h"
#include "foundation/GameConfig.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Log.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"

namespace meta {

namespace {
std::vector<int> Of(const std::optional<std::vector<int>>& v) { return v ? *v : std::vector<int>{}; }
}  // namespace

GameData* Data() { return GameData::I(); }

std::vector<int> PremiumSkins() { return Of(FirebaseRemote::Instance()->skin.Premium); }
std::vector<int> RescueSkins() { return Of(FirebaseRemote::Instance()->skin.Rescue); }
std::vector<int> LevelRescue() { return Of(FirebaseRemote::Instance()->skin.LevelRescue); }
std::vector<int> CoinSkins() { return Of(FirebaseRemote::Instance()->skin.Coin); }
std::vector<int> CoinBuySkin() { return Of(FirebaseRemote::Instance()->skin.CoinBuySkin); }
int CoinReward() { return FirebaseRemote::Instance()->gameRemote.coinReward; }
int HeartReward() { return FirebaseRemote::Instance()->gameRemote.heartReward; }
int LevelShowDaily() { return FirebaseRemote::Instance()->gameRemote.levelShowDaily; }

void UnlockPremiumSkins() {
  GameData* gd = Data();
  if (!gd) return;
  for (int id : PremiumSkins()) gd->UnlockSkin(id);
  gd->UnlockSkin(9);
}

void UnlockAndWear(int id) {
  GameData* gd = Data();
  if (!gd) return;
  gd->UnlockSkin(id);
  gd->SetSkinSelectedID(id);
}

int BuiltInSkinType(int id) {
  if (id < 0 || id >= static_cast<int>(GameConfig::SkinType.size())) return -1;
  return GameConfig::SkinType[static_cast<size_t>(id)];
}

int RescueSkinForLevel(int level) {
  std::vector<int> levels = LevelRescue(), skins = RescueSkins();
  if (skins.empty()) return -1;
  size_t at = 0;
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i] == level) at = i;
  return at < skins.size() ? skins[at] : skins[0];
}

void Post(GameTool::EventID id, engine::Component* sender) { GameTool::EventDispatcher::PostEvent(id, sender); }

void ShowReward(RewardPlaceID place, std::function<void(bool)> done) {
  API* api = API::Instance();
  if (!api) {
    if (done) done(false);
    return;
  }
  api->ShowReward(std::move(done), place);
}

std::string SkinName(bool red, int id) { return std::string(red ? "R" : "B") + std::to_string(id); }

void SkinPair::Wear(int id, const std::string& anim) {
  wanted = id;
  loop = anim;
  pendingRed_ = pendingBlue_ = true;
  Apply();
}

bool SkinPair::Apply() {
  auto one = [this](engine::Ref<engine::SkeletonAnimation>& r, bool isRed, bool& pending) {
    if (!pending) return;
    engine::SkeletonAnimation* sa = r.get();
    if (!sa) {
      pending = false;  // no skeleton in this panel: nothing to wait for
      return;
    }
    if (!sa->valid()) return;
    if (wanted >= 0 && !sa->SetSkin(SkinName(isRed, wanted)))
      engine::Log::Warning("skin " + SkinName(isRed, wanted) + " is not in the rig of " + sa->object()->name());
    if (!loop.empty()) sa->SetAnimation(0, loop, true);
    pending = false;
  };
  one(red, true, pendingRed_);
  one(blue, false, pendingBlue_);
  return !pending();
}

std::string WornSkinOf(const engine::SkeletonAnimation* sa) { return sa ? sa->skinName() : std::string(); }

}  // namespace meta

#include "foundation/GameSession.h"
#include "outcome/VictoryPanel.h"
#include "platform/core/Engine.h"

namespace meta {

HomeHooks& HomeHooks::Current() { return GameSession::Current().Part<HomeHooks>(); }

void ShowWinElement() {
  if (auto& f = HomeHooks::Current().showWinElement) {
    f();
    return;
  }
  if (!engine::Engine::HasCurrent()) return;
  if (VictoryPanel* v = engine::Engine::Current().FindObjectOfType<VictoryPanel>()) v->ShowWinElement();
}

void ClearShowOtherPanel() {
  if (auto& f = HomeHooks::Current().clearShowOtherPanel) {
    f();
    return;
  }
  VictoryPanel::isShowOtherPanel() = false;
}

}  // namespace meta
