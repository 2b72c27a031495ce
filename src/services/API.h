// The service facade: every advert the game asks for goes through API.ShowReward with a
// reward callback and a placement, and gets exactly one boolean back (true when the
// advert was watched to its reward). Rewarded adverts are the only ones shown: the banner
// and interstitial operations exist for their callers and return at once. Below it sits
// the ad layer (AdsManager, MediationAdsManager). One API lives per engine (in the service
// hub); Instance() is the running engine's.
#pragma once
#include "services/ServicesSession.h"
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "services/AnalyticID.h"
#include "services/Event.h"
#include "services/TrackingManager.h"

namespace services {
class ServiceHub;
}

/// Advert settings; field names are the members of the remote "api_infor" value.
struct ApiInfor {
  bool IsEnableDebug = false;
  bool IsUseBanner = false;
  bool IsUseInterstitial = false;
  bool IsUseReward = false;
  bool IsMuteMaxAds = false;
  std::string useAdaptiveBanner;
  int InterstitialInterval = 60;
  float TimeLoading = 1;

  template <class V>
  void Fields(V& v) {
    v("IsEnableDebug", IsEnableDebug);
    v("IsUseBanner", IsUseBanner);
    v("IsUseInterstitial", IsUseInterstitial);
    v("IsUseReward", IsUseReward);
    v("IsMuteMaxAds", IsMuteMaxAds);
    v("useAdaptiveBanner", useAdaptiveBanner);
    v("InterstitialInterval", InterstitialInterval);
    v("TimeLoading", TimeLoading);
  }
  /// A value read from JSON (missing members keep their zero values). False with `error`.
  static bool Parse(const std::string& json, ApiInfor& out, std::string& error);
  std::string ToJson() const;
};

namespace services {
class AdsManager;
}

/// The push-messaging events (token and message).
struct TokenReceivedEventArgs {
  std::string Token;
};
struct MessageReceivedEventArgs {
  std::string From, MessageId;
  std::map<std::string, std::string> Data;
};

class API {
 public:
  /// The running engine's facade (never null).
  static API* Instance();

  explicit API(services::ServiceHub& hub);

  std::string apiKey = "api_infor";
  /// Full-screen loading indicator shown before a rewarded advert (made on first use when
  /// the scene sets none).
  engine::Ref<engine::Object> loadingObj;
  /// Development switch: only acts inside the engine's desktop editor, which this build never is.
  bool DisableAdsFake = true;
  static bool& IsBannerShowing() { return services::ServicesSession::Current().isBannerShowing; }
  ::ApiInfor ApiInforAndroid, ApiInforIOS;
  ::ApiInfor ApiInfor;
  std::string AndroidSheetId, AndroidGridId, IOSSheetId, IOSGridId;
  int rowIndex = 1;
  std::function<void(bool)> _onRewardSuccess;
  services::AdsManager* adsManager = nullptr;
  bool finishSetData = false;

  // Push messaging (class-wide in the game's terms; per engine here).
  std::optional<std::string> FirebaseMessagingToken;
  services::Event<const TokenReceivedEventArgs&> EventOnTokenReceived;
  services::Event<const MessageReceivedEventArgs&> EventOnMessageReceived;
  /// Push-messaging handlers (subscribed by InitFirebaseConfig).
  void OnTokenReceived(const TokenReceivedEventArgs& e);
  void OnMessageReceived(const MessageReceivedEventArgs& e);
  bool pushSubscribed = false;

  /// Rewarded request; `callBack` receives exactly one answer.
  void ShowReward(std::function<void(bool)> callBack, RewardPlaceID rewardPlaceID);
  bool IsRewardLoaded();
  /// Interstitials are not shown: `onClosed(false)` at once when given.
  void ShowFull(std::function<void(bool)> onClosed, AnalyticID::InterPlaceID interPlaceID);
  void ShowBanner(AnalyticID::BannerPosition position, AnalyticID::BannerPlaceID bannerPlaceID) {}
  void HideBanner();
  /// Shows the loading indicator for ApiInfor.TimeLoading real seconds, then runs `onClosed`.
  void ShowLoading(std::function<void()> onClosed);
  bool HasTurnOffInternet();
  void InitAds();
  static bool IsEditor() { return false; }
  static bool IsAndroid() { return true; }
  static bool IsIOS() { return false; }
  /// The result handler of a rewarded request.
  void CallbackRewardVideo(bool Success);
  /// The store review prompt (once "IsRated" is 1 it does nothing).
  void RequestReview();
  /// The package is installed (the desktop's stand-in list, see InstalledApps).
  bool IsAppInstalled(const std::string& bundleID);

  /// The first-frame set-up (subscriptions, InitAds).
  void Start();
  void Update();
  void InitDefaultAPI(std::map<std::string, std::string>& defaults);
  void InitFirebaseConfig();
  /// The loading indicator is up.
  bool loadingVisible() const;

  /// Callers' tests: when set, every rewarded request is answered at once with this value
  /// and no advert is shown (as the development editor does).
  std::optional<bool> rewardAnswer;
  /// Placements requested so far, in order (kept to the last 10000).
  std::vector<RewardPlaceID> rewardRequests;

 private:
  engine::Object* LoadingObject();
  services::ServiceHub& hub_;
  bool started_ = false;
  bool firstFrameDone_ = false;
  double initAgainAt_ = -1;
  struct LoadingWait {
    double until = 0;
    std::function<void()> then;
  };
  std::optional<LoadingWait> loading_;
};

/// The desktop's answer to "is this app installed": the packages listed (comma-separated)
/// under the key-value entry "InstalledApps", which tests and the player's settings fill.
namespace services {
struct InstalledApps {
  static constexpr const char* kKey = "InstalledApps";
  static bool Contains(const std::string& package);
  static void Set(const std::vector<std::string>& packages);
};
}  // namespace services
