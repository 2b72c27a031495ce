// Analytics. TrackingManager fans events out to its back ends: ordinary events to the
// product-analytics back end (FirebaseAnalytics) only, the limited events and ad-revenue
// reports to the attribution back end (AttributionAnalytics) only. A back end that is not
// ready drops the event; nothing is queued before it is.
//
// Each back end writes the events it accepts as JSON lines to a file of its own in the
// data directory (analytics/<back end>.jsonl, rotated at kMaxLogBytes) and, when the
// deployment names a collector (TWINROLL_ANALYTICS_URL), posts them in batches from a
// bounded queue on a worker thread, with retries and back-off; a frame never waits for
// it and the queue never grows past kMaxQueued.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace services {
class ServiceHub;
}

namespace Pelmor::Analytics {

using AnalyticsValue = std::variant<std::string, int64_t, double>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

/// One event as a back end accepted it.
struct AnalyticsRecord {
  std::string name;
  AnalyticsParams params;
  /// Real seconds since the engine started (0 outside a running engine).
  double time = 0;
  /// Sent as a limited (attribution) event.
  bool limited = false;
  /// "FirebaseAnalytics" or "AttributionAnalytics".
  std::string backend;
};

/// Posts JSON lines to a collector in batches, from a bounded queue on its own thread.
class BatchTransport {
 public:
  static constexpr size_t kMaxQueued = 2000;
  static constexpr size_t kBatch = 100;
  static constexpr double kMaxBackoff = 60;
  BatchTransport(std::string url, std::string backend);
  ~BatchTransport();
  /// Queues one line (the oldest is dropped when the queue is full).
  void Push(std::string line);
  size_t queued() const;
  uint64_t dropped() const;
  uint64_t sent() const;
  /// Blocks until the queue is empty or `seconds` passed (tests).
  bool WaitEmpty(double seconds) const;

 private:
  void Loop();
  std::string url_, backend_;
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  std::deque<std::string> queue_;
  uint64_t dropped_ = 0, sent_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

/// JSON-lines file of one back end, rotated when it grows past kMaxLogBytes.
class EventLogFile {
 public:
  static constexpr size_t kMaxLogBytes = 1 << 20;
  explicit EventLogFile(std::string backend);
  void Append(const std::string& line);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  size_t size_ = 0;
  bool sized_ = false;
};

/// A back end.
class IAnalytic {
 public:
  virtual ~IAnalytic() = default;
  virtual bool InitSuccess() const = 0;
  virtual void SetInitSuccess(bool v) = 0;
  virtual void Init(const std::vector<std::string>& args) = 0;
  virtual void TrackEvent(const std::string& eventName) = 0;
  virtual void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) = 0;
  virtual void ApplicationOnPause(bool paused) {}
};

class TrackingManager;

/// What both back ends share: the record, the file and the transport.
class AnalyticBackend : public IAnalytic {
 public:
  AnalyticBackend(TrackingManager& owner, std::string name);
  ~AnalyticBackend() override;
  bool InitSuccess() const override { return initSuccess_; }
  void SetInitSuccess(bool v) override { initSuccess_ = v; }
  const std::string& name() const { return name_; }
  BatchTransport* transport() { return transport_.get(); }

 protected:
  void Emit(const std::string& eventName, const AnalyticsParams& params, bool limited);
  TrackingManager& owner_;
  std::string name_;
  bool initSuccess_ = false;
  EventLogFile file_;
  std::unique_ptr<BatchTransport> transport_;
};

/// Product analytics: every ordinary event, once the remote services are available.
class FirebaseAnalytics : public AnalyticBackend {
 public:
  explicit FirebaseAnalytics(TrackingManager& owner) : AnalyticBackend(owner, "FirebaseAnalytics") {}
  void Init(const std::vector<std::string>& args) override;
  void TrackEvent(const std::string& eventName) override { TrackEvent(eventName, {}); }
  void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
  /// An event logged straight to the SDK (ad revenue).
  void LogEvent(const std::string& eventName, const AnalyticsParams& parameters) { Emit(eventName, parameters, false); }
};

/// Attribution: the limited events and ad-revenue reports, parameters as text.
class AttributionAnalytics : public AnalyticBackend {
 public:
  explicit AttributionAnalytics(TrackingManager& owner) : AnalyticBackend(owner, "AttributionAnalytics") {}
  void Init(const std::vector<std::string>& args) override;
  void TrackEvent(const std::string& eventName) override { TrackEvent(eventName, {}); }
  void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
  void ReportAdRevenue(const std::string& network, const std::string& mediationType, double revenue,
                       const std::map<std::string, std::string>& extra);
};

class TrackingManager {
 public:
  /// The running engine's instance (never null).
  static TrackingManager* Instance();

  explicit TrackingManager(services::ServiceHub& hub);
  ~TrackingManager();

  /// Level data: use the product-analytics back end.
  bool firebaseAnalytics = true;
  std::string attributionDevKey, attributionAppId;
  std::vector<std::unique_ptr<IAnalytic>> Analytics;
  std::vector<std::unique_ptr<IAnalytic>> LimitedAnalytics;
  bool IsInited = false;

  /// Builds the back-end lists (once).
  void InitTracking();

  void TrackEvent(const std::string& eventName);
  void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters);
  void TrackLimitedEvent(const std::string& eventName);
  void TrackLimitedEvent(const std::string& eventName, const AnalyticsParams& parameters);
  /// The attribution SDK's ad-revenue report, currency "USD".
  void TrackAdRevenue(const std::string& networkName, const std::string& mediationType, double revenue,
                      const std::map<std::string, std::string>& extra);
  /// The mediation SDK's paid impression: the product event "<network>_revenue" and TrackAdRevenue.
  void ReportPaidImpression(const std::string& network, const std::string& source, const std::string& unit,
                            const std::string& format, double revenue);
  /// Application life cycle: paused -> "app_left"; focus gained -> "app_back", lost -> "app_ignore".
  void OnApplicationPause(bool paused);
  void OnApplicationFocus(bool focus);

  FirebaseAnalytics* product();
  AttributionAnalytics* attribution();

  /// Every event the running engine's back ends accepted since the last Clear, in order.
  static const std::vector<AnalyticsRecord>& Recorded();
  static void Clear();
  /// Number of recorded events with that name.
  static size_t Count(const std::string& eventName);

  std::vector<AnalyticsRecord> records;
  void Record(AnalyticsRecord r);
  services::ServiceHub& hub() { return hub_; }

 private:
  services::ServiceHub& hub_;
};

}  // namespace Pelmor::Analytics

using Pelmor::Analytics::TrackingManager;
