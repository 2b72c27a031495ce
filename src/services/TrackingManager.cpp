/*
 * Carries analytics events from the game to a local log, an optional collector and an in-memory
 * list. TrackingManager hands each event to one of two back-end lists, general or limited, and the
 * back ends all end in Emit, which writes the JSON line, queues it for sending and records it.
 * Sending happens on a worker thread owned by BatchTransport; its queue, counters and stop flag
 * are shared under one mutex. InitTracking has to run first, because until then both lists are
 * empty and events go nowhere.
 */
#include "services/TrackingManager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/data/DataDir.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/services/WallClock.h"
#include "services/Deployment.h"
#include "services/FirebaseRemote.h"
#include "services/ServiceHub.h"

namespace Pelmor::Analytics {

using nlohmann::ordered_json;

namespace {
ordered_json ParamsJson(const AnalyticsParams& p) {
  ordered_json o = ordered_json::object();
  // The visit keeps each value's own type, so numbers stay numbers in the JSON. The key is
  // captured by an initialiser because C++17 lambdas cannot capture a structured binding directly.
  for (const auto& [k, v] : p) std::visit([&o, &key = k](const auto& x) { o[key] = x; }, v);
  return o;
}
std::string ValueText(const AnalyticsValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) return x;
        else if constexpr (std::is_same_v<T, double>) {
          // The JSON writer gives the short form of a double, "0.5", where std::to_string would
          // give "0.500000".
          std::string s = ordered_json(x).dump();
          return s;
        } else
          return std::to_string(x);
      },
      v);
}
}  // namespace

// ---------------------------------------------------------------- BatchTransport

BatchTransport::BatchTransport(std::string url, std::string backend)
    : url_(std::move(url)), backend_(std::move(backend)), worker_([this] { Loop(); }) {}

// Setting the flag under the lock means the worker cannot miss it between its check and its wait.
// The join has to finish before the members the worker uses are destroyed; lines still queued are
// discarded, though they remain in the log file.
BatchTransport::~BatchTransport() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  cv_.notify_all();
  worker_.join();
}

// Holds the lock just for the queue work, so the caller does not wait for the network. When the
// queue is full the oldest line makes room for the new one and is counted as dropped.
void BatchTransport::Push(std::string line) {
  {
    std::lock_guard lock(m_);
    if (queue_.size() >= kMaxQueued) {
      queue_.pop_front();
      ++dropped_;
    }
    queue_.push_back(std::move(line));
  }
  // The worker and WaitEmpty wait on the same condition, so waking a single waiter could reach the
  // wrong one.
  cv_.notify_all();
}

size_t BatchTransport::queued() const {
  std::lock_guard lock(m_);
  return queue_.size();
}
uint64_t BatchTransport::dropped() const {
  std::lock_guard lock(m_);
  return dropped_;
}
uint64_t BatchTransport::sent() const {
  std::lock_guard lock(m_);
  return sent_;
}

// Returns true once the queue is empty and false when the time runs out first. A batch leaves the
// queue after its send has succeeded, so with an unreachable collector this waits the full time.
bool BatchTransport::WaitEmpty(double seconds) const {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return queue_.empty(); });
}

void BatchTransport::Loop() {
  double backoff = 1;
  std::unique_lock lock(m_);
  while (!stop_) {
    cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) break;
    size_t n = std::min(queue_.size(), kBatch);
    // The lines are JSON already and are joined without parsing: lines A and B give an events
    // array of [A,B]. The backend name is inserted unescaped, so it must not contain quotes or
    // backslashes.
    std::string body = "{\"backend\":\"" + backend_ + "\",\"events\":[";
    for (size_t i = 0; i < n; ++i) body += (i ? "," : "") + queue_[i];
    body += "]}";
    // Released during the request so that Push can go on. The batch was copied into the body above
    // and stays in the queue, which is why a failed send is simply tried again.
    lock.unlock();
    engine::net::HttpRequest req;
    req.url = url_;
    req.method = "POST";
    req.body = body;
    req.timeoutSeconds = 5;
    req.maxBytes = 64 * 1024;
    // Fetch gets a stop check, so shutting down need not wait for the whole timeout. The check
    // takes the mutex itself and would deadlock if the worker still held it.
    engine::net::HttpResponse r = engine::net::Fetch(req, [this] {
      std::lock_guard l(m_);
      return stop_;
    });
    lock.lock();
    if (r.ok) {
      // The oldest lines may have been dropped meanwhile; remove what was sent if still there.
      size_t remove = std::min(n, queue_.size());
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(remove));
      sent_ += n;
      backoff = 1;
      cv_.notify_all();
    } else {
      // Waits 1, 2, 4 seconds and so on up to kMaxBackoff, and a success sets it back to 1. The
      // condition looks at the stop flag alone, so new lines do not cut the wait short but a
      // shutdown does.
      cv_.wait_for(lock, std::chrono::duration<double>(backoff), [&] { return stop_; });
      backoff = std::min(backoff * 2, kMaxBackoff);
    }
  }
}

