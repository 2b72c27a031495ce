#include "platform/data/DataDir.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <set>
#include <thread>
#include <vector>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include "platform/core/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/data/Sha256.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string ParentDir(const std::string& path) {
  fs::path p(path);
  fs::path parent = p.parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// Writes all of `bytes` to `fd`, retrying on short writes and interrupts.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool LooksLikeUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    bool dash = (i == 8 || i == 13 || i == 18 || i == 23);
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::string NewUuidV4() {
  std::random_device rd;
  uint8_t b[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t r = rd();
    std::memcpy(b + i, &r, 4);
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[b[i] >> 4]);
    out.push_back(kHex[b[i] & 15]);
  }
  return out;
}

std::mutex g_dirMutex;
std::string g_createdDir;  // last directory made sure of, so the common case is one getenv
std::mutex g_idMutex;

}  // namespace

std::string DataDir() {
  std::string dir = Env("TWINROLL_DATA_DIR");
  if (dir.empty()) {
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') {
      dir = xdg + "/twinroll";
    } else {
      std::string home = Env("HOME");
      if (home.empty()) home = ".";
      dir = home + "/.local/share/twinroll";
    }
  }
  std::lock_guard<std::mutex> lock(g_dirMutex);
  if (dir != g_createdDir || !fs::is_directory(dir)) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec && !fs::is_directory(dir)) Log::Error("cannot create data directory " + dir + ": " + ec.message());
    else g_createdDir = dir;
  }
  return dir;
}

std::string DataPath(const std::string& file) { return DataDir() + "/" + file; }

std::string DeviceId() { return DeviceIdFrom("/etc/machine-id"); }

std::string DeviceIdFrom(const std::string& machineIdFile) {
  std::string env = Env("TWINROLL_DEVICE_ID");
  if (!env.empty()) return env;
  std::string machine;
  if (ReadFileLimited(machineIdFile, machine, 4096)) {
    machine = Trim(machine);
    if (!machine.empty()) return Sha256::Hex("twinroll-device:" + machine);
  }
  // No machine id: a random identifier made once and kept with the game's data.
  std::lock_guard<std::mutex> lock(g_idMutex);
  std::string path = DataPath("device_id");
  std::string stored;
  if (ReadFileLimited(path, stored, 4096)) {
    stored = Trim(stored);
    if (LooksLikeUuid(stored)) return stored;
    Log::Warning("device_id file is damaged; making a new identifier");
  }
  std::string id = NewUuidV4();
  if (!WriteFileAtomic(path, id + "\n")) Log::Warning("device identifier could not be stored; it will change next run");
  return id;
}

// ---------------------------------------------------------------- the flush worker

namespace {

// Fsyncs a file or folder by name; 0 or the errno.
int SyncPath(const std::string& path, bool folder) {
  int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : errno;  // removed since: nothing left to keep
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return err;
}

// One thread that issues the deferred fsyncs. Never destroyed: it may still be needed
// by other static destructors, and its thread ends with the process.
class Flusher {
 public:
  static Flusher& I() {
    static Flusher* f = [] {
      auto* made = new Flusher;
      // After fork() only the forking thread lives on: the child starts afresh with its
      // own worker when it first needs one (the parent's requests stay the parent's).
      pthread_atfork([] { I().mutex_.lock(); }, [] { I().mutex_.unlock(); }, [] { I().AfterForkInChild(); });
      // A normal exit keeps what was saved (the log may be gone by then: stderr only).
      std::atexit([] {
        for (auto& e : I().Wait()) std::fprintf(stderr, "%s\n", e.c_str());
      });
      return made;
    }();
    return *f;
  }

  // Flushes `file` (and its folder); with `remove`, unlinks it instead, then flushes its folder.
  void Request(const std::string& file, bool remove = false) {
    std::lock_guard<std::mutex> lock(mutex_);
    (remove ? removals_ : files_).insert(file);
    ++asked_;
    if (!running_) {
      running_ = true;
      std::thread(&Flusher::Run, this).detach();
    }
    wake_.notify_one();
  }

  // Returns the errors met since the last wait.
  std::vector<std::string> Wait() {
    std::vector<std::string> errors;
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t target = asked_;
    done_cv_.wait(lock, [&] { return done_ >= target; });
    errors.swap(errors_);
    return errors;
  }

  size_t Pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(asked_ - done_);
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return !files_.empty() || !removals_.empty(); });
      std::set<std::string> files, removals;
      files.swap(files_);
      removals.swap(removals_);
      const uint64_t round = asked_;
      lock.unlock();
      std::set<std::string> folders;
      std::vector<std::string> errors;
      for (const std::string& f : files) {
        if (int err = SyncPath(f, false)) errors.push_back("flushing " + f + " to disk failed: " + std::strerror(err));
        folders.insert(ParentDir(f));
      }
      for (const std::string& f : removals) {
        ::unlink(f.c_str());
        folders.insert(ParentDir(f));
      }
      for (const std::string& d : folders)
        if (int err = SyncPath(d, true)) errors.push_back("flushing folder " + d + " to disk failed: " + std::strerror(err));
      lock.lock();
      for (auto& e : errors) errors_.push_back(std::move(e));
      done_ = round;
      done_cv_.notify_all();
    }
  }

  void AfterForkInChild() {
    new (&mutex_) std::mutex;
    new (&wake_) std::condition_variable;
    new (&done_cv_) std::condition_variable;
    files_.clear();
    removals_.clear();
    errors_.clear();
    done_ = asked_;
    running_ = false;
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_cv_;
  std::set<std::string> files_, removals_;
  std::vector<std::string> errors_;
  uint64_t asked_ = 0, done_ = 0;
  bool running_ = false;
};

}  // namespace

