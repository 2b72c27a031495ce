/*
 * Connects the game to ads, remote settings, push messages and the store's review page. Start
 * initialises the ads with the built-in settings and subscribes to the remote config, whose later
 * answer can replace the settings in force. Reward requests are answered through
 * CallbackRewardVideo, whichever branch settles them. Update drives what has to wait: the second
 * ads attempt and the end of the loading page, both timed by the hub's real clock.
 */
#include "services/API.h"

#include <algorithm>
#include <sstream>

#include "foundation/GameData.h"
#include "foundation/ToastMgr.h"
#include "platform/core/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/net/Url.h"
#include "platform/net/UrlOpener.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Graphic.h"
#include "services/AdsManager.h"
#include "services/Deployment.h"
#include "services/FirebaseRemote.h"
#include "services/RecordJson.h"
#include "services/ServiceHub.h"
#include "services/UiBuild.h"

namespace {
void PelmorLog(const std::string& text) { engine::Log::Debug("Tag Pelmor log " + text); }
}  // namespace

bool ApiInfor::Parse(const std::string& json, ApiInfor& out, std::string& error) {
  ApiInfor zero;
  zero.InterstitialInterval = 0;
  zero.TimeLoading = 0;
  return services::recordjson::Parse(json, out, error, zero);
}

std::string ApiInfor::ToJson() const { return services::recordjson::Dump(*this); }

// The instance belongs to the hub that is current at the time of the call, so a kept pointer does
// not follow a change of hub.
API* API::Instance() { return &services::ServiceHub::Current().api(); }

API::API(services::ServiceHub& hub) : hub_(hub) {
  ApiInfor = ApiInforAndroid;
  adsManager = &hub.ads();
}

void API::Start() {
  // A second run would subscribe the remote handlers twice.
  if (started_) return;
  started_ = true;
  ApiInfor = ApiInforAndroid;
  if (engine::Object* o = loadingObj.get()) o->SetActive(false);
  // Plans another ads attempt in five seconds; it does nothing if the call below has already
  // succeeded.
  initAgainAt_ = hub_.RealNow() + 5;
  InitAds();
  auto& remote = hub_.remote();
  remote.OnSetDefault += [this](std::map<std::string, std::string>& d) { InitDefaultAPI(d); };
  remote.OnSetDataCompleted += [this] { InitFirebaseConfig(); };
}

void API::Update() {
  double now = hub_.RealNow();
  if (!firstFrameDone_) {
    firstFrameDone_ = true;
    if (GameData* gd = GameData::I(); gd && !gd->FirstOpen()) gd->SetFirstOpen(true);
  }
  if (initAgainAt_ >= 0 && now >= initAgainAt_) {
    // A negative time means no attempt is pending. It is set before the call so the attempt runs
    // once.
    initAgainAt_ = -1;
    InitAds();
  }
  // The small tolerance lets a clock that misses the deadline by rounding alone count as having
  // reached it.
  if (loading_ && now >= loading_->until - 1e-9) {
    // The callback is moved out and the wait cleared before it runs, because it may call
    // ShowLoading again. Resetting or hiding afterwards would cancel that new wait.
    auto then = std::move(loading_->then);
    loading_.reset();
    if (engine::Object* o = loadingObj.get()) o->SetActive(false);
    if (then) then();
  }
}

void API::InitAds() {
  // The ads manager is initialised at most once through here, with the settings in force at that
  // moment.
  if (finishSetData || !adsManager) return;
  adsManager->Init(ApiInfor);
  finishSetData = true;
}

// The built-in settings serve as the default for the remote key, in the same JSON form that
// ApiInfor::Parse reads back.
void API::InitDefaultAPI(std::map<std::string, std::string>& defaults) { defaults[apiKey] = ApiInforAndroid.ToJson(); }

void API::InitFirebaseConfig() {
  pushSubscribed = true;
  std::string value = hub_.remote().GetStringValue(apiKey);
  PelmorLog(" FirebaseRemote - key " + apiKey + ":" + engine::net::TrimForLog(value, 400));
  ::ApiInfor parsed;
  std::string error;
  // Parsing goes into a separate record, so a malformed value leaves the current settings whole.
  // The leading :: is needed because the member ApiInfor hides the type of that name.
  if (!value.empty() && ::ApiInfor::Parse(value, parsed, error)) ApiInfor = parsed;
  else if (!value.empty()) engine::Log::Warning("remote config: " + apiKey + " keeps the settings in force (" + error + ")");
  // The debug log is echoed when the remote settings ask for it; otherwise the level set
  // by TWINROLL_LOG stays.
  if (ApiInfor.IsEnableDebug) engine::Log::SetEchoLevel(0);
}

void API::OnTokenReceived(const TokenReceivedEventArgs& e) {
  // Stored before the event and even without listeners, so the token can still be read later.
  FirebaseMessagingToken = e.Token;
  if (!EventOnTokenReceived.empty()) EventOnTokenReceived.Raise(e);
}

void API::OnMessageReceived(const MessageReceivedEventArgs& e) {
  if (!EventOnMessageReceived.empty()) EventOnMessageReceived.Raise(e);
}