// ---------------------------------------------------------------- EventLogFile

EventLogFile::EventLogFile(std::string backend) : path_(engine::DataPath("analytics/" + backend + ".jsonl")) {}

void EventLogFile::Append(const std::string& line) {
  std::error_code ec;
  // The size is read from disk at the first append and counted in memory afterwards, which saves a
  // file query per event.
  if (!sized_) {
    sized_ = true;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    size_ = std::filesystem::exists(path_, ec) ? static_cast<size_t>(std::filesystem::file_size(path_, ec)) : 0;
  }
  // The extra 1 is the newline. The rename replaces an earlier ".1" file, so the current log and
  // one predecessor are kept; errors go into ec, so a full or read-only disk does not throw into
  // the game.
  if (size_ + line.size() + 1 > kMaxLogBytes) {
    std::filesystem::rename(path_, path_ + ".1", ec);
    size_ = 0;
  }
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (!out) return;
  out << line << '\n';
  size_ += line.size() + 1;
}

// ---------------------------------------------------------------- back ends

AnalyticBackend::AnalyticBackend(TrackingManager& owner, std::string name)
    : owner_(owner), name_(std::move(name)), file_(name_) {
  std::string url = services::Deployment("analyticsUrl");
  // With an empty or refused address transport_ stays null; events are then still logged and
  // recorded but not sent.
  if (!url.empty()) {
    engine::net::Url u;
    std::string why;
    if (engine::net::ParseUrl(url, u, &why) && engine::net::IsFetchable(u, &why))
      transport_ = std::make_unique<BatchTransport>(url, name_);
    else
      engine::Log::Warning("analytics: collector address refused (" + why + ")");
  }
}

AnalyticBackend::~AnalyticBackend() = default;

void AnalyticBackend::Emit(const std::string& eventName, const AnalyticsParams& params, bool limited) {
  // The record carries the engine's real seconds and the JSON line below the wall clock, so their
  // times cannot be compared directly.
  AnalyticsRecord r{eventName, params, owner_.hub().RealNow(), limited, name_};
  ordered_json line = {{"event", eventName}, {"params", ParamsJson(params)}, {"time", engine::services::WallNow()}};
  // The compact dump puts an event on one line, as the log's format needs. Invalid UTF-8 is
  // replaced, where the default handling would throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  file_.Append(text);
  if (transport_) transport_->Push(text);
  owner_.Record(std::move(r));
}

void FirebaseAnalytics::Init(const std::vector<std::string>&) {
  // Initialisation counts as successful only when the shared Firebase instance calls back.
  owner_.hub().firebaseInstance().CheckAndTryInitHere([this] {
    SetInitSuccess(true);
    engine::Log::Info("FirebaseAnalytics Inited");
  });
}

void FirebaseAnalytics::TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) {
  if (!owner_.hub().firebaseInstance().available) return;  // no remote services: dropped
  for (const auto& [k, v] : parameters)
    engine::Log::Debug("FirebaseAnalytics: " + eventName + "- Parameters: " + k + "--" + ValueText(v));
  Emit(eventName, parameters, false);
}

void AttributionAnalytics::Init(const std::vector<std::string>& args) {
  // Initialise with developer key and app id, start, start ad-revenue tracking.
  SetInitSuccess(true);
  engine::Log::Info("AttributionAnalytics started for app " + (args.size() > 1 ? args[1] : std::string()));
}

void AttributionAnalytics::TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) {
  // This back end gets its parameters as text, so a number 3 is logged and sent as "3".
  AnalyticsParams text;
  for (const auto& [k, v] : parameters) {
    text[k] = ValueText(v);
    engine::Log::Debug("AttributionAnalytics: " + eventName + "- Parameters: " + k + "--" + ValueText(v));
  }
  Emit(eventName, text, true);
}

void AttributionAnalytics::ReportAdRevenue(const std::string& network, const std::string& mediationType, double revenue,
                                           const std::map<std::string, std::string>& extra) {
  AnalyticsParams p;
  p["network"] = network;
  p["mediation_type"] = mediationType;
  // Stays a number here, unlike in TrackEvent. The extra values are written last, so one with the
  // same key replaces a value set above.
  p["revenue"] = revenue;
  p["currency"] = std::string("USD");
  for (const auto& [k, v] : extra) p[k] = v;
  Emit("ad_revenue", p, true);
}

