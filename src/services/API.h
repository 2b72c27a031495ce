// The service facade (rewarded adverts, banner) and the analytics fan-out, in their
// simplest form: a rewarded request is granted at once, and every analytics event is
// recorded in memory {name, params, time} for tests and the simulator's report.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "foundation/Singleton.h"

/// Placement and screen identifiers of adverts and analytics.
struct AnalyticID {
  enum class RewardPlaceID : int {
    None = 0,
    GetCoinAds = 1,
    GetDiamondAds = 2,
    SpinAds = 3,
    X2SpinReward = 4,
    X2DailyReward = 5,
    SkipLevel = 6,
    X2RewardLosePopup = 7,
    Revive = 8,
    GetHeartAds = 9,
    GetItemAdsIngameHeart = 10,
    GetItemAdsIngameMagnet = 11,
    SkipLevelHome = 12,
    x2CoinHome = 13,
    GetSkinHome = 14,
    TrySkinHome = 15,
    GetSkinShop = 16,
    TrySkinShop = 17,
    GetSkinRescue = 18,
    GetCoinSkin = 19,
    GiftAds = 20,
    TrySkinLv = 21,
    LotteryAds = 22,
    GetRewardCoinVictory = 23,
  };
};
using RewardPlaceID = AnalyticID::RewardPlaceID;

class API : public AFramework::Singleton<API> {
 public:
  /// The engine's facade (made on first use).
  static API* Instance() { return &I(); }

  /// Requests a rewarded advert for `placement`; `callBack` gets true when the reward is due.
  void ShowReward(std::function<void(bool)> callBack, RewardPlaceID placement);
  /// Hides the banner advert.
  void HideBanner();

  /// What the next rewarded requests answer (true unless a test says otherwise).
  bool rewardAnswer = true;
  /// Placements requested so far, in order.
  std::vector<RewardPlaceID> rewardRequests;
  /// Banner state.
  static bool& IsBannerShowing() { return Instance()->isBannerShowing_; }

 private:
  bool isBannerShowing_ = false;
};

namespace Pelmor::Analytics {

using AnalyticsValue = std::variant<std::string, int64_t, double>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

/// One recorded analytics event.
struct AnalyticsRecord {
  std::string name;
  AnalyticsParams params;
  /// Real seconds since the engine started (0 outside a running engine).
  double time = 0;
  /// Sent as a limited (attribution) event.
  bool limited = false;
};

/// The analytics fan-out. Events are kept in the engine's instance.
class TrackingManager : public AFramework::Singleton<TrackingManager> {
 public:
  static TrackingManager* Instance() { return &I(); }

  void TrackEvent(const std::string& eventName);
  void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters);
  void TrackLimitedEvent(const std::string& eventName);
  void TrackLimitedEvent(const std::string& eventName, const AnalyticsParams& parameters);

  /// Every event recorded since the last Clear, in order.
  static const std::vector<AnalyticsRecord>& Recorded();
  static void Clear();
  /// Number of recorded events with that name.
  static size_t Count(const std::string& eventName);

 private:
  static void Record(const std::string& name, const AnalyticsParams& params, bool limited);
  std::vector<AnalyticsRecord> records_;
};

}  // namespace Pelmor::Analytics

using Pelmor::Analytics::TrackingManager;
