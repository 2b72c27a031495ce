/*
 * Builds one engine's service objects, starts them once and drives them frame by frame.
 * Construction, start-up and update each follow a fixed order, and Update calls Start first, so it
 * makes no difference whether the hub is first reached through Current() or by its module's frame.
 * Window events are passed on as analytics and app-open calls, and advert answers collect in a
 * bounded list.
 */
#include "services/ServiceHub.h"

#include "platform/input/Input.h"
#include "services/API.h"
#include "services/AdsManager.h"
#include "services/AppOpenAdManager.h"
#include "services/Deployment.h"
#include "services/FirebaseRemote.h"
#include "services/HouseAdSdk.h"
#include "services/RemoteConfigService.h"
#include "services/TrackingManager.h"

namespace services {

ServiceHub::ServiceHub(engine::Engine* e) : engine_(e) {
  remoteConfig_ = std::make_unique<RemoteConfigService>(e);
  firebaseInstance_ = std::make_unique<Pelmor::FirebaseService::FirebaseInstance>();
  remote_ = std::make_unique<Pelmor::FirebaseService::FirebaseRemote>(*this);
  tracking_ = std::make_unique<Pelmor::Analytics::TrackingManager>(*this);
  adSdk_ = std::make_unique<HouseAdSdk>(*this);
  std::string error;
  if (!HouseAdSettings::Parse(Deployment("ads"), adSdk_->settings, error))
    engine::Log::Warning("house adverts: TWINROLL_ADS: " + error + "; the rest of the settings are used");
  ads_ = std::make_unique<MediationAdsManager>(*this);
  api_ = std::make_unique<API>(*this);
}

ServiceHub::~ServiceHub() = default;

ServiceHub& ServiceHub::Current() {
  if (!engine::Engine::HasCurrent()) {
    // Without a running engine one process-wide hub is used; its engine_ is null, so RealNow gives
    // 0 and Update skips the input events.
    static ServiceHub detached(nullptr);
    detached.Start();
    return detached;
  }
  ServiceHub& hub = engine::Engine::Current().Module<ServicesModule>().hub;
  hub.Start();
  return hub;
}

ServiceHub* ServiceHub::Find(engine::Engine& e) {
  auto* m = e.FindModule<ServicesModule>();
  return m ? &m->hub : nullptr;
}

double ServiceHub::RealNow() const { return engine_ ? engine_->time().unscaledTime : 0.0; }

void ServiceHub::RecordAdvert(const std::string& placement, const std::string& kind, const std::string& answer) {
  // Dropping 500 at once takes a full list from 5000 to 4500, so the costly shift of the vector's
  // front happens once in 500 records.
  if (adverts.size() >= 5000) adverts.erase(adverts.begin(), adverts.begin() + 500);
  adverts.push_back({RealNow(), placement, kind, answer});
}

void ServiceHub::Start() {
  if (started_) return;
  // Set before the services start, so one that reaches the hub through Current() during its own
  // start-up finds the flag set and does not start everything again.
  started_ = true;
  // Remote configuration first, so every listener below subscribes before the read-out.
  remote_->Start();
  tracking_->InitTracking();
  api_->Start();
}

void ServiceHub::Update() {
  Start();
  adSdk_->Update();
  ads_->Update();
  api_->Update();
  remote_->Update();
  if (engine_) {
    if (auto* input = engine_->FindModule<engine::Input>()) {
      for (const auto& ev : input->applicationEvents()) {
        if (ev == "minimized") tracking_->OnApplicationPause(true);
        else if (ev == "restored") {
          tracking_->OnApplicationPause(false);
          if (auto* a = AppOpenAdManager::Live()) a->OnApplicationResumed();
        } else if (ev == "focus_gained") tracking_->OnApplicationFocus(true);
        else if (ev == "focus_lost") tracking_->OnApplicationFocus(false);
      }
    }
  }
}

}  // namespace services