// ---------------------------------------------------------------- TrackingManager

TrackingManager* TrackingManager::Instance() { return &services::ServiceHub::Current().tracking(); }

TrackingManager::TrackingManager(services::ServiceHub& hub) : hub_(hub) {
  attributionDevKey = services::Deployment("attributionDevKey");
  attributionAppId = services::Deployment("attributionAppId");
}

TrackingManager::~TrackingManager() = default;

// A second call returns early and keeps the back ends. The attribution back end is created even
// with an empty key; the general one depends on firebaseAnalytics.
void TrackingManager::InitTracking() {
  if (IsInited) return;
  Analytics.clear();
  LimitedAnalytics.clear();
  if (firebaseAnalytics) {
    auto product = std::make_unique<FirebaseAnalytics>(*this);
    product->Init({});
    Analytics.push_back(std::move(product));
  }
  if (attributionDevKey.empty())
    engine::Log::Error("AttributionAnalytics: the developer key is empty; this build must not be published");
  auto attribution = std::make_unique<AttributionAnalytics>(*this);
  attribution->Init({attributionDevKey, attributionAppId});
  LimitedAnalytics.push_back(std::move(attribution));
  IsInited = true;
}

void TrackingManager::TrackEvent(const std::string& eventName) { TrackEvent(eventName, {}); }
void TrackingManager::TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) {
  for (auto& a : Analytics) a->TrackEvent(eventName, parameters);
}
void TrackingManager::TrackLimitedEvent(const std::string& eventName) { TrackLimitedEvent(eventName, {}); }
void TrackingManager::TrackLimitedEvent(const std::string& eventName, const AnalyticsParams& parameters) {
  for (auto& a : LimitedAnalytics) a->TrackEvent(eventName, parameters);
}

// Does nothing while there is no attribution back end, which is the case before InitTracking.
void TrackingManager::TrackAdRevenue(const std::string& networkName, const std::string& mediationType, double revenue,
                                     const std::map<std::string, std::string>& extra) {
  if (auto* a = attribution()) a->ReportAdRevenue(networkName, mediationType, revenue, extra);
}

void TrackingManager::ReportPaidImpression(const std::string& network, const std::string& source, const std::string& unit,
                                           const std::string& format, double revenue) {
  std::string lower = network;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which non-ASCII bytes can be.
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A network "NetA" is logged as "neta_revenue", provided the product back end exists and
  // Firebase is available. The attribution report below does not depend on either.
  if (auto* p = product(); p && hub_.firebaseInstance().available)
    p->LogEvent(lower + "_revenue", {{"ad_platform", network}, {"ad_source", source}, {"ad_unit_id", unit},
                                     {"ad_format", format}, {"currency", std::string("USD")}, {"value", revenue}});
  TrackAdRevenue(network, "mediation", revenue, {{"ad_platform", network}, {"ad_unit", unit}});
}

void TrackingManager::OnApplicationPause(bool paused) {
  // Only leaving is reported here; coming back is covered by the focus event.
  if (paused) TrackEvent("app_left");
}
void TrackingManager::OnApplicationFocus(bool focus) { TrackEvent(focus ? "app_back" : "app_ignore"); }

// Returns null before InitTracking or when the back end is switched off, so callers must check.
// The list keeps ownership.
FirebaseAnalytics* TrackingManager::product() {
  for (auto& a : Analytics)
    if (auto* p = dynamic_cast<FirebaseAnalytics*>(a.get())) return p;
  return nullptr;
}
AttributionAnalytics* TrackingManager::attribution() {
  for (auto& a : LimitedAnalytics)
    if (auto* p = dynamic_cast<AttributionAnalytics*>(a.get())) return p;
  return nullptr;
}

void TrackingManager::Record(AnalyticsRecord r) {
  // A full list falls from 20000 to 18000 before the new record is added, so the shift is paid
  // once in 2000 events.
  if (records.size() >= 20000) records.erase(records.begin(), records.begin() + 2000);  // bounded over a long session
  records.push_back(std::move(r));
}

// Hands out the live list and not a copy; a later event may move its elements, so references into
// it should not be kept.
const std::vector<AnalyticsRecord>& TrackingManager::Recorded() { return Instance()->records; }
void TrackingManager::Clear() { Instance()->records.clear(); }
size_t TrackingManager::Count(const std::string& eventName) {
  size_t n = 0;
  for (auto& r : Instance()->records) n += r.name == eventName;
  return n;
}

}  // namespace Pelmor::Analytics
