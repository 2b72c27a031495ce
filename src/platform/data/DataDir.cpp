#include "platform/data/DataDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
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

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
  static std::atomic<unsigned> counter{0};
  std::string dir = ParentDir(path);
  std::string tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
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
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return fail("fsync", err, true);
  }
  if (::close(fd) != 0) return fail("close", errno, true);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno, true);
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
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
