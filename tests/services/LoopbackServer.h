// A tiny HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for the service tests: each
// path answers with a set status, body, headers and delay; every connection is closed
// after one answer. Only the loopback address is ever bound.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsrv {

// What a path answers with. Content-Length and Connection are written by the server, so headers
// holds extra ones.
struct Reply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  double delaySeconds = 0;
};

// One thread accepts connections and gives each a handler thread. The mutex guards the routes, the
// recorded requests and the handler list, which the test and these threads share.
class LoopbackServer {
 public:
  LoopbackServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() then reads back which one it was.
    a.sin_port = 0;
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    listen(fd_, 16);
    // Started last, when the socket is listening and the port is known. Clients connecting before
    // the first accept() wait in the backlog.
    thread_ = std::thread([this] { Loop(); });
  }
  ~LoopbackServer() {
    // Set before the socket is shut down, so that the accept loop sees it when accept() fails and
    // returns. That thread is joined first, so no handler is added while the list is joined.
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
    for (auto& t : handlers_) t.join();
  }
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void Set(const std::string& path, Reply r) {
    std::lock_guard lock(m_);
    routes_[path] = std::move(r);
  }
  /// Request lines and bodies received, in order.
  std::vector<std::string> requests() const {
    // Returns a copy made under the lock, as handlers may still be adding entries.
    std::lock_guard lock(m_);
    return requests_;
  }
  std::vector<std::string> bodies() const {
    std::lock_guard lock(m_);
    return bodies_;
  }

  /// A loopback port with nothing listening (connections are refused).
  static int RefusedPort() {
    // Binds to a free port without listening, then closes the socket and returns the number.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    close(s);
    return port;
  }

 private:
  void Loop() {
    while (!stop_) {
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) {
        if (stop_) return;
        continue;
      }
      std::lock_guard lock(m_);
      handlers_.emplace_back([this, c] { Handle(c); });
    }
  }
  void Handle(int c) {
    std::string in;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    // The header can arrive in several pieces. A client that closes before the blank line gets no
    // answer and is not recorded.
    while (headerEnd == std::string::npos) {
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) {
        close(c);
        return;
      }
      in.append(buf, static_cast<size_t>(n));
      headerEnd = in.find("\r\n\r\n");
    }
    size_t contentLength = 0;
    // The name is 16 characters long with its colon and space, and is matched with this exact
    // case. Without it the length is 0.
    if (auto at = in.find("Content-Length: "); at != std::string::npos && at < headerEnd)
      contentLength = std::stoul(in.substr(at + 16));
    while (in.size() < headerEnd + 4 + contentLength) {
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      in.append(buf, static_cast<size_t>(n));
    }
    std::string line = in.substr(0, in.find("\r\n"));
    // "GET /a?x=1 HTTP/1.1" gives "/a?x=1": a query string is part of the key looked up in the
    // routes.
    std::string path = line.substr(line.find(' ') + 1);
    path = path.substr(0, path.find(' '));
    Reply r;
    {
      // The reply is copied and the lock released before the delay, so a slow path does not hold
      // up others.
      std::lock_guard lock(m_);
      requests_.push_back(line);
      bodies_.push_back(in.substr(headerEnd + 4));
      auto it = routes_.find(path);
      if (it != routes_.end()) r = it->second;
      else r.status = 404;
    }
    // Sleeps in 10 ms slices so that the destructor need not wait out a long delay.
    if (r.delaySeconds > 0) {
      auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(r.delaySeconds);
      while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Length: " + std::to_string(r.body.size()) +
                      "\r\nConnection: close\r\n";
    for (auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
    out += "\r\n" + r.body;
    size_t sent = 0;
    while (sent < out.size()) {
      // send() may take part of the data, hence the loop. MSG_NOSIGNAL turns a closed client into
      // an error return instead of a signal that ends the process.
      ssize_t n = send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(c);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex m_;
  std::vector<std::thread> handlers_;
  std::map<std::string, Reply> routes_;
  std::vector<std::string> requests_, bodies_;
};

}  // namespace testsrv
