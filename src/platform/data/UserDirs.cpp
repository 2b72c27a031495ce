/*
 * Finds the folder for screenshots and a free file name in a folder. ScreenshotDir asks
 * PicturesDir on its first call; that runs a helper program through RunForOutput and vets the path
 * it prints, and an empty result makes the data directory the fallback. The answer is cached for
 * the process, so a pictures folder set up later is noticed on the next run. NextFreeNumberedPath
 * works independently of these.
 */
#include "platform/data/UserDirs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/DataDir.h"

extern char** environ;

namespace engine {
namespace fs = std::filesystem;

namespace {

// A folder path is one line; anything longer is not an answer we trust.
constexpr size_t kMaxOutputBytes = 4096;
constexpr int kMaxNumberedFiles = 9999;

// Runs argv[0] (searched on PATH) with stdout captured and stderr dropped; false when it
// could not start or did not exit with status 0.
bool RunForOutput(const std::vector<std::string>& args, std::string& out) {
  int fds[2];
  // O_CLOEXEC closes the child's copies of both ends at exec. The dup2 onto stdout does not carry
  // the flag, so the child's stdout stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The parent's write end has to be closed before reading, or read would never report end of
  // file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return false;
  }
  char buf[512];
  bool tooLong = false;
  for (;;) {
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Past the limit the loop still drains the pipe, so the child is not stuck writing to a full
    // one and waitpid can return.
    if (out.size() + static_cast<size_t>(n) > kMaxOutputBytes) tooLong = true;
    else out.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return !tooLong && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Compares file identity, so a symlink to the home folder matches too. An error counts as
  // different.
  return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::string PicturesDir(const std::string& program) {
  std::string out;
  if (!RunForOutput({program, "PICTURES"}, out)) return {};
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  if (out.empty() || out[0] != '/' || out.find('\n') != std::string::npos) return {};
  std::error_code ec;
  if (!fs::is_directory(out, ec)) return {};
  if (const char* home = std::getenv("HOME"); home && *home && SameFolder(out, home)) return {};
  return out;
}

std::string ScreenshotDir() {
  static std::once_flag once;
  static std::string pictures;
  std::call_once(once, [] {
    pictures = PicturesDir();
    Log::Info(pictures.empty() ? std::string("screenshots go to the data directory (no pictures folder)")
                               : "screenshots go to " + pictures);
  });
  return pictures.empty() ? DataDir() : pictures;
}

std::string NextFreeNumberedPath(const std::string& dir, const std::string& stem, const std::string& ext) {
  for (int i = 1; i <= kMaxNumberedFiles; ++i) {
    char num[16];
    std::snprintf(num, sizeof num, "_%03d", i);
    std::string path = dir + "/" + stem + num + ext;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as taken. With _001 and _003
    // present, _002 is returned.
    if (!fs::exists(fs::symlink_status(path, ec))) return path;
  }
  return {};
}

}  // namespace engine
