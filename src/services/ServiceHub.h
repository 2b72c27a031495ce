// The service layer's state for one engine: remote configuration, the advert facade and
// its ad layer, analytics, and what the simulator reports of them. The facades' static
// accessors (API::Instance(), FirebaseRemote::Instance(), TrackingManager::Instance())
// reach the running engine's hub; without a running engine they reach a hub of their own
// that makes no requests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

class API;
namespace Pelmor::FirebaseService {
class FirebaseInstance;
class FirebaseRemote;
}  // namespace Pelmor::FirebaseService
namespace Pelmor::Analytics {
class TrackingManager;
}

namespace services {

class RemoteConfigService;
class HouseAdSdk;
class MediationAdsManager;

/// One advert answer (the simulator's report).
struct AdvertRecord {
  double t = 0;           // engine real seconds
  std::string placement;  // RewardPlaceID member name, or "AppOpen"
  std::string kind;       // "rewarded", "app_open", "interstitial"
  std::string answer;     // "watched", "closed_early", "unavailable", "failed", "load_failed", "editor", "skipped", "shown"
};

class ServiceHub {
 public:
  explicit ServiceHub(engine::Engine* e);
  ~ServiceHub();
  ServiceHub(const ServiceHub&) = delete;
  ServiceHub& operator=(const ServiceHub&) = delete;

  /// The running engine's hub (created and started on first use).
  static ServiceHub& Current();
  /// The hub of `e` when one was made (null otherwise; never creates one).
  static ServiceHub* Find(engine::Engine& e);

  engine::Engine* engine() const { return engine_; }
  /// Real seconds of the engine's clock (0 without an engine).
  double RealNow() const;

  RemoteConfigService& remoteConfig() { return *remoteConfig_; }
  Pelmor::FirebaseService::FirebaseInstance& firebaseInstance() { return *firebaseInstance_; }
  Pelmor::FirebaseService::FirebaseRemote& remote() { return *remote_; }
  Pelmor::Analytics::TrackingManager& tracking() { return *tracking_; }
  HouseAdSdk& adSdk() { return *adSdk_; }
  MediationAdsManager& ads() { return *ads_; }
  API& api() { return *api_; }

  std::vector<AdvertRecord> adverts;
  void RecordAdvert(const std::string& placement, const std::string& kind, const std::string& answer);

  /// The start-up steps of every service (once).
  void Start();
  /// Every frame.
  void Update();

 private:
  engine::Engine* engine_;
  bool started_ = false;
  std::unique_ptr<RemoteConfigService> remoteConfig_;
  std::unique_ptr<Pelmor::FirebaseService::FirebaseInstance> firebaseInstance_;
  std::unique_ptr<Pelmor::FirebaseService::FirebaseRemote> remote_;
  std::unique_ptr<Pelmor::Analytics::TrackingManager> tracking_;
  std::unique_ptr<HouseAdSdk> adSdk_;
  std::unique_ptr<MediationAdsManager> ads_;
  std::unique_ptr<API> api_;
};

/// Holds an engine's hub and drives it each frame (after the HTTP client's answers).
class ServicesModule : public engine::EngineModule {
 public:
  explicit ServicesModule(engine::Engine& e) : EngineModule(e), hub(&e) {}
  int order() const override { return -90; }
  void BeginFrame() override { hub.Update(); }
  ServiceHub hub;
};

}  // namespace services
