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
/// When a write reaches the disk itself (survives a power cut), not only the file system.
enum class Flush {
  Now,    // fsync of the file and of its folder before the call returns
  Later,  // the same fsyncs, issued by the flush worker after the call returns
};
/// Writes `bytes` to `path` through a temporary file renamed into place: once it returns
/// true every reader sees the new content, and a killed process leaves the old or the new
/// file, never a mix. With Flush::Now the file is fsynced before the rename and the folder
/// after it. With Flush::Later both fsyncs are left to the flush worker (see FlushLater),
/// so the call costs no disk wait. Returns false (and logs) on failure; the old file is
/// then untouched.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, Flush flush = Flush::Now);
/// WriteFileAtomic(path, bytes, Flush::Later) that keeps the file it replaces as
/// `backupPath` (dropping the backup before it). Each step is atomic: a killed process
/// leaves the new file with the old one as backup, or the new file with the older backup,
/// or the old file with the older backup; `path` is never missing. Without a file at
/// `path` the backup is left as it is. False (and a log line) when `path` was not written.
bool WriteFileKeepingBackup(const std::string& path, const std::string& backupPath, const std::string& bytes);
/// Asks the flush worker, a thread of its own, to fsync `path` and its folder. Requests
/// made while it is busy are gathered and each file is flushed once in the next round.
void FlushLater(const std::string& path);
/// Blocks until every flush asked for before the call is done (scene changes, quitting).
/// Logs the errors the worker met since the last call.
void WaitForPendingFlushes();
/// Flushes asked for and not done yet.
size_t PendingFlushes();
/// Off: writes skip every fsync (Flush::Now and Flush::Later alike), for a data folder
/// that is thrown away after the run (the simulator's own temporary one). On by default.
void SetDiskFlushes(bool on);
/// Removes what writes of `path` killed half-way left behind: WriteFileAtomic's temporary
/// files ("<name>.tmp.<pid>.<n>" beside it) whose writing process is gone. Returns how
/// many it removed.
int RemoveStaleTemporaries(const std::string& path);
/// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);
/// ReadFile that refuses files larger than `maxBytes` (sets `tooLarge` when it did).
bool ReadFileLimited(const std::string& path, std::string& out, size_t maxBytes, bool* tooLarge = nullptr);
/// Root of the shipped assets: LocateAssets().dir (platform/core/AssetRoot.h).
std::string AssetsDir();

}  // namespace engine
