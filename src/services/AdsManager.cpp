/*
 * Carries a rewarded request from the facade to the advertising SDK and one boolean back. Init
 * starts the SDK, whose ready callback registers the event handlers and begins the first load.
 * ShowAdsReward stores the callback, shows the loading indicator and then the advert; the SDK's
 * events record whether the reward was earned and finish through Answer. Failures schedule a
 * reload time that Update watches, so Update has to be called regularly.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/AudioManager.h"
#include "foundation/ToastMgr.h"
#include "platform/core/Log.h"
#include "services/API.h"
#include "services/AppOpenAdManager.h"
#include "services/Deployment.h"
#include "services/HouseAdSdk.h"
#include "services/ServiceHub.h"

namespace services {

namespace {
// Does nothing without a running engine, and reaches Instance() only when an audio manager exists
// or is found among the engine's objects.
void MasterVolume(float v) {
  if (!engine::Engine::HasCurrent()) return;
  if (GameTool::AudioManager::Exists() || engine::Engine::Current().FindObjectOfType<GameTool::AudioManager>())
    GameTool::AudioManager::Instance()->ChangeMasterVolume(v);
}
}  // namespace

void AdsManager::AdsLog(const std::string& logContent, LogType maxLogType) {
  if (maxLogType == LogType::Debug) engine::Log::Debug(logContent);
  else engine::Log::Warning(logContent);
}

MediationAdsManager::MediationAdsManager(ServiceHub& hub) : hub_(hub) {
  sdkKey = Deployment("adsSdkKey");
  bannerID = Deployment("bannerID");
  interstitialID = Deployment("interstitialID");
  rewardVideoID = Deployment("rewardVideoID");
}

void MediationAdsManager::Init(const ::ApiInfor&) {
  HouseAdSdk& sdk = hub_.adSdk();
  if (sdkKey.empty()) AdsLog("MediationAdsManager: the SDK key is empty", LogType::Error);
  // The handlers refer to this manager and are set up only once the SDK reports ready. An empty
  // key is logged but does not stop the start, whereas an empty rewarded unit id leaves rewarded
  // adverts off.
  sdk.Initialise(sdkKey, [this] {
    // Banner and interstitial loads have no visible effect; rewarded adverts start loading.
    if (rewardVideoID.empty()) {
      AdsLog("MediationAdsManager: the rewarded ad unit id is empty; rewarded adverts are unavailable", LogType::Error);
      return;
    }
    InitializeRewardedAds();
  });
  if (showMediationDebugger) AdsLog("MediationAdsManager: the mediation debugger has nothing to show for house adverts", LogType::Debug);
}

void MediationAdsManager::Track(const char* step) {
  hub_.tracking().TrackEvent("RewardVideoAd", {{step, AnalyticID::NameOf(mRewardPlaceID)}});
}

// Several events can end the same request, so the callback is moved out and cleared before it
// runs: a second event finds nothing and returns, and a callback that starts a new request does
// not have its own stored callback wiped. Events with no request waiting record no advert.
void MediationAdsManager::Answer(bool value, const char* kind) {
  if (!mRewardedAdCallback) return;
  auto cb = std::move(mRewardedAdCallback);
  mRewardedAdCallback = nullptr;
  hub_.RecordAdvert(AnalyticID::NameOf(mRewardPlaceID), "rewarded", kind);
  cb(value);
}

void MediationAdsManager::InitializeRewardedAds() {
  HouseAdSdk::RewardedEvents ev;
  ev.displayed = [this] {
    if (auto* a = AppOpenAdManager::Live()) a->ResetPause();
    Track("AdDisplayed");
    MasterVolume(0);
    hub_.tracking().TrackEvent("Reward_Impression");
    hub_.tracking().TrackLimitedEvent("Reward_Impression");
    hub_.tracking().TrackEvent("Ads_Impression");
    hub_.tracking().TrackLimitedEvent("Ads_Impression");
    LoadRewardedAd();
  };
  // Earning the reward only sets the flag; the caller hears of it when the advert is hidden, so
  // the game does not resume underneath it.
  ev.rewardEarned = [this] {
    Track("AdCompleted");
    mHaveRewarded = true;
  };
  ev.clicked = [this] { Track("AdClicked"); };
  // The answer comes last, after the sound is back and the next load has been asked for, because
  // the callback may run any game code.
  ev.hidden = [this] {
    Track("AdHidden");
    if (auto* a = AppOpenAdManager::Live()) a->ResetPause();
    LoadRewardedAd();
    MasterVolume(1);
    Answer(mHaveRewarded, mHaveRewarded ? "watched" : "closed_early");
  };
  ev.displayFailed = [this] {
    Track("AdFailedToDisplay");
    ScheduleReload();
    MasterVolume(1);
    Answer(false, "failed");
  };
  ev.loadFailed = [this](const std::string& reason) {
    Track("AdLoadFailed");
    AdsLog("MediationAdsManager: rewarded load failed (" + reason + ")", LogType::Debug);
    ScheduleReload();
    Answer(false, "load_failed");
  };
  ev.loaded = [this] { AdsLog("MediationAdsManager: rewarded advert loaded", LogType::Debug); };
  ev.revenuePaid = [this](double revenue, const std::string& unit) {
    std::string network = Deployment("mediationNetwork");
    hub_.tracking().ReportPaidImpression(network, network, unit, "REWARDED", revenue);
  };
  // The handlers go in before the first load, so that the outcome of that load reaches them.
  hub_.adSdk().SetRewardedEvents(std::move(ev));
  LoadRewardedAd();
}

void MediationAdsManager::LoadRewardedAd() { hub_.adSdk().LoadRewarded(rewardVideoID); }

// The counter rises before the power is taken: the first failure waits 2 s, then 4, 8 and 16, and
// the cap of 4 keeps later waits at 16 s.
void MediationAdsManager::ScheduleReload() {
  ++retryAttempt2;
  double delay = std::pow(2.0, std::min(4, retryAttempt2));
  reloadAt_ = hub_.RealNow() + delay;
}

double MediationAdsManager::reloadIn() const { return reloadAt_ < 0 ? -1 : reloadAt_ - hub_.RealNow(); }

void MediationAdsManager::Update() {
  if (reloadAt_ >= 0 && hub_.RealNow() >= reloadAt_ - 1e-9) {
    // Cleared before loading, because a load that fails at once sets a new time, which clearing
    // afterwards would erase.
    reloadAt_ = -1;
    LoadRewardedAd();
  }
}

bool MediationAdsManager::IsRewardAdAvailable() {
  return !rewardVideoID.empty() && hub_.adSdk().IsRewardedReady(rewardVideoID);
}

void MediationAdsManager::ShowAdsReward(std::function<void(bool)> callback, RewardPlaceID rewardPlaceID) {
  // The flag from the previous advert must be reset, or closing this one early would still answer
  // true.
  mHaveRewarded = false;
  mRewardedAdCallback = std::move(callback);
  mRewardPlaceID = rewardPlaceID;
  if (IsRewardAdAvailable()) {
    hub_.api().ShowLoading([this] {
      if (auto* a = AppOpenAdManager::Live()) a->ResetPause();
      hub_.adSdk().ShowRewarded(rewardVideoID);
    });
    return;
  }
  // With nothing ready, a load is started for a later request while this one is answered false
  // without an advert.
  LoadRewardedAd();
  ToastMgr::Post("Video Ads are unavailable at the moment");
  Answer(false, "unavailable");
}

}  // namespace services
