/*
 * Keeps named records in two registries and stores each registry as one scrambled JSON file.
 * Saving gathers the text of every record in a registry, combines it with the device key and
 * writes it; loading reverses these steps, on the main file first and then on its backup, and
 * hands each record its text. The damaged_ set links the two directions: loading marks a main file
 * that failed, and the next save then spares the backup. Records must be registered before Load,
 * since only registered ones receive data.
 */
#include "foundation/SaveGameManager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "foundation/ToastMgr.h"
#include "platform/core/Log.h"
#include "platform/data/DataDir.h"

namespace AFramework {
namespace fs = std::filesystem;
using engine::Log;

namespace {

constexpr const char* kTag = "SaveGameManager: ";
// Deeper nesting than this is not a save file (ours is two levels deep).
constexpr int kMaxDepth = 64;

// Counts open brackets without parsing, so text nested too deeply is refused before the JSON
// parser sees it. Brackets inside quotes do not count: {"a":"[["} reaches depth 1. Balance is not
// checked here; the parser rejects unbalanced text later.
bool NestingWithin(const std::string& text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') --depth;
  }
  return true;
}

// The error_code overload does not throw; a path that cannot be examined counts as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::string& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += kB64[v & 63];
  }
  // One byte is left: its 8 bits fill two characters and == pads the group. The letter A (65)
  // gives 65 >> 2 = 16 and (65 << 4) & 63 = 16, so QQ==.
  if (i + 1 == in.size()) {
    uint32_t v = uint8_t(in[i]) << 16;
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// False on characters outside the alphabet.
bool FromBase64(const std::string& in, std::string& out) {
  out.clear();
  // acc collects six bits per character, and bits counts those not yet written out. For QQ== the
  // two sixteens make 1040 with 12 bits; 1040 >> 4 = 65 gives the letter A, and the 4 spare bits
  // are dropped.
  uint32_t acc = 0;
  int bits = 0;
  for (char c : in) {
    if (c == '=') break;
    if (c == '\n' || c == '\r' || c == ' ') continue;
    // The range stops at 64 so that the terminating zero of kB64 is not taken for a letter of the
    // alphabet.
    const char* p = std::find(kB64, kB64 + 64, c);
    if (p == kB64 + 64) return false;
    acc = (acc << 6) | static_cast<uint32_t>(p - kB64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return true;
}

}  // namespace

std::string SaveGameManager::PathOf(const std::string& fileName) { return engine::DataPath(fileName); }

// A name already present keeps its position and only its pointer changes, so names stay unique
// within a registry; Apply refuses a file with a repeated name.
void SaveGameManager::Put(Registry& r, const std::string& name, ISaveData* data) {
  for (auto& [n, d] : r)
    if (n == name) {
      d = data;
      return;
    }
  r.emplace_back(name, data);
}

void SaveGameManager::RegisterMandatoryData(const std::string& name, ISaveData* data) { Put(mMandatory, name, data); }
void SaveGameManager::RegisterOptionalData(const std::string& name, ISaveData* data) { Put(mOptional, name, data); }

void SaveGameManager::Unregister(ISaveData* data) {
  for (Registry* r : {&mMandatory, &mOptional})
    r->erase(std::remove_if(r->begin(), r->end(), [&](auto& e) { return e.second == data; }), r->end());
}

ISaveData* SaveGameManager::Registered(const std::string& name, bool mandatory) const {
  for (auto& [n, d] : mandatory ? mMandatory : mOptional)
    if (n == name) return d;
  return nullptr;
}

// ---- saving -----------------------------------------------------------------------------

bool SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup) {
  bool ok = true;
  if (mandatory) ok = SaveRegistry(mMandatory, MANDATORY_SAVE_NAME, hasBackup) && ok;
  // SaveRegistry stands before && ok so that a failed mandatory save does not keep the optional
  // one from running.
  if (optional) ok = SaveRegistry(mOptional, OPTIONAL_SAVE_NAME, hasBackup) && ok;
  return ok;
}

bool SaveGameManager::SaveRegistry(Registry& r, const char* fileName, bool hasBackup) {
  // One changed record causes the whole registry to be written, since the file is replaced as a
  // unit. An empty registry also returns here, as a success.
  if (std::none_of(r.begin(), r.end(), [](auto& e) { return e.second->DataChanged; })) return true;
  nlohmann::ordered_json keys = nlohmann::ordered_json::array();
  nlohmann::ordered_json values = nlohmann::ordered_json::array();
  for (auto& [name, data] : r) {
    keys.push_back(name);
    values.push_back(data->GetDataJson());
    data->DataChanged = false;
  }
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  file["_keys"] = std::move(keys);
  file["_values"] = std::move(values);
  // With the replace handler, invalid UTF-8 in a name or record text becomes the replacement
  // character; the default handler would throw.
  std::string text = file.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (!SaveToFile(fileName, std::move(text), hasBackup)) {
    // Nothing reached the disk: keep the records marked so the next save tries again.
    for (auto& e : r) e.second->DataChanged = true;
    ReportWriteFailure();
    return false;
  }
  return true;
}

bool SaveGameManager::SaveToFile(const std::string& fileName, std::string data, bool hasBackup) {
  const std::string path = PathOf(fileName);
  bool keepBackup = hasBackup;
  if (hasBackup && damaged_.count(fileName)) {
    // The main file did not load last time; the backup is the good copy, so keep it.
    Log::Warning(std::string(kTag) + fileName + " was damaged; keeping the backup " + BackupName(fileName));
    keepBackup = false;
  }
  SimpleEncrypt(data);
  // Readers see the new file as soon as this returns; the flush to the disk, which only a
  // power cut needs, is left to the flush worker so the frame never waits for the disk.
  // With a backup, the previous file becomes "_" + fileName (with no main file the backup
  // is left alone: it may be the only good copy).
  const bool ok = keepBackup ? engine::WriteFileKeepingBackup(path, PathOf(BackupName(fileName)), data)
                             : engine::WriteFileAtomic(path, data, engine::Flush::Later);
  if (!ok) {
    Log::Error(std::string(kTag) + "saving " + fileName + " failed");
    return false;
  }
  damaged_.erase(fileName);
  return true;
}

// ---- loading ----------------------------------------------------------------------------

void SaveGameManager::Load(bool mandatory, bool optional, bool notification) {
  if (mandatory) LoadRegistry(mMandatory, MANDATORY_SAVE_NAME);
  if (optional) LoadRegistry(mOptional, OPTIONAL_SAVE_NAME);
  if (!notification) return;
  // A callback may register or unregister records: walk a copy.
  std::vector<ISaveData*> all;
  // Both registries are notified, whichever were asked for, and only after loading has ended, so a
  // callback can use records of either registry that this call loaded.
  for (Registry* r : {&mMandatory, &mOptional})
    for (auto& e : *r) all.push_back(e.second);
  for (ISaveData* d : all) d->OnAllDataLoaded();
}

bool SaveGameManager::ReadDecoded(const std::string& path, std::string& text, std::string& error) {
  bool tooLarge = false;
  if (!engine::ReadFileLimited(path, text, kMaxFileBytes, &tooLarge)) {
    std::error_code ec;
    error = tooLarge ? "too large for a save file (" + std::to_string(fs::file_size(path, ec)) + " bytes)" : "cannot read";
    return false;
  }
  SimpleEncrypt(text);
  return true;
}

// Checks the file's structure before touching any record, then passes the texts on in registry
// order. If a record refuses its text, those before it have already been set; LoadRegistry then
// sets every record again, from the backup or from an empty text.
bool SaveGameManager::Apply(Registry& r, const std::string& fileLabel, const std::string& text, std::string& error) {
  if (!NestingWithin(text, kMaxDepth)) {
    error = "nested too deeply";
    return false;
  }
  auto file = nlohmann::json::parse(text, nullptr, false);
  if (file.is_discarded()) {
    error = "not valid JSON (wrong device key or damaged file)";
    return false;
  }
  if (!file.is_object()) {
    error = "not a JSON object";
    return false;
  }
  auto k = file.find("_keys");
  auto v = file.find("_values");
  if (k == file.end() || v == file.end() || !k->is_array() || !v->is_array()) {
    error = "no _keys and _values lists";
    return false;
  }
  if (k->size() != v->size()) {
    error = "_keys and _values differ in length";
    return false;
  }
  std::map<std::string, std::string> records;
  for (size_t i = 0; i < k->size(); ++i) {
    const auto& key = (*k)[i];
    const auto& value = (*v)[i];
    if (!key.is_string() || !value.is_string()) {
      error = "entry " + std::to_string(i) + " is not a name and a text";
      return false;
    }
    // emplace does not overwrite, so second is false for a repeated name and the file is refused
    // instead of one text silently winning.
    if (!records.emplace(key.get<std::string>(), value.get<std::string>()).second) {
      error = "record " + key.get<std::string>() + " appears twice";
      return false;
    }
  }
  for (auto& [name, data] : r) {
    auto it = records.find(name);
    if (it == records.end())
      Log::Warning(std::string(kTag) + fileLabel + " holds no record " + name + "; it starts from its defaults");
    std::string why;
    if (!data->SetData(it == records.end() ? std::string() : it->second, why)) {
      error = "record " + name + ": " + why;
      return false;
    }
  }
  return true;
}

// Tries the main file, then the backup, and stops at the first one that Apply accepts. When
// neither works, every record is set from an empty text, including those a partly applied file had
// already reached.
void SaveGameManager::LoadRegistry(Registry& r, const char* fileName) {
  if (r.empty()) return;
  const std::string name = fileName;
  // A write killed half-way leaves its temporary file behind; the real files are
  // untouched by it, so such leftovers are only litter.
  engine::RemoveStaleTemporaries(PathOf(name));
  const std::string candidates[2] = {name, BackupName(name)};
  bool mainExists = false, anyExists = false;
  for (int i = 0; i < 2; ++i) {
    const std::string path = PathOf(candidates[i]);
    if (!Exists(path)) {
      if (i == 0 && Exists(PathOf(candidates[1])))
        Log::Warning(std::string(kTag) + name + " is missing; loading the backup " + candidates[1]);
      continue;
    }
    anyExists = true;
    if (i == 0) mainExists = true;
    std::string text, error;
    if (ReadDecoded(path, text, error) && Apply(r, candidates[i], text, error)) {
      // Marked only if a main file exists and failed. With the main file merely missing, the next
      // save has nothing to rotate over the backup and needs no mark.
      if (i == 1 && mainExists) damaged_.insert(name);
      else damaged_.erase(name);
      if (i == 1) Log::Warning(std::string(kTag) + "loaded the backup " + candidates[i]);
      return;
    }
    Log::Error(std::string(kTag) + candidates[i] + ": " + error);
    if (i == 0) Log::Warning(std::string(kTag) + "falling back to the backup " + candidates[1]);
  }
  // First run (no file at all), or neither file could be used.
  if (anyExists)
    Log::Error(std::string(kTag) + "no usable save in " + name + " or its backup; starting from the default record");
  if (mainExists) damaged_.insert(name);
  for (auto& [recordName, data] : r) {
    std::string why;
    data->SetData(std::string(), why);
  }
}

bool SaveGameManager::LoadFromFile(const std::string& fileName, std::string& data, bool /*hasBackup*/) {
  std::string path = PathOf(fileName);
  if (!Exists(path)) path = PathOf(BackupName(fileName));
  if (!Exists(path)) return false;
  std::string error;
  if (!ReadDecoded(path, data, error)) {
    Log::Error(std::string(kTag) + path + ": " + error);
    return false;
  }
  return true;
}

// ---- scrambling -------------------------------------------------------------------------

const std::string& SaveGameManager::DeviceKey() {
  // A separate flag, not key_.empty(), records the read, so an empty identifier is asked for and
  // logged once until ResetCache.
  if (!keyRead_) {
    key_ = engine::DeviceId();
    keyRead_ = true;
    if (key_.empty()) Log::Error(std::string(kTag) + "the device identifier is empty; save files are not scrambled");
  }
  return key_;
}

void SaveGameManager::ResetCache() {
  keyRead_ = false;
  key_.clear();
  damaged_.clear();
  writeFailed_ = false;
}

void SaveGameManager::ReportWriteFailure() {
  // exchange sets the flag and returns its old value in one step, so of several threads failing
  // together only one posts the toast.
  if (writeFailed_.exchange(true)) return;
  ToastMgr::Post(kCannotSaveToast);
}

void SaveGameManager::SimpleEncrypt(std::string& data) { SimpleEncrypt(data, DeviceKey()); }

void SaveGameManager::SimpleEncrypt(std::string& data, const std::string& key) {
  // With an empty key, n would be 0 and k would step past it at once, indexing beyond the key.
  if (key.empty()) return;
  const size_t n = key.size();
  // k walks the key and restarts at its end: with a 3-byte key, data bytes 0 to 4 use key bytes 0,
  // 1, 2, 0, 1.
  for (size_t i = 0, k = 0; i < data.size(); ++i) {
    data[i] = static_cast<char>(data[i] ^ key[k]);
    if (++k == n) k = 0;
  }
}

std::string SaveGameManager::StringToEncryptBase64(const std::string& text) {
  std::string bytes = text;
  SimpleEncrypt(bytes);
  return ToBase64(bytes);
}

std::string SaveGameManager::EncryptBase64ToString(const std::string& base64) {
  std::string bytes;
  if (!FromBase64(base64, bytes)) {
    Log::Error(std::string(kTag) + "the text is not Base64");
    return {};
  }
  SimpleEncrypt(bytes);
  return bytes;
}

void SaveGameManager::DeleteSave(const std::string& fileName) {
  // remove with an error_code neither throws nor treats a missing file as an error.
  std::error_code ec;
  fs::remove(PathOf(fileName), ec);
  fs::remove(PathOf(BackupName(fileName)), ec);
  damaged_.erase(fileName);
}

void SaveGameManager::DeleteAll() {
  DeleteSave(MANDATORY_SAVE_NAME);
  DeleteSave(OPTIONAL_SAVE_NAME);
}

}  // namespace AFramework
