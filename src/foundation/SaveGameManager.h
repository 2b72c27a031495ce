// The save manager: named records in two registries, each stored in its own file in the
// data directory, with a "_" backup of the previous file.
//
// File content: the UTF-8 text of {"_keys":[names...],"_values":[record JSON texts...]},
// every byte combined by exclusive-or with the UTF-8 bytes of the device identifier
// (repeating). Writes go through a temporary file renamed into place, so every reader sees
// a change as soon as the save returns and a killed process leaves the old or the new
// record; the fsyncs that carry it through a power cut follow on the flush worker of the
// data module (engine::FlushLater), never on the caller's frame. Loading falls back to the
// backup when the main file cannot be read, decoded or parsed.
#pragma once
#include <atomic>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ISaveData.h"
#include "foundation/Singleton.h"

namespace AFramework {

class SaveGameManager : public Singleton<SaveGameManager> {
 public:
  static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
  static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";
  /// Files above this size are not save files (a record is a few kilobytes).
  static constexpr size_t kMaxFileBytes = size_t{4} << 20;

  /// registry[name] = data (a second registration under a name replaces the first).
  void RegisterMandatoryData(const std::string& name, ISaveData* data);
  void RegisterOptionalData(const std::string& name, ISaveData* data);
  /// Drops every registration of `data` (call it before the record goes away).
  void Unregister(ISaveData* data);
  /// The record registered under `name` in the mandatory (or optional) registry, or null.
  ISaveData* Registered(const std::string& name, bool mandatory = true) const;

  /// Writes each registry asked for that has a changed record. False when a write failed.
  bool Save(bool mandatory, bool optional, bool hasBackup);
  /// Loads each registry asked for into its records, then (with `notification`) calls
  /// OnAllDataLoaded on every registered record.
  void Load(bool mandatory, bool optional, bool notification);

  /// Scrambles `data` and writes it as `fileName` in the data directory; with `hasBackup`
  /// the current file first becomes "_" + fileName. False (and an error line) on failure.
  bool SaveToFile(const std::string& fileName, std::string data, bool hasBackup);
  /// Reads `fileName` (else its "_" backup) and unscrambles it into `data`.
  bool LoadFromFile(const std::string& fileName, std::string& data, bool hasBackup = true);

  /// The exclusive-or scrambling with this device's key, in place (its own inverse).
  void SimpleEncrypt(std::string& data);
  static void SimpleEncrypt(std::string& data, const std::string& key);
  /// UTF-8 text -> scrambled -> Base64, and back.
  std::string StringToEncryptBase64(const std::string& text);
  std::string EncryptBase64ToString(const std::string& base64);

  /// Deletes a file and its backup where present; DeleteAll does both save files.
  void DeleteSave(const std::string& fileName);
  void DeleteAll();

  /// The scrambling key: the UTF-8 bytes of the device identifier, read on first use.
  const std::string& DeviceKey();
  /// Forgets the cached key, the damaged-file marks and a reported write failure (tests, a
  /// changed data directory).
  void ResetCache();

  /// What the player is told, once per run, when progress cannot be saved.
  static constexpr const char* kCannotSaveToast = "Progress cannot be saved";
  /// Notes that a save file could not be written (any thread): the first time in a run the
  /// player gets the toast kCannotSaveToast; the log has the details. ResetCache re-arms it.
  void ReportWriteFailure();
  /// True once a write has failed in this run.
  bool WriteFailed() const { return writeFailed_.load(); }

  /// Path of a file in the data directory.
  static std::string PathOf(const std::string& fileName);
  static std::string BackupName(const std::string& fileName) { return "_" + fileName; }

 private:
  using Registry = std::vector<std::pair<std::string, ISaveData*>>;
  static void Put(Registry& r, const std::string& name, ISaveData* data);
  bool SaveRegistry(Registry& r, const char* fileName, bool hasBackup);
  void LoadRegistry(Registry& r, const char* fileName);
  // Reads, size-checks and unscrambles one file; false with the reason in `error`.
  bool ReadDecoded(const std::string& path, std::string& text, std::string& error);
  // Applies a file's text to the registry's records; false with the reason in `error`.
  bool Apply(Registry& r, const std::string& fileLabel, const std::string& text, std::string& error);

  Registry mMandatory;
  Registry mOptional;
  std::string key_;
  bool keyRead_ = false;
  // Main files that failed to load: the next save must not rotate them over a good backup.
  std::set<std::string> damaged_;
  std::atomic<bool> writeFailed_{false};
};

}  // namespace AFramework
