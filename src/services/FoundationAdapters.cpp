/*
 * Connects the foundation's service slots to the service layer through small adapter classes that
 * hold no state of their own. InstallFoundationServices puts one shared adapter in each slot, plus
 * a function for opening URLs. From then on a call made through a slot is passed to the running
 * service, such as the API, the network panel or the tracking manager, or is answered on the spot
 * where a desktop has nothing to do.
 */
#include "services/FoundationAdapters.h"

#include <memory>

#include "foundation/ServiceStandIns.h"
#include "platform/core/Log.h"
#include "platform/net/UrlOpener.h"
#include "platform/services/Reachability.h"
#include "services/API.h"
#include "services/AppOpenAdManager.h"
#include "services/MoreGames.h"
#include "services/SmallServices.h"
#include "services/TrackingManager.h"

namespace services {

namespace {

class Ads : public GameTool::IAdsService {
 public:
  void InitInGameAds() override {
    engine::Log::Info("In-game ads initialised (age segment: unspecified, gender: unspecified)");
  }
  bool IsInternetAvailable() override { return engine::services::Reachability::IsOnline(); }
  bool IsAppOpenAdShown() override { return AppOpenAdManager::splAdsShowed(); }
  void HideBanner() override { API::Instance()->HideBanner(); }
};

class MoreGamesSlot : public GameTool::IMoreGames {
 public:
  void ShowFull() override {
    // Without a live manager the request is dropped. The false argument keeps the manager's own
    // limits: in a first-open run, or once the panel has been shown, it returns without calling
    // the callback, so no log line appears.
    if (MoregameManager* m = MoregameManager::Live())
      m->ShowMoregameFull([](bool shown) { engine::Log::Info(std::string("More games promotion: ") + (shown ? "closed" : "nothing to show")); }, false);
  }
};

class Panel : public GameTool::INetworkPanel {
 public:
  void Show(std::function<void()> retry) override { NetworkManager::ShowFor(std::move(retry)); }
};

class Prompt : public GameTool::ITrackingPrompt {
 public:
  void RunFirst(std::function<void()> done) override {
    // A desktop has no tracking-permission prompt: it completes at once.
    engine::Log::Info("Tracking permission: not needed on this platform");
    // An empty callback is allowed; calling an empty std::function would throw.
    if (done) done();
  }
};

class Analytics : public GameTool::IAnalytics {
 public:
  void TrackEvent(const std::string& name, const std::map<std::string, std::string>& params) override {
    Pelmor::Analytics::AnalyticsParams p;
    for (auto& [k, v] : params) p[k] = v;
    TrackingManager::Instance()->TrackEvent(name, p);
  }
};

}  // namespace

void InstallFoundationServices() {
  using GameTool::FoundationServices;
  FoundationServices::SetAds(std::make_shared<Ads>());
  FoundationServices::SetMoreGames(std::make_shared<MoreGamesSlot>());
  FoundationServices::SetNetworkPanel(std::make_shared<Panel>());
  FoundationServices::SetTrackingPrompt(std::make_shared<Prompt>());
  FoundationServices::SetAnalytics(std::make_shared<Analytics>());
  FoundationServices::SetUrlOpener([](const std::string& url) { engine::net::UrlOpener::Open(url); });
}

}  // namespace services
