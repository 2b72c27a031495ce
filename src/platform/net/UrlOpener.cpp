/*
 * Opens an https address by starting xdg-open or by calling a replacement launcher. Open maps
 * store addresses first, then parses the result and requires https, and builds the argument vector
 * only after that. The launcher is shared by the whole process under a mutex, and an empty one
 * stands for SpawnDetached.
 */
#include "platform/net/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/net/Url.h"

extern char** environ;

namespace engine::net {

namespace {
constexpr const char* kStoreDetails = "https://play.google.com/store/apps/details?id=";
constexpr const char* kStoreSearch = "https://play.google.com/store/search?q=";

// The mutex and the launcher are built on first use, so they work even for calls made during
// static initialisation.
std::mutex& M() {
  static std::mutex m;
  return m;
}
UrlOpener::Launcher& L() {
  static UrlOpener::Launcher l;
  return l;
}

// Package names and search words keep to letters, digits and . _ : - (no '&', '#', ...).
bool SafeToken(const std::string& s) {
  // The percent sign is not among the accepted characters either, so percent-encoded words are
  // refused.
  if (s.empty() || s.size() > 256) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == ':' || c == '-' || c == '+'))
      return false;
  return true;
}
}  // namespace

std::string MapStoreAddress(const std::string& url) {
  const std::string details = "market://details?id=", search = "market://search?q=";
  if (url.rfind(details, 0) == 0) {
    // The whole remainder must be one token, so an address with a further parameter is refused and
    // not shortened.
    std::string pkg = url.substr(details.size());
    return SafeToken(pkg) ? kStoreDetails + pkg : "";
  }
  if (url.rfind(search, 0) == 0) {
    std::string q = url.substr(search.size());
    return SafeToken(q) ? kStoreSearch + q : "";
  }
  // Other market forms become empty, which Open refuses. Addresses of other schemes pass unchanged
  // and meet the https test there.
  if (url.rfind("market://", 0) == 0) return "";
  return url;
}

bool UrlOpener::Open(const std::string& url) {
  std::string target = MapStoreAddress(url);
  Url parsed;
  std::string why;
  // An empty input ends here too, since the mapping returns it as it is.
  if (target.empty()) why = "malformed store address";
  else if (!ParseUrl(target, parsed, &why)) {
  } else if (parsed.scheme != "https") {
    why = "only https addresses are opened";
  }
  if (!why.empty()) {
    Log::Warning("Open URL refused (" + why + "): " + TrimForLog(url));
    return false;
  }
  // Copied out so that the launcher runs without the lock and may itself call SetLauncher.
  Launcher launcher;
  {
    std::lock_guard lock(M());
    launcher = L();
  }
  std::vector<std::string> argv = {"xdg-open", target};
  bool ok = launcher ? launcher(argv) : SpawnDetached(argv);
  if (ok) Log::Info("Open URL: " + TrimForLog(target));
  else Log::Warning("Open URL failed: could not start xdg-open for " + TrimForLog(target));
  return ok;
}

void UrlOpener::SetLauncher(Launcher launcher) {
  std::lock_guard lock(M());
  L() = std::move(launcher);
}

bool UrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  // The pointers refer to the caller's strings, which outlive the spawn call. The list must end
  // with a null pointer.
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Double spawn is not needed: xdg-open returns at once after handing over to the
  // browser, and its exit status is collected by a detached waiter.
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // Without the wait the ended child would remain as a zombie. The thread copies pid because this
  // function returns first, so true means started and not that a page opened.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace engine::net
