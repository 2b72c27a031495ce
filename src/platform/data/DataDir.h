// Where the game keeps its files, and the device identifier.
#pragma once
#include <cstddef>
#include <string>

namespace engine {

/// $TWINROLL_DATA_DIR when set, else $XDG_DATA_HOME/twinroll, else ~/.local/share/twinroll.
/// Created on first use.
std::string DataDir();
/// Path of a file inside the data directory.
std::string DataPath(const std::string& file);
/// Stable per device: $TWINROLL_DEVICE_ID when set; else a salted hash of /etc/machine-id
/// (never the raw id); else a UUID created once and kept in the data directory.
std::string DeviceId();
/// DeviceId() with another machine-id file (tests point it at a missing file to reach the
/// stored-UUID fallback). The environment override still wins.
std::string DeviceIdFrom(const std::string& machineIdFile);
/// Writes `bytes` to `path` through a temporary file that is flushed, synced and renamed
/// into place. Returns false (and logs) on failure; the old file is then untouched.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);
/// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);
/// ReadFile that refuses files larger than `maxBytes` (sets `tooLarge` when it did).
bool ReadFileLimited(const std::string& path, std::string& out, size_t maxBytes, bool* tooLarge = nullptr);
/// Root of the shipped assets: LocateAssets().dir (platform/core/AssetRoot.h).
std::string AssetsDir();

}  // namespace engine