void API::ShowReward(std::function<void(bool)> callBack, RewardPlaceID rewardPlaceID) {
  // Keeps the request history bounded: at 10000 entries the oldest 1000 go, so this shift happens
  // once per 1000 requests.
  if (rewardRequests.size() >= 10000) rewardRequests.erase(rewardRequests.begin(), rewardRequests.begin() + 1000);
  rewardRequests.push_back(rewardPlaceID);
  // There is one slot, so an answer goes to the callback of the latest request. It must be filled
  // before the branches below, as some of them answer immediately.
  _onRewardSuccess = std::move(callBack);
  hub_.tracking().TrackEvent("RewardVideoAd", {{"AdRequest", AnalyticID::NameOf(rewardPlaceID)}});
  // A preset answer comes before all else and settles the request without the ads manager.
  if (rewardAnswer) {
    hub_.RecordAdvert(AnalyticID::NameOf(rewardPlaceID), "rewarded", "editor");
    CallbackRewardVideo(*rewardAnswer);
    return;
  }
  if (IsEditor() && DisableAdsFake) {
    CallbackRewardVideo(true);
    return;
  }
  if (!adsManager) {
    CallbackRewardVideo(false);
    return;
  }
  adsManager->ShowAdsReward([this](bool ok) { CallbackRewardVideo(ok); }, rewardPlaceID);
}

void API::CallbackRewardVideo(bool Success) {
  if (engine::Object* o = loadingObj.get()) o->SetActive(false);
  // Called through a copy, since the callback may start another ShowReward and overwrite the
  // stored one while it is running.
  auto cb = _onRewardSuccess;
  if (Success) {
    if (cb) cb(true);
    // Posted after the callback, and also when a successful request had none.
    ToastMgr::Post("Success Reward");
  } else if (cb) {
    cb(false);
  }
}

bool API::IsRewardLoaded() {
  // Being offline rules first, even in the editor, where a reward otherwise counts as loaded.
  if (HasTurnOffInternet()) return false;
  if (IsEditor()) return true;
  return adsManager && adsManager->IsRewardAdAvailable();
}

void API::ShowFull(std::function<void(bool)> onClosed, AnalyticID::InterPlaceID) {
  // No ad is shown; the caller hears false before this returns, so a flow waiting for the close
  // goes on at once.
  if (onClosed) onClosed(false);
}

void API::HideBanner() {
  IsBannerShowing() = false;
  if (adsManager) adsManager->HideAdsBanner();
}

engine::Object* API::LoadingObject() {
  // The page is built on first use and kept for later calls; a reference that has become empty
  // leads to a new page.
  if (engine::Object* o = loadingObj.get()) return o;
  engine::Engine* e = hub_.engine();
  if (!e) return nullptr;
  engine::Object* page = services::ui::Page(*e, "AdsLoading", 940);
  services::ui::Box(page, "Shade", {0, 0}, {0, 0}, engine::Color{0, 0, 0, 0.7f});
  services::ui::Label(page, "Text", "Loading...", 64, {800, 120}, {0, 0});
  loadingObj.Reset(page);
  return page;
}

bool API::loadingVisible() const {
  engine::Object* o = loadingObj.get();
  return o && o->activeSelf();
}

void API::ShowLoading(std::function<void()> onClosed) {
  if (engine::Object* o = LoadingObject()) o->SetActive(true);
  // The wait runs even if no page could be made. A negative TimeLoading counts as 0, so the
  // callback comes on the next Update and never from inside this call. A new call replaces a
  // pending wait together with its callback.
  loading_ = LoadingWait{hub_.RealNow() + std::max(0.f, ApiInfor.TimeLoading), std::move(onClosed)};
}

bool API::HasTurnOffInternet() { return !engine::services::Reachability::IsOnline(); }

void API::RequestReview() {
  if (engine::KeyValueStore::GetInt("IsRated", 0) == 1) return;
  engine::Log::Info("Rate");
  // The desktop's review flow is the store's review page in the browser; asking for it
  // fails when no https address can be made for this app.
  std::string url = services::Deployment("storeLinkPrefix") + services::Deployment("applicationId") + "&showAllReviews=true";
  engine::net::Url parsed;
  if (!engine::net::ParseUrl(url, parsed) || parsed.scheme != "https") {
    engine::Log::Warning("review: no review address for this build");
    return;
  }
  // Marked as rated only when the page could be opened, so a failed attempt leaves the next
  // request free to try again.
  if (engine::net::UrlOpener::Open(url)) engine::KeyValueStore::SetInt("IsRated", 1);
}

bool API::IsAppInstalled(const std::string& bundleID) {
  if (!IsAndroid()) return false;
  engine::Log::Info(" ********LaunchOtherApp " + engine::net::TrimForLog(bundleID, 128));
  if (services::InstalledApps::Contains(bundleID)) {
    engine::Log::Info("**** exist " + engine::net::TrimForLog(bundleID, 128));
    return true;
  }
  engine::Log::Info("********* null " + engine::net::TrimForLog(bundleID, 128));
  return false;
}

namespace services {

bool InstalledApps::Contains(const std::string& package) {
  // An empty piece, as in "a,,b", would otherwise match an empty name.
  if (package.empty()) return false;
  // Compares whole items between commas, so "com.a" is not found in a list that holds only
  // "com.ab".
  std::stringstream ss(engine::KeyValueStore::GetString(kKey, ""));
  for (std::string item; std::getline(ss, item, ',');)
    if (item == package) return true;
  return false;
}

void InstalledApps::Set(const std::vector<std::string>& packages) {
  std::string joined;
  // Replaces the stored list: "a" and "b" become "a,b". Names must not contain a comma, or
  // Contains would read them as two.
  for (auto& p : packages) joined += (joined.empty() ? "" : ",") + p;
  engine::KeyValueStore::SetString(kKey, joined);
}

}  // namespace services
