// The HTTP client: one GET or POST at a time per request, run by libcurl on worker
// threads, answered on the main thread.
//
//   auto& http = engine.Module<net::HttpClient>();
//   http.Send({.url = "https://example.org/config.json"}, [](const net::HttpResponse& r) {
//     if (r.ok) Use(r.body); else Log::Warning(r.errorText);
//   });
//
// Every request has a size cap and a time limit; only https is fetched (plain http on the
// loopback address only); TLS peers and host names are verified; redirects are followed by
// hand, at most `maxRedirects` times and never to another scheme or to an address the
// client would not fetch. Answers come back in BeginFrame, in the order the requests were
// sent. In deterministic mode (the simulator) every answer, failure or time-out is
// delivered on the frame after its request: the frame waits for the worker, so a run's
// outcome does not depend on how fast the machine or the network is.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"

namespace engine::net {

/// Largest body accepted unless a request says otherwise.
inline constexpr size_t kDefaultMaxBytes = 1 << 20;
/// Largest body any request may ask for.
inline constexpr size_t kMaxBytesLimit = 32u << 20;
/// Longest time limit any request may ask for, in seconds.
inline constexpr double kMaxTimeoutSeconds = 120;
/// Requests handled at the same time; the rest wait their turn.
inline constexpr int kWorkers = 3;
/// Requests waiting at most; a request past this is answered at once with an error.
inline constexpr size_t kMaxQueued = 256;

struct HttpRequest {
  std::string url;
  /// "GET" or "POST".
  std::string method = "GET";
  /// POST body and its type.
  std::string body;
  std::string contentType = "application/json";
  /// Body size cap in bytes (clamped to kMaxBytesLimit).
  size_t maxBytes = kDefaultMaxBytes;
  /// Whole-transfer time limit in seconds (clamped to 0.05 .. kMaxTimeoutSeconds).
  double timeoutSeconds = 10;
  int maxRedirects = 3;
};

enum class HttpError { None, BadAddress, Connect, Timeout, TooLarge, Status, Redirect, Tls, Cancelled, Busy, Other };

struct HttpResponse {
  /// A 2xx answer whose body arrived whole within the limits.
  bool ok = false;
  /// The last HTTP status seen (0 when none arrived).
  int status = 0;
  std::string body;
  HttpError error = HttpError::None;
  /// What went wrong, one line, safe to log (never the body).
  std::string errorText;
  /// The address that answered (after redirects).
  std::string finalUrl;
};

/// Runs one request to its end on the calling thread (the workers use it; so may tests).
/// `cancel`, when given, is polled during the transfer and aborts it when true.
HttpResponse Fetch(const HttpRequest& request, const std::function<bool()>& cancel = {});

class HttpClient : public EngineModule {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  explicit HttpClient(Engine& e);
  ~HttpClient() override;
  int order() const override { return -100; }

  /// Queues a request; `callback` runs on the main thread in a later BeginFrame.
  /// Returns its id (never 0).
  uint64_t Send(HttpRequest request, Callback callback);
  /// Drops a request's callback (the transfer is aborted if it is running).
  void Cancel(uint64_t id);
  /// Deterministic delivery: see the file comment.
  void SetDeterministic(bool on) { deterministic_ = on; }
  bool deterministic() const { return deterministic_; }
  /// Requests sent whose callback has not run yet.
  size_t Pending() const;
  /// Blocks until every sent request has finished its transfer, then delivers the
  /// answers as a frame would (tests without a frame loop).
  void Drain();

  void BeginFrame() override;

 private:
  struct Job {
    uint64_t id = 0;
    uint64_t frame = 0;
    HttpRequest request;
    Callback callback;
    HttpResponse response;
    bool started = false;
    bool done = false;
    bool cancelled = false;
  };
  void WorkerLoop();
  void Deliver(bool waitForEarlier);

  mutable std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable jobDone_;
  std::deque<std::shared_ptr<Job>> jobs_;  // in send order, until delivered
  std::vector<std::thread> workers_;
  uint64_t nextId_ = 1;
  uint64_t frame_ = 0;
  bool stopping_ = false;
  bool deterministic_ = false;
};

}  // namespace engine::net
