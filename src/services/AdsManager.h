// The ad layer below the facade: the abstract AdsManager and MediationAdsManager, which
// drives the advertising SDK (the house-advert player on the desktop, HouseAdSdk.h).
#pragma once
#include <functional>
#include <string>

#include "services/AnalyticID.h"

struct ApiInfor;

namespace services {

class ServiceHub;

enum class LogType { Debug = 0, Warning = 1, Error = 2 };

class AdsManager {
 public:
  virtual ~AdsManager() = default;
  virtual void Init(const ::ApiInfor& apiInfor) {}
  virtual void ShowAdsBanner(AnalyticID::BannerPosition position, AnalyticID::BannerPlaceID bannerPlaceID) {}
  virtual void HideAdsBanner() {}
  virtual void ShowAdsInterstitial(std::function<void(bool)> callback, AnalyticID::InterPlaceID interPlaceID) {}
  virtual bool IsRewardAdAvailable() { return false; }
  virtual void ShowAdsReward(std::function<void(bool)> callback, RewardPlaceID rewardPlaceID) {}
  /// Debug lines for Debug, warnings for Warning and Error.
  void AdsLog(const std::string& logContent, LogType maxLogType);
};

class MediationAdsManager : public AdsManager {
 public:
  explicit MediationAdsManager(ServiceHub& hub);

  std::string sdkKey;
  bool showMediationDebugger = false;
  std::string bannerID, interstitialID, rewardVideoID;
  std::function<void(bool)> mRewardedAdCallback;
  bool mHaveRewarded = false;
  RewardPlaceID mRewardPlaceID = RewardPlaceID::None;
  int retryAttempt2 = 0;
  bool showLog = true;

  void Init(const ::ApiInfor& apiInfor) override;
  void HideAdsBanner() override {}
  bool IsRewardAdAvailable() override;
  void ShowAdsReward(std::function<void(bool)> callback, RewardPlaceID rewardPlaceID) override;

  /// Seconds until the scheduled reload (negative: none scheduled).
  double reloadIn() const;
  void Update();

 private:
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void ScheduleReload();
  void Track(const char* step);
  void Answer(bool value, const char* kind);
  ServiceHub& hub_;
  double reloadAt_ = -1;
  bool rewardedReady_ = false;
};

}  // namespace services
