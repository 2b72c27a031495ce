/*
 * Fetches remote key-value texts over HTTP, holds them back until they are activated, and answers
 * lookups. A reply is parsed into fetched_, Activate() copies that to activated_ and to a file,
 * and the constructor reads the file back on a later run. Lookups consult activated_ and then
 * defaults_, so a fetch alone changes no answer. The download and the file both pass through
 * ParseRemoteDocument and so obey the same key and size rules.
 */
#include "services/RemoteConfigService.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/data/DataDir.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/services/WallClock.h"
#include "services/RemoteRecords.h"

namespace services {

using nlohmann::json;

RemoteConfigService::RemoteConfigService(engine::Engine* e) : engine_(e) { LoadActivated(); }

void RemoteConfigService::LoadActivated() {
  std::string text;
  bool tooLarge = false;
  // The file may hold 1048576 bytes, twice a fetched document, but its "values" part must still
  // fit the single limit when parsed below. Failing to read it for a reason other than size is
  // silent.
  if (!engine::ReadFileLimited(engine::DataPath(kActivatedFile), text, 2 * Pelmor::FirebaseService::kMaxDocumentBytes, &tooLarge)) {
    if (tooLarge) engine::Log::Warning(std::string("remote config: ") + kActivatedFile + " is too large; ignored");
    return;
  }
  json doc = json::parse(text, nullptr, false);
  // The order matters: operator[] with a text key needs an object, and on a missing key it would
  // insert a null.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
    engine::Log::Warning(std::string("remote config: ") + kActivatedFile + " is not a values file; ignored");
    return;
  }
  std::map<std::string, std::string> values;
  std::string err;
  if (!Pelmor::FirebaseService::ParseRemoteDocument(doc["values"].dump(), values, err)) return;
  activated_ = std::move(values);
  if (doc.contains("fetchTime") && doc["fetchTime"].is_number()) fetchTime_ = doc["fetchTime"].get<double>();
}

void RemoteConfigService::FetchAsync(const std::string& url, double cacheLifetimeSeconds,
                                     std::function<void(const FetchTaskResult&)> done) {
  (void)cacheLifetimeSeconds;  // every fetch asks the server (the game always passes 0)
  status_ = LastFetchStatus::Pending;
  auto finish = [done](const FetchTaskResult& r) {
    if (done) done(r);
  };
  if (url.empty() || !engine_) {
    status_ = LastFetchStatus::Failure;
    reason_ = FetchFailureReason::Error;
    finish({false, true, url.empty() ? "no remote-configuration address is set" : "no engine is running"});
    return;
  }
  engine::net::HttpRequest req;
  req.url = url;
  req.maxBytes = Pelmor::FirebaseService::kMaxDocumentBytes;
  req.timeoutSeconds = kFetchTimeout;
  // The callback captures `this`, so the service must still exist when the reply arrives; `finish`
  // is captured by value and keeps `done` alive.
  engine_->Module<engine::net::HttpClient>().Send(req, [this, finish](const engine::net::HttpResponse& r) {
    FetchTaskResult result;
    if (r.error == engine::net::HttpError::Cancelled) {
      result.canceled = true;
      status_ = LastFetchStatus::Failure;
      reason_ = FetchFailureReason::Error;
      finish(result);
      return;
    }
    std::map<std::string, std::string> values;
    std::string err;
    std::vector<std::string> skipped;
    // A failed reply's body is not parsed. Skipped keys only cause warnings; the fetch still
    // succeeds with the others.
    if (r.ok && Pelmor::FirebaseService::ParseRemoteDocument(r.body, values, err, &skipped)) {
      for (auto& k : skipped)
        engine::Log::Warning("remote config: key '" + engine::net::TrimForLog(k, 64) + "' skipped (its value is not a text)");
      // Replaces an earlier fetch that was not yet activated, rather than merging with it.
      fetched_ = std::move(values);
      haveFetched_ = true;
      fetchTime_ = engine::services::WallNow();
      status_ = LastFetchStatus::Success;
      reason_ = FetchFailureReason::None;
    } else {
      result.faulted = true;
      // When the transfer itself worked, the reason is the parser's message.
      result.error = r.ok ? err : r.errorText;
      status_ = LastFetchStatus::Failure;
      // A server asking us to come back later (429 / 503) is throttling.
      if (r.status == 429 || r.status == 503) {
        reason_ = FetchFailureReason::Throttled;
        throttledUntil_ = engine::services::WallNow() + 60;
      } else {
        reason_ = FetchFailureReason::Error;
      }
    }
    finish(result);
  });
}

bool RemoteConfigService::Activate() {
  if (!haveFetched_) return false;
  // The whole set is replaced: a key absent from the new document falls back to its default, even
  // if it was activated before.
  activated_ = fetched_;
  // A second call without a new fetch then returns false and does not rewrite the file.
  haveFetched_ = false;
  json values = json::object();
  for (auto& [k, v] : activated_) values[k] = v;
  // LoadActivated() expects exactly these two member names.
  engine::WriteFileAtomic(engine::DataPath(kActivatedFile), json{{"fetchTime", fetchTime_}, {"values", values}}.dump());
  return true;
}

// An activated empty text counts as a value and hides the default.
std::optional<std::string> RemoteConfigService::GetValue(const std::string& key) const {
  if (auto it = activated_.find(key); it != activated_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return std::nullopt;
}

}  // namespace services
