// The service layer's class-wide values, one set per engine (a part of the game session).
#pragma once
#include <functional>

#include "foundation/GameSession.h"

namespace services {

struct ServicesSession {
  /// AppOpenAdManager.splAdsShowed: an app-open advert has been shown.
  bool splAdsShowed = false;
  /// MoregameManager.IsMoregameLoaded: the more-games list has arrived.
  bool isMoregameLoaded = false;
  /// RequestAdsDaily.refreshLives: refreshes the controls' lives counter.
  std::function<void(int hearts)> refreshLives;
  /// API.IsBannerShowing.
  bool isBannerShowing = false;

  static ServicesSession& Current() { return AFramework::GameSession::Current().Part<ServicesSession>(); }
};

}  // namespace services
