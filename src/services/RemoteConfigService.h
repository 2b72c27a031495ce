// The remote-configuration service of the desktop: one HTTPS GET of a JSON document
// (key -> string value) from the deployment's address (TWINROLL_REMOTE_CONFIG_URL).
// Fetched values wait until Activate(), which also keeps them in the data directory, so a
// later run without a network answers with the values activated before; the registered
// defaults answer for keys never fetched. No address: no request, a failed fetch.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace services {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

/// How a fetch task ended.
struct FetchTaskResult {
  bool canceled = false;
  bool faulted = false;
  std::string error;  // one line, safe to log
};

class RemoteConfigService {
 public:
  /// File of the activated values in the data directory.
  static constexpr const char* kActivatedFile = "remote_config.json";
  /// Time limit of a fetch in seconds.
  static constexpr double kFetchTimeout = 10;

  explicit RemoteConfigService(engine::Engine* e);

  /// Starts a fetch from `url` (empty: no request, a failed fetch). `done` runs on the main
  /// thread: on the frame after the request in the simulator, at once when there is no
  /// address or no engine. `cacheLifetimeSeconds` 0 always asks the server.
  void FetchAsync(const std::string& url, double cacheLifetimeSeconds, std::function<void(const FetchTaskResult&)> done);
  /// Makes the fetched values the activated ones and keeps them in the data directory.
  /// False when nothing new was fetched.
  bool Activate();
  /// The dictionary consulted for keys without an activated value.
  void SetDefaults(const std::map<std::string, std::string>& defaults) { defaults_ = defaults; }
  /// The string value of a key: activated, else default, else none.
  std::optional<std::string> GetValue(const std::string& key) const;

  LastFetchStatus lastFetchStatus() const { return status_; }
  FetchFailureReason lastFailureReason() const { return reason_; }
  /// Seconds since 1970 of the last successful fetch (0: none).
  double lastFetchTime() const { return fetchTime_; }
  /// End of the throttling after a throttled fetch (seconds since 1970).
  double throttledEndTime() const { return throttledUntil_; }
  const std::map<std::string, std::string>& activated() const { return activated_; }

 private:
  void LoadActivated();
  engine::Engine* engine_;
  std::map<std::string, std::string> fetched_, activated_, defaults_;
  bool haveFetched_ = false;
  LastFetchStatus status_ = LastFetchStatus::Pending;
  FetchFailureReason reason_ = FetchFailureReason::None;
  double fetchTime_ = 0, throttledUntil_ = 0;
};

}  // namespace services
