/*
 * Keeps one app-open advert loaded and shows it when allowed. Start or Update calls LoadAd once
 * the SDK is ready; a successful load marks the advert as held, and the first one is offered at
 * once through ShowAdIfAvailable. Closing an advert starts the next load. The advert's age is
 * measured on the wall clock, while pauses and retries use the engine's real time.
 */
#include "services/AppOpenAdManager.h"

#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/services/WallClock.h"
#include "services/Deployment.h"
#include "services/HouseAdSdk.h"
#include "services/ServiceHub.h"

namespace services {

namespace {
double RealNow() { return ServiceHub::Current().RealNow(); }
}  // namespace

void AppOpenAdManager::Visit(engine::FieldVisitor& v) {
  v.Field("adUnitId", adUnitId);
  v.Field("canShowFirstTime", canShowFirstTime);
}

AppOpenAdManager* AppOpenAdManager::Live() { return Exists() ? Instance() : nullptr; }

void AppOpenAdManager::Awake() {
  if (!CheckInstance()) return;
  if (adUnitId.empty()) adUnitId = Deployment("appOpenUnitId");
}

void AppOpenAdManager::Start() {
  // The app-open SDK shares the advertising service's start; once it is ready, load.
  HouseAdSdk& sdk = ServiceHub::Current().adSdk();
  if (sdk.initialised()) LoadAd();
  else retryAt_ = RealNow();  // Update loads as soon as the service has started
}

void AppOpenAdManager::LoadAd() {
  if (loading_) return;
  HouseAdSdk& sdk = ServiceHub::Current().adSdk();
  if (!sdk.initialised()) {
    // A retry time of now makes Update try again on its next call, which repeats until the SDK has
    // started.
    retryAt_ = RealNow();
    return;
  }
  loading_ = true;
  // The load can finish after this component is gone, so the callback holds a Ref and tests it
  // instead of using a bare this.
  engine::Ref<AppOpenAdManager> self(this);
  sdk.LoadAppOpen(adUnitId, [self](bool ok, const std::string& reason) {
    AppOpenAdManager* m = self.get();
    if (!m) return;
    m->loading_ = false;
    if (!ok) {
      engine::Log::Info("Failed to load the ad. (reason: " + reason + ")");
      m->retryAt_ = RealNow() + kRetry;
      return;
    }
    m->held_ = true;
    m->loadTime_ = engine::services::WallNow();
    // The switch is cleared before the attempt, so only the first successful load shows an advert
    // by itself, even if that attempt is skipped.
    if (m->canShowFirstTime) {
      m->canShowFirstTime = false;
      m->ShowAdIfAvailable();
    }
  });
}

void AppOpenAdManager::ResetPause() { timeInterval = RealNow(); }

bool AppOpenAdManager::IsAdAvailable() const {
  // Both limits are strict. With the pause mark at 100 s, an advert is allowed only after 120 s;
  // the initial mark of -30 gives 30 s at time 0 and passes.
  return held_ && engine::services::WallNow() - loadTime_ < kMaxAge && RealNow() - timeInterval > kPause;
}

void AppOpenAdManager::ShowAdIfAvailable() {
  if (!IsAdAvailable() || isShowingAd) {
    // While an advert is on screen its held state is left alone; the attempt is only recorded as
    // skipped.
    if (!isShowingAd) {
      held_ = false;
      LoadAd();
    }
    ServiceHub::Current().RecordAdvert("AppOpen", "app_open", "skipped");
    return;
  }
  HouseAdSdk::AppOpenEvents ev;
  engine::Ref<AppOpenAdManager> self(this);
  ev.displayed = [self] {
    if (auto* m = self.get()) {
      m->ResetPause();
      m->isShowingAd = true;
    }
  };
  ev.closed = [self] {
    AppOpenAdManager* m = self.get();
    if (!m) return;
    // The mark is set on closing as well as on display, so the 20 s count from the end of the
    // advert, however long it ran.
    m->ResetPause();
    m->held_ = false;
    m->isShowingAd = false;
    ServiceHub::Current().RecordAdvert("AppOpen", "app_open", "closed");
    m->LoadAd();
    if (engine::Engine::HasCurrent()) engine::Engine::Current().time().timeScale = 1;
  };
  ev.failedToPresent = [self](const std::string& reason) {
    AppOpenAdManager* m = self.get();
    if (!m) return;
    engine::Log::Info("Failed to present the ad (reason: " + reason + ")");
    ServiceHub::Current().RecordAdvert("AppOpen", "app_open", "failed");
    m->held_ = false;
    m->LoadAd();
  };
  splAdsShowed() = true;
  ServiceHub::Current().RecordAdvert("AppOpen", "app_open", "shown");
  ServiceHub::Current().adSdk().ShowAppOpen(std::move(ev));
}

void AppOpenAdManager::Update() {
  if (retryAt_ >= 0 && RealNow() >= retryAt_) {
    // Cleared first, because LoadAd may set a new retry time that must survive.
    retryAt_ = -1;
    LoadAd();
  }
}

engine::Sequence AppOpenAdManager::AdsLimit() {
  co_await engine::WaitRealtime(5);
  canShowFirstTime = false;
  splAdsShowed() = true;
}

}  // namespace services

TWINROLL_COMPONENT(services::AppOpenAdManager);
