/*
 * Runs HTTP transfers through libcurl on worker threads and hands the answers to callbacks on the
 * thread that calls BeginFrame or Drain. Send appends a job to jobs_, a worker claims the first
 * unstarted one, runs Fetch with the lock released and stores the response, and Deliver later
 * removes the job and runs its callback. Fetch makes one transfer per hop and checks each redirect
 * target before requesting it. mutex_ guards the job list, the job flags and the frame counter. A
 * job is delivered only after the counter has moved past the frame it was sent in.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/net/Url.h"

namespace engine::net {

namespace {

// libcurl's global setup has to finish before a handle is made. Several workers may arrive here
// together, and call_once makes the others wait for the first.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State that one transfer shares with its two libcurl callbacks. A callback can only abort, so the
// flags record the reason for Once to read afterwards.
struct Transfer {
  std::string* body = nullptr;
  size_t cap = 0;
  bool tooLarge = false;
  const std::function<bool()>* cancel = nullptr;
  bool cancelled = false;
};

// Returning less than n makes libcurl stop with a write error. A body of exactly cap bytes still
// fits: with a cap of 10 and 6 stored, 4 more are taken and 5 abort.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body->size() + n > t->cap) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body->append(data, n);
  return n;
}

// libcurl calls this during the transfer even while no data arrives, so a cancel also reaches a
// silent connection. The middle test skips an empty function, whose call would throw.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->cancel && *t->cancel && (*t->cancel)()) {
    t->cancelled = true;
    return 1;
  }
  return 0;
}

HttpResponse Failure(HttpError e, std::string text, int status = 0) {
  HttpResponse r;
  r.error = e;
  r.errorText = std::move(text);
  r.status = status;
  return r;
}

// One transfer without following redirects. `location` receives a redirect target.
HttpResponse Once(const HttpRequest& req, const std::string& url, std::string& location,
                  const std::function<bool()>& cancel) {
  location.clear();
  CURL* c = curl_easy_init();
  if (!c) return Failure(HttpError::Other, "cannot start a transfer");
  HttpResponse r;
  r.finalUrl = url;
  Transfer t;
  t.body = &r.body;
  t.cap = std::min(req.maxBytes, kMaxBytesLimit);
  t.cancel = &cancel;
  // The lower bound also keeps timeoutMs away from 0, which libcurl reads as no limit at all.
  double timeout = std::clamp(req.timeoutSeconds, 0.05, kMaxTimeoutSeconds);
  long timeoutMs = static_cast<long>(timeout * 1000);
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Fetch follows redirects itself, so that it can check each target first.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Stops libcurl from using signals for its time-outs, which do not mix with several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
  // With a 30 s limit connecting may take 10 s of it; with a 5 s limit it may take all 5.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, 10000L));
  // Ends the transfer early when the server announces too large a size. OnData still has to count,
  // because a length may be missing and decoding can make the body grow.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "TwinRoll/1.0");
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");  // what libcurl can decode; the cap counts decoded bytes
  struct curl_slist* headers = nullptr;
  if (req.method == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so req must outlive the perform call. The
    // explicit size lets the body contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, req.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
    std::string ct = "Content-Type: " + req.contentType;
    headers = curl_slist_append(headers, ct.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  }
  CURLcode code = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  // libcurl gives the target as an absolute address. The string belongs to the handle, so it is
  // copied before the cleanup below.
  if (code == CURLE_OK && status >= 300 && status < 400) {
    char* loc = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &loc) == CURLE_OK && loc) location = loc;
  }
  if (headers) curl_slist_free_all(headers);
  curl_easy_cleanup(c);

  // The flags are read before the libcurl code, because an abort from a callback would otherwise
  // show up as a general error.
  if (t.cancelled) return Failure(HttpError::Cancelled, "cancelled");
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    return Failure(HttpError::TooLarge, "answer larger than " + std::to_string(t.cap) + " bytes", r.status);
  if (code != CURLE_OK) {
    HttpError e = HttpError::Other;
    switch (code) {
      case CURLE_OPERATION_TIMEDOUT: e = HttpError::Timeout; break;
      case CURLE_COULDNT_CONNECT:
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY: e = HttpError::Connect; break;
      case CURLE_SSL_CONNECT_ERROR:
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CERTPROBLEM:
      case CURLE_SSL_CACERT_BADFILE: e = HttpError::Tls; break;
      case CURLE_UNSUPPORTED_PROTOCOL: e = HttpError::BadAddress; break;
      default: break;
    }
    // The buffer has the more exact text but can stay empty, so the generic text for the code
    // stands in.
    std::string text = errbuf[0] ? errbuf : curl_easy_strerror(code);
    if (e == HttpError::Timeout) text = "no answer within " + std::to_string(timeoutMs) + " ms";
    return Failure(e, TrimForLog(text), r.status);
  }
  // Leaves ok false and error None, the pair by which Fetch recognises a redirect.
  if (status >= 300 && status < 400) return r;  // the caller decides about the redirect
  if (status < 200 || status >= 300) {
    r.ok = false;
    r.error = HttpError::Status;
    r.errorText = "HTTP status " + std::to_string(status);
    r.body.clear();
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace

HttpResponse Fetch(const HttpRequest& request, const std::function<bool()>& cancel) {
  GlobalInit();
  if (request.method != "GET" && request.method != "POST")
    return Failure(HttpError::BadAddress, "unsupported method");
  Url first;
  std::string why;
  if (!ParseUrl(request.url, first, &why) || !IsFetchable(first, &why))
    return Failure(HttpError::BadAddress, "refused address: " + why);
  std::string url = request.url, location;
  for (int hop = 0;; ++hop) {
    HttpResponse r = Once(request, url, location, cancel);
    if (r.error != HttpError::None || r.ok) return r;
    // A 3xx answer.
    if (location.empty()) return Failure(HttpError::Status, "HTTP status " + std::to_string(r.status), r.status);
    if (request.method != "GET") return Failure(HttpError::Redirect, "redirect of a POST refused", r.status);
    // With maxRedirects 3, hops 0 to 2 may lead on and a redirect at hop 3 fails, so there are at
    // most four transfers, each with its own time limit.
    if (hop >= request.maxRedirects) return Failure(HttpError::Redirect, "too many redirects", r.status);
    Url next;
    if (!ParseUrl(location, next, &why) || !IsFetchable(next, &why))
      return Failure(HttpError::Redirect, "redirect refused: " + why, r.status);
    // IsFetchable would let https lead to http on the loopback host, so the scheme is compared
    // separately.
    if (next.scheme != first.scheme)
      return Failure(HttpError::Redirect, "redirect from " + first.scheme + " to " + next.scheme + " refused", r.status);
    url = location;
  }
}

HttpClient::HttpClient(Engine& e) : EngineModule(e) {}

// The flag is set under the lock so that a worker cannot miss it between its test and its wait.
// Running transfers see it through their cancel function and abort, and join waits for that.
// Callbacks not yet delivered are not run.
HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workAvailable_.notify_all();
  for (auto& t : workers_) t.join();
}

uint64_t HttpClient::Send(HttpRequest request, Callback callback) {
  auto job = std::make_shared<Job>();
  {
    std::lock_guard lock(mutex_);
    job->id = nextId_++;
    job->frame = frame_;
    job->request = std::move(request);
    job->callback = std::move(callback);
    size_t waiting = std::count_if(jobs_.begin(), jobs_.end(), [](auto& j) { return !j->started; });
    // Jobs already started do not count towards the limit. A refused job is entered as finished,
    // so its callback also comes through Deliver in a later frame and not from inside Send.
    if (waiting >= kMaxQueued) {
      job->response = Failure(HttpError::Busy, "too many requests waiting");
      job->started = job->done = true;
    }
    jobs_.push_back(job);
    // The threads start with the first request, so a client that sends nothing has none.
    if (workers_.empty())
      for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { WorkerLoop(); });
  }
  workAvailable_.notify_one();
  return job->id;
}

// Sets a flag and leaves the job in the list. A waiting job is then answered without a transfer, a
// running one aborts at its next progress call, and an unknown id does nothing.
void HttpClient::Cancel(uint64_t id) {
  std::lock_guard lock(mutex_);
  for (auto& j : jobs_)
    if (j->id == id) j->cancelled = true;
}

size_t HttpClient::Pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void HttpClient::WorkerLoop() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      workAvailable_.wait(lock, [&] {
        if (stopping_) return true;
        return std::any_of(jobs_.begin(), jobs_.end(), [](auto& j) { return !j->started; });
      });
      if (stopping_) return;
      for (auto& j : jobs_)
        if (!j->started) {
          job = j;
          break;
        }
      // Marked under the same lock that picked the job, so two workers cannot take the same one.
      job->started = true;
    }
    HttpResponse r;
    bool skip;
    {
      std::lock_guard lock(mutex_);
      skip = job->cancelled;
    }
    if (skip) r = Failure(HttpError::Cancelled, "cancelled");
    else
      r = Fetch(job->request, [this, job] {
        std::lock_guard lock(mutex_);
        return stopping_ || job->cancelled;
      });
    {
      std::lock_guard lock(mutex_);
      job->response = std::move(r);
      job->done = true;
    }
    jobDone_.notify_all();
  }
}

void HttpClient::Deliver(bool waitForEarlier) {
  std::vector<std::shared_ptr<Job>> ready;
  {
    std::unique_lock lock(mutex_);
    if (waitForEarlier) {
      // The callers raise frame_ just before, so every job sent until then is waited for. One sent
      // during the wait carries the new number and does not prolong it.
      jobDone_.wait(lock, [&] {
        return std::all_of(jobs_.begin(), jobs_.end(), [&](auto& j) { return j->done || j->frame >= frame_; });
      });
    }
    // Finished answers in send order; an unfinished one does not hold back later ones.
    for (auto it = jobs_.begin(); it != jobs_.end();) {
      if ((*it)->done && (*it)->frame < frame_) {
        ready.push_back(*it);
        it = jobs_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Runs with the lock released, because a callback may call Send or Cancel, which take it. A
  // request sent from here carries the current frame and is answered in a later one.
  for (auto& j : ready)
    if (!j->cancelled && j->callback) j->callback(j->response);
}

void HttpClient::BeginFrame() {
  {
    std::lock_guard lock(mutex_);
    ++frame_;
  }
  Deliver(deterministic_);
}

// Raising the counter makes requests of the current frame count as earlier ones. Requests that the
// callbacks send are left for the next delivery.
void HttpClient::Drain() {
  {
    std::lock_guard lock(mutex_);
    ++frame_;
  }
  Deliver(true);
}

}  // namespace engine::net