namespace {
std::atomic<bool> g_diskFlushes{true};
}

void SetDiskFlushes(bool on) { g_diskFlushes = on; }

void FlushLater(const std::string& path) {
  if (g_diskFlushes) Flusher::I().Request(path);
}

namespace {

// The file that `path` replaced, now under the temporary name: the worker unlinks it
// (freeing its blocks costs the journal time a frame should not wait for).
void RemoveLater(const std::string& oldFile) {
  if (g_diskFlushes) Flusher::I().Request(oldFile, /*remove=*/true);
  else ::unlink(oldFile.c_str());
}

// Puts `tmp` in the place of `path` in one atomic step. When `path` existed the two names
// are swapped (`swapped`): `tmp` then names the old file. A rename over an existing file
// is what ext4 treats as replace-by-rename: it starts, and may wait for, the writeback of
// the files involved, milliseconds on a busy disk; a swap and a later unlink cost
// microseconds. Where swapping is not supported, a plain rename does the same job.
// Only a regular file is swapped: anything else in the way (a folder) makes the rename fail.
bool SwapIntoPlace(const std::string& tmp, const std::string& path, bool& swapped) {
  struct stat st {};
  swapped = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0;
  return swapped || ::rename(tmp.c_str(), path.c_str()) == 0;
}

// A fresh temporary name beside `path`.
std::string TemporaryFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

}  // namespace
void WaitForPendingFlushes() {
  for (auto& e : Flusher::I().Wait()) Log::Error(e);
}
size_t PendingFlushes() { return Flusher::I().Pending(); }

bool WriteFileAtomic(const std::string& path, const std::string& bytes, Flush flush) {
  if (!g_diskFlushes) flush = Flush::Later;  // and FlushLater drops it
  std::string dir = ParentDir(path);
  std::string tmp = TemporaryFor(path);
  auto fail = [&](const char* step, int err, bool unlinkTmp) {
    if (unlinkTmp) ::unlink(tmp.c_str());
    Log::Error("writing " + path + " failed (" + step + "): " + std::strerror(err));
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create temporary file", errno, false);
  if (!WriteAll(fd, bytes)) {
    int err = errno;
    ::close(fd);
    return fail("write", err, true);
  }
  if (flush == Flush::Now && ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return fail("fsync", err, true);
  }
  if (::close(fd) != 0) return fail("close", errno, true);
  if (flush == Flush::Later) {
    bool swapped = false;
    if (!SwapIntoPlace(tmp, path, swapped)) return fail("rename", errno, true);
    if (swapped) RemoveLater(tmp);
    FlushLater(path);
    return true;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno, true);
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool WriteFileKeepingBackup(const std::string& path, const std::string& backupPath, const std::string& bytes) {
  struct stat st {};
  if (::lstat(backupPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    Log::Error("writing " + path + " failed: its backup " + backupPath + " is not a file");
    return false;
  }
  std::string tmp = TemporaryFor(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  auto fail = [&](const char* step, int err) {
    ::unlink(tmp.c_str());
    Log::Error("writing " + path + " failed (" + step + "): " + std::strerror(err));
    return false;
  };
  if (fd < 0) {
    Log::Error("writing " + path + " failed (create temporary file): " + std::strerror(errno));
    return false;
  }
  if (!WriteAll(fd, bytes)) {
    int err = errno;
    ::close(fd);
    return fail("write", err);
  }
  if (::close(fd) != 0) return fail("close", errno);
  bool swapped = false;
  if (!SwapIntoPlace(tmp, path, swapped)) return fail("rename", errno);
  FlushLater(path);
  if (!swapped) return true;  // there was no file before: the backup stays as it is
  // `tmp` holds the file before: it becomes the backup, the backup before it goes.
  bool backupSwapped = false;
  if (SwapIntoPlace(tmp, backupPath, backupSwapped)) {
    FlushLater(backupPath);
    if (backupSwapped) RemoveLater(tmp);
  } else {
    Log::Warning("keeping " + path + " as " + backupPath + " failed: " + std::strerror(errno));
    RemoveLater(tmp);
  }
  return true;
}

int RemoveStaleTemporaries(const std::string& path) {
  const fs::path p(path);
  const std::string prefix = p.filename().string() + ".tmp.";
  const pid_t self = ::getpid();
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(ParentDir(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string f = it->path().filename().string();
    if (f.compare(0, prefix.size(), prefix) != 0) continue;
    // "<pid>.<n>": a writer that still runs (another process) may be about to rename it.
    const std::string rest = f.substr(prefix.size());
    char* after = nullptr;
    const long pid = std::strtol(rest.c_str(), &after, 10);
    const bool ours = pid > 0 && after && *after == '.';
    if (ours && pid != self && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
    std::error_code rm;
    if (fs::remove(it->path(), rm)) ++removed;
  }
  return removed;
}

bool ReadFileLimited(const std::string& path, std::string& out, size_t maxBytes, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    if (tooLarge) *tooLarge = true;
    return false;
  }
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
    if (data.size() > maxBytes) {  // grew while we read it
      ::close(fd);
      if (tooLarge) *tooLarge = true;
      return false;
    }
  }
  ::close(fd);
  out = std::move(data);
  return true;
}

bool ReadFile(const std::string& path, std::string& out) {
  return ReadFileLimited(path, out, static_cast<size_t>(1) << 30);
}

std::string AssetsDir() { return LocateAssets().dir; }

}  // namespace engine
