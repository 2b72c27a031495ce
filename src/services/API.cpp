#include "services/API.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void API::ShowReward(std::function<void(bool)> callBack, RewardPlaceID placement) {
  // Kept for tests and the report; a long session keeps only the most recent requests.
  if (rewardRequests.size() >= 10000) rewardRequests.erase(rewardRequests.begin(), rewardRequests.begin() + 1000);
  rewardRequests.push_back(placement);
  engine::Log::Info("Tag Pelmor log ShowReward " + std::to_string(static_cast<int>(placement)));
  if (callBack) callBack(rewardAnswer);
}

void API::HideBanner() { IsBannerShowing() = false; }

namespace Pelmor::Analytics {
namespace {
double Now() { return engine::Engine::HasCurrent() ? engine::Engine::Current().time().unscaledTime : 0.0; }
}  // namespace

void TrackingManager::Record(const std::string& name, const AnalyticsParams& params, bool limited) {
  auto& store = Instance()->records_;
  if (store.size() >= 20000) store.erase(store.begin(), store.begin() + 2000);  // bounded over a long session
  store.push_back(AnalyticsRecord{name, params, Now(), limited});
}

void TrackingManager::TrackEvent(const std::string& eventName) { Record(eventName, {}, false); }
void TrackingManager::TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) {
  Record(eventName, parameters, false);
}
void TrackingManager::TrackLimitedEvent(const std::string& eventName) { Record(eventName, {}, true); }
void TrackingManager::TrackLimitedEvent(const std::string& eventName, const AnalyticsParams& parameters) {
  Record(eventName, parameters, true);
}
const std::vector<AnalyticsRecord>& TrackingManager::Recorded() { return Instance()->records_; }
void TrackingManager::Clear() { Instance()->records_.clear(); }
size_t TrackingManager::Count(const std::string& eventName) {
  size_t n = 0;
  for (auto& r : Instance()->records_) n += r.name == eventName;
  return n;
}

}  // namespace Pelmor::Analytics
