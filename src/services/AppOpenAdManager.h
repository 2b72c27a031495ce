// The app-open advert: loaded at start-up, shown once on the first load and whenever the
// game comes back from the background (on the desktop: the window restored after it was
// minimised), never within 20 s of a rewarded or app-open advert, nor when the held one
// is 4 hours old or older. A scene singleton kept across scenes.
#pragma once
#include "services/ServicesSession.h"
#include <string>

#include "foundation/SceneSingleton.h"

namespace services {

class AppOpenAdManager : public AFramework::SceneSingleton<AppOpenAdManager> {
 public:
  TR_COMPONENT(AppOpenAdManager)

  static constexpr double kMaxAge = 4 * 3600;
  static constexpr double kPause = 20;
  static constexpr double kRetry = 60;

  /// Ad unit (publisher/slot id); empty: the deployment's "appOpenUnitId".
  std::string adUnitId;
  bool canShowFirstTime = true;
  /// An app-open advert has been shown (the splash reads this).
  static bool& splAdsShowed() { return ServicesSession::Current().splAdsShowed; }
  bool isShowingAd = false;
  /// Pause mark, engine real seconds (initially -30 so the first check passes).
  double timeInterval = -30;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  /// The live manager or null (never creates one).
  static AppOpenAdManager* Live();
  /// Sets the pause mark to now.
  void ResetPause();
  /// Held, younger than 4 hours, and more than 20 s after the pause mark.
  bool IsAdAvailable() const;
  /// The show attempt of the first load and of every return to the game.
  void ShowAdIfAvailable();
  /// The game came back from the background.
  void OnApplicationResumed() { ShowAdIfAvailable(); }
  void LoadAd();
  bool holdsAd() const { return held_; }

 private:
  engine::Sequence AdsLimit();
  bool held_ = false;
  bool loading_ = false;
  double loadTime_ = 0;   // wall clock, seconds since 1970 (UTC)
  double retryAt_ = -1;   // engine real seconds
};

}  // namespace services
