#include "foundation/ServiceStandIns.h"

#include <cstdlib>
#include <cstring>

#include "foundation/GameSession.h"
#include "platform/core/Log.h"

namespace GameTool {

namespace {
bool OfflineFromEnv() {
  const char* v = std::getenv("TWINROLL_OFFLINE");
  return v && std::strcmp(v, "1") == 0;
}

struct Slots {
  std::shared_ptr<IAdsService> ads;
  std::shared_ptr<INetworkPanel> panel;
  std::shared_ptr<IMoreGames> moreGames;
  std::shared_ptr<ITrackingPrompt> tracking;
  std::shared_ptr<IAnalytics> analytics;
  std::shared_ptr<IGameplayHooks> gameplay;
  std::function<void(const std::string&)> openUrl;
};

// The installed services belong to the engine's session.
Slots& S() { return GameSession::Current().Part<Slots>(); }

// The gameplay layer's view of the level, named once when the layer is linked.
FoundationServices::GameplayProvider& Provider() {
  // A function static rather than a session part, so the registered factory outlives each engine
  // and serves the next one too.
  static FoundationServices::GameplayProvider provider = nullptr;
  return provider;
}

// Returns a reference into the slot, so it holds good only while that service stays installed;
// call the getter again rather than keeping it across a Set call.
template <class I, class Fallback>
I& Get(std::shared_ptr<I>& slot) {
  if (!slot) slot = std::make_shared<Fallback>();
  return *slot;
}
}  // namespace

StandInAds::StandInAds() : online(!OfflineFromEnv()) {}

void StandInAds::InitInGameAds() {
  ++initCalls;
  engine::Log::Info("In-game ads initialised (age segment: unspecified, gender: unspecified)");
}

void StandInNetworkPanel::Show(std::function<void()> retry) {
  ++shown;
  visible = true;
  retry_ = std::move(retry);
  engine::Log::Info("Network panel shown: no internet connection");
}

void StandInNetworkPanel::PressRetry() {
  if (!visible) return;
  visible = false;
  // The callback is moved out and the panel marked hidden before the call, because the retry may
  // call Show again. Clearing these afterwards would wipe the new callback and hide the reopened
  // panel.
  auto r = std::move(retry_);
  retry_ = nullptr;
  if (r) r();
}

void StandInMoreGames::ShowFull() {
  ++shown;
  engine::Log::Info("More games list opened");
}

void StandInTrackingPrompt::RunFirst(std::function<void()> done) {
  ++asked;
  // Runs before RunFirst returns, so the caller must have its state ready beforehand.
  if (done) done();
}

void StandInAnalytics::TrackEvent(const std::string& name, const std::map<std::string, std::string>& params) {
  // Drops the oldest 1000 in one go: at 10000 records the list shrinks to 9000, and the new one
  // makes 9001. Indexes and pointers into records do not survive this.
  if (records.size() >= 10000) records.erase(records.begin(), records.begin() + 1000);  // bounded over a long session
  records.push_back({name, params});
}

IAdsService& FoundationServices::Ads() { return Get<IAdsService, StandInAds>(S().ads); }
INetworkPanel& FoundationServices::NetworkPanel() { return Get<INetworkPanel, StandInNetworkPanel>(S().panel); }
IMoreGames& FoundationServices::MoreGames() { return Get<IMoreGames, StandInMoreGames>(S().moreGames); }
ITrackingPrompt& FoundationServices::TrackingPrompt() { return Get<ITrackingPrompt, StandInTrackingPrompt>(S().tracking); }
IAnalytics& FoundationServices::Analytics() { return Get<IAnalytics, StandInAnalytics>(S().analytics); }
IGameplayHooks& FoundationServices::Gameplay() {
  Slots& s = S();
  if (!s.gameplay && Provider()) s.gameplay = Provider()();
  return Get<IGameplayHooks, StandInGameplayHooks>(s.gameplay);
}

// Setting null in any of these slots empties it, so the next getter call fills it again.
void FoundationServices::SetAds(std::shared_ptr<IAdsService> s) { S().ads = std::move(s); }
void FoundationServices::SetNetworkPanel(std::shared_ptr<INetworkPanel> s) { S().panel = std::move(s); }
void FoundationServices::SetMoreGames(std::shared_ptr<IMoreGames> s) { S().moreGames = std::move(s); }
void FoundationServices::SetTrackingPrompt(std::shared_ptr<ITrackingPrompt> s) { S().tracking = std::move(s); }
void FoundationServices::SetAnalytics(std::shared_ptr<IAnalytics> s) { S().analytics = std::move(s); }
void FoundationServices::SetGameplay(std::shared_ptr<IGameplayHooks> s) { S().gameplay = std::move(s); }

void FoundationServices::OpenUrl(const std::string& url) {
  if (S().openUrl) S().openUrl(url);
  else engine::Log::Info("Open URL: " + url);
}
void FoundationServices::SetUrlOpener(std::function<void(const std::string&)> opener) { S().openUrl = std::move(opener); }

void FoundationServices::ResetToStandIns() {
  S() = Slots{};
  // Filling this slot at once keeps Gameplay() from calling the registered factory, which an empty
  // slot would allow.
  S().gameplay = std::make_shared<StandInGameplayHooks>();
}

void FoundationServices::ProvideGameplay(GameplayProvider make) { Provider() = make; }

// These go through the getters, so asking about an empty slot also fills it.
StandInAds* FoundationServices::AdsStandIn() { return dynamic_cast<StandInAds*>(&Ads()); }
StandInNetworkPanel* FoundationServices::NetworkPanelStandIn() { return dynamic_cast<StandInNetworkPanel*>(&NetworkPanel()); }
StandInMoreGames* FoundationServices::MoreGamesStandIn() { return dynamic_cast<StandInMoreGames*>(&MoreGames()); }
StandInTrackingPrompt* FoundationServices::TrackingPromptStandIn() {
  return dynamic_cast<StandInTrackingPrompt*>(&TrackingPrompt());
}
StandInAnalytics* FoundationServices::AnalyticsStandIn() { return dynamic_cast<StandInAnalytics*>(&Analytics()); }
StandInGameplayHooks* FoundationServices::GameplayStandIn() { return dynamic_cast<StandInGameplayHooks*>(&Gameplay()); }

}  // namespace GameTool
