/*
 * Brings the remote Spin, GameRemote and Skin records into force, with built-in records as the
 * fallback. Start resets them and waits for the availability check, Init fetches, and the fetch
 * callback only raises a flag. Update sees that flag and runs ReadOut once, which sets the
 * defaults, parses each key and tells the subscribers.
 */
#include "services/FirebaseRemote.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/net/Url.h"
#include "platform/services/WallClock.h"
#include "services/Deployment.h"
#include "services/RemoteConfigService.h"
#include "services/ServiceHub.h"

namespace Pelmor::FirebaseService {

namespace {
void PelmorLog(const std::string& text) { engine::Log::Debug("Tag Pelmor log " + text); }
std::string StripCR(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}
}  // namespace

void FirebaseInstance::CheckAndTryInit(std::function<void()> callback) {
  services::ServiceHub::Current().firebaseInstance().CheckAndTryInitHere(std::move(callback));
}

// A callback runs at once when the check has already passed; otherwise it is queued and run below.
// The available flag is set before the queue runs, so a callback that calls back in here is served
// directly.
void FirebaseInstance::CheckAndTryInitHere(std::function<void()> callback) {
  if (available) {
    if (callback) callback();
    return;
  }
  if (callback) waiting.push_back(std::move(callback));
  if (running) return;
  running = true;
  // The desktop has no dependencies to check or fix: the check finishes at once, on the
  // main thread, with "available".
  available = true;
  engine::Log::Info("Firebase Available!");
  auto list = std::move(waiting);
  waiting.clear();
  running = false;
  for (auto& f : list) f();
}

FirebaseRemote* FirebaseRemote::Instance() { return &services::ServiceHub::Current().remote(); }

// The built-in records are in place from construction, so readers have usable values before Start
// and before any fetch ends.
FirebaseRemote::FirebaseRemote(services::ServiceHub& hub) : hub_(hub) {
  spin = spinDF;
  gameRemote = gameRemoteDF;
  skin = skinDF;
}

void FirebaseRemote::ResetToDefaults() {
  spin = spinDF;
  gameRemote = gameRemoteDF;
  skin = skinDF;
}

void FirebaseRemote::Start() {
  if (started_) return;
  started_ = true;
  ResetToDefaults();
  hub_.firebaseInstance().CheckAndTryInitHere([this] { Init(); });
}

void FirebaseRemote::Init() {
  std::string url = services::Deployment("remoteConfigUrl");
  if (url.empty()) engine::Log::Info("remote config: no address set (TWINROLL_REMOTE_CONFIG_URL); running on the defaults");
  hub_.remoteConfig().FetchAsync(url, 0, [this, url](const services::FetchTaskResult& task) {
    if (task.canceled) PelmorLog("Fetch canceled.");
    else if (task.faulted) PelmorLog("Fetch encountered an error.");
    else PelmorLog("Fetch completed successfully!");
    // The warning needs a configured address, because running without one is a normal set-up and
    // was already logged.
    if (task.faulted && !task.error.empty() && !url.empty()) engine::Log::Warning("remote config: " + engine::net::TrimForLog(task.error));
    auto& service = hub_.remoteConfig();
    // Only a successful fetch is activated. Every outcome still reaches the flag after the switch,
    // so a failed fetch leads to ReadOut as well and the game is not left waiting.
    switch (service.lastFetchStatus()) {
      case services::LastFetchStatus::Success:
        service.Activate();
        PelmorLog("Remote data loaded and ready (last fetch time " +
                  engine::services::FormatCivilTime({static_cast<int64_t>(service.lastFetchTime())}) + ").");
        break;
      case services::LastFetchStatus::Failure:
        if (service.lastFailureReason() == services::FetchFailureReason::Throttled)
          PelmorLog("Fetch throttled until " +
                    engine::services::FormatCivilTime({static_cast<int64_t>(service.throttledEndTime())}));
        else
          PelmorLog("Fetch failed for unknown reason");
        break;
      case services::LastFetchStatus::Pending: PelmorLog("Latest Fetch call still pending."); break;
    }
    IsFirebaseFetchCompleted = true;
  });
}

void FirebaseRemote::Update() {
  if (readOut_ || !IsFirebaseFetchCompleted) return;
  // Set before the read-out, so it happens once even if a subscriber leads back into Update.
  readOut_ = true;
  ReadOut();
}

std::string FirebaseRemote::GetStringValue(const std::string& key) const {
  auto v = hub_.remoteConfig().GetValue(key);
  return v ? StripCR(*v) : std::string();
}

namespace {
// Parses into a separate record and replaces the one in force only as a whole, so a bad value
// never leaves it half filled.
template <class R>
void ReadKey(const FirebaseRemote& fr, const char* key, R& inForce, const R& builtIn, bool (*complete)(const R&)) {
  std::string value = fr.GetStringValue(key);
  engine::Log::Info(std::string(" FirebaseRemote - key ") + key + ":" + engine::net::TrimForLog(value, 400));
  R parsed;
  std::string error;
  // An empty value gives "no value"; a record that parses but fails its completeness test gives
  // "its first list is missing"; a reported parse error keeps its own text. Each of these ends at
  // the warning and the built-in record.
  if (value.empty()) error = "no value";
  else if (ParseRecord(value, parsed, error) && !complete(parsed)) error = "its first list is missing";
  else if (error.empty()) {
    inForce = parsed;
    return;
  }
  engine::Log::Warning(std::string("remote config: ") + key + " falls back to the built-in record (" + error + ")");
  inForce = builtIn;
}
}  // namespace

// Subscribers to OnSetDefault run before SetDefaults, so the keys they put in the map count as
// defaults. OnSetDataCompleted comes after all three records are read, so its handlers see the
// final values, and the completed flag is set last.
void FirebaseRemote::ReadOut() {
  std::map<std::string, std::string> defaults;
  defaults["Spin"] = ToJson(spinDF);
  defaults["GameRemote"] = ToJson(gameRemoteDF);
  defaults["Skin"] = ToJson(skinDF);
  OnSetDefault.Raise(defaults);
  hub_.remoteConfig().SetDefaults(defaults);
  // Spin must contain listValueSpin and Skin must contain Premium to be accepted; GameRemote has
  // no such requirement.
  ReadKey<Spin>(*this, "Spin", spin, spinDF, [](const Spin& s) { return s.listValueSpin.has_value(); });
  ReadKey<GameRemote>(*this, "GameRemote", gameRemote, gameRemoteDF, [](const GameRemote&) { return true; });
  ReadKey<Skin>(*this, "Skin", skin, skinDF, [](const Skin& s) { return s.Premium.has_value(); });
  OnSetDataCompleted.Raise();
  IsFirebaseGetDataCompleted = true;
}

}  // namespace Pelmor::FirebaseService
