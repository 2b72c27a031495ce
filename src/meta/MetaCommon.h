// What the home, skin and reward screens share: the saved record, the skin catalogue in
// force (the remote "Skin" record, or its built-in defaults until it arrives), the wearing
// rules, adverts by placement and the two skeletons that show a skin pair.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/EventID.h"
#include "foundation/GameData.h"
#include "platform/core/Object.h"
#include "services/AnalyticID.h"

namespace engine {
class Component;
class SkeletonAnimation;
}  // namespace engine

namespace meta {

using RewardPlaceID = AnalyticID::RewardPlaceID;

/// The saved record (null outside a game with GameData).
GameData* Data();
/// The skin lists in force.
std::vector<int> PremiumSkins();
std::vector<int> RescueSkins();
std::vector<int> LevelRescue();
std::vector<int> CoinSkins();
std::vector<int> CoinBuySkin();
/// The remote coinReward.
int CoinReward();
/// The remote heartReward.
int HeartReward();
/// The remote levelShowDaily.
int LevelShowDaily();

/// Every premium id and skin 9 count as unlocked once the catalogue is known.
void UnlockPremiumSkins();
/// Unlocks `id` and wears it (both saved).
void UnlockAndWear(int id);
/// The built-in type code of a skin (GameConfig.SkinType; -1 out of range).
int BuiltInSkinType(int id);
/// The rescue skin taken at `level`: the entry of Rescue at the last position of `level` in
/// LevelRescue (position 0 when there is none); -1 with an empty list.
int RescueSkinForLevel(int level);

void Post(GameTool::EventID id, engine::Component* sender = nullptr);
/// Requests a rewarded advert; `done(true)` only when it was watched to the end.
void ShowReward(RewardPlaceID place, std::function<void(bool)> done);

/// "R"/"B" followed by the id.
std::string SkinName(bool red, int id);

/// A pair of skeletons (Red, Blue) that wear one skin id as soon as both exist.
struct SkinPair {
  engine::Ref<engine::SkeletonAnimation> red, blue;
  int wanted = -1;
  std::string loop;
  /// Asks for a skin (and optionally an animation looped on both).
  void Wear(int id, const std::string& anim = "");
  /// Applies what is pending on the skeletons that exist now; true when all done.
  bool Apply();
  bool pending() const { return pendingRed_ || pendingBlue_; }

 private:
  bool pendingRed_ = false, pendingBlue_ = false;
};

/// The skin shown now by a skeleton ("" when none).
std::string WornSkinOf(const engine::SkeletonAnimation* sa);

}  // namespace meta

namespace meta {

/// Stand-ins for the home panel's calls (tests and previews set them; kept in the engine's
/// session). Unset, the calls go to the scene's VictoryPanel.
struct HomeHooks {
  std::function<void()> showWinElement;
  std::function<void()> clearShowOtherPanel;
  static HomeHooks& Current();
};
/// The home panel's ShowWinElement: the level result after a reward panel.
void ShowWinElement();
/// Clears the home panel's isShowOtherPanel.
void ClearShowOtherPanel();

}  // namespace meta
