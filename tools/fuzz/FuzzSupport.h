// Shared by the fuzz targets: a private data folder, quiet logs, and writing an input as a file.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fuzz {

/// A fresh folder for this process (removed by the system's tmp cleaning, not by us: the
/// fuzzer ends the process at any moment).
inline std::string TempFolder(const char* what) {
  std::string tmpl = std::string("/tmp/twinroll-fuzz-") + what + "-XXXXXX";
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string("/tmp");
}

/// Points the data folder at a private folder, fixes the device key and keeps logs quiet.
/// Returns the data folder.
inline std::string PrivateDataFolder(const char* what) {
  std::string dir = TempFolder(what);
  setenv("TWINROLL_DATA_DIR", dir.c_str(), 1);
  setenv("TWINROLL_DEVICE_ID", "fuzz-device", 1);
  if (!std::getenv("TWINROLL_LOG")) setenv("TWINROLL_LOG", "off", 1);
  return dir;
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace fuzz
