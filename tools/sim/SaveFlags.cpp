/*
 * Writes command-line assignments into the saved record by way of the save manager.
 * WriteSaveOverrides registers a local Record, loads it, and edits a JSON copy by calling
 * ApplySaveAssignment once per assignment, in order. The copy must then pass
 * GameDataSave::FromJsonText before anything is saved, so a bad assignment stops the work ahead of
 * the write. The type a field already has in the JSON decides how its text is parsed.
 */
#include "SaveFlags.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "foundation/GameData.h"
#include "foundation/GameDataSave.h"
#include "foundation/ISaveData.h"
#include "foundation/SaveGameManager.h"

namespace sim {

namespace {

using ojson = nlohmann::ordered_json;

// Succeeds only if the whole text is used and the value fits 32 bits: "7x" fails at the leftover
// x, and 2147483648 parses as a long long but fails the range check. `out` is left alone on
// failure.
bool ParseInt(const std::string& s, int32_t& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool ParseFloat(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod also accepts words such as "inf" and "nan", hence the finite check. The magnitude limit
  // keeps the value within the range of a float.
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 3.4e38) return false;
  out = v;
  return true;
}

std::string Names(const ojson& record) {
  std::string s;
  for (auto it = record.begin(); it != record.end(); ++it) s += (s.empty() ? "" : ", ") + it.key();
  return s;
}

// The record as the save manager sees it while the overrides are written.
struct Record : AFramework::ISaveData {
  GameDataSave data;
  std::string GetDataJson() override { return data.ToJsonText(); }
  bool SetData(const std::string& text, std::string& error) override {
    // Empty text means a default record here, not a parse error.
    if (text.empty()) {
      data = GameDataSave{};
      return true;
    }
    return GameDataSave::FromJsonText(text, data, error);
  }
  void OnAllDataLoaded() override {}
  void RegisterSaveData() override {}
};

}  // namespace

bool ApplySaveAssignment(ojson& record, const std::string& assignment, std::string& error) {
  // Only the first '=' splits, so "A=b=c" sets field A to "b=c". An empty value passes this point
  // and is judged by the field's type.
  size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "--save '" + assignment + "': expected FIELD=VALUE";
    return false;
  }
  const std::string field = assignment.substr(0, eq), value = assignment.substr(eq + 1);
  auto it = record.find(field);
  if (it == record.end()) {
    error = "--save: the saved record has no field '" + field + "' (fields: " + Names(record) + ")";
    return false;
  }
  auto bad = [&](const char* expected) {
    error = "--save " + field + ": expected " + expected + ", got '" + value + "'";
    return false;
  };
  ojson& f = *it;
  // The integer test must come before the general number test, which is also true for integers;
  // otherwise "3.5" would be accepted for an integer field.
  if (f.is_boolean()) {
    if (value == "true") f = true;
    else if (value == "false") f = false;
    else return bad("true or false");
  } else if (f.is_number_integer()) {
    int32_t n;
    if (!ParseInt(value, n)) return bad("a 32-bit integer");
    f = n;
  } else if (f.is_number()) {
    double d;
    if (!ParseFloat(value, d)) return bad("a number");
    f = d;
  } else if (f.is_string()) {
    f = value;
  } else if (f.is_array()) {
    ojson list = ojson::array();
    size_t start = 0;
    // An empty value skips the loop and gives an empty list. A trailing comma is an error: for
    // "1,2," the last pass starts at 4, the text's length, and ParseInt refuses the empty item.
    while (!value.empty() && start <= value.size()) {
      size_t comma = value.find(',', start);
      std::string item = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      int32_t n;
      if (!ParseInt(item, n)) return bad("integers separated by commas (empty for none)");
      list.push_back(n);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // Replaced only after every item has parsed, so a bad item leaves the old list in place.
    f = std::move(list);
  } else {
    return bad("a value this tool can write");
  }
  return true;
}

bool WriteSaveOverrides(const std::vector<std::string>& assignments, std::string& error) {
  if (assignments.empty()) return true;
  auto& manager = AFramework::SaveGameManager::I();
  Record record;
  manager.RegisterMandatoryData(GameData::kRecordName, &record);
  manager.Load(true, false, false);
  ojson j = record.data.ToJson();
  bool ok = true;
  for (const std::string& a : assignments)
    if (!(ok = ApplySaveAssignment(j, a, error))) break;
  if (ok && !GameDataSave::FromJsonText(j.dump(), record.data, error)) {
    error = "--save: " + error;
    ok = false;
  }
  if (ok) {
    record.DataChanged = true;
    if (!manager.Save(true, false, true)) {
      error = "--save: the saved record could not be written to the data folder";
      ok = false;
    }
  }
  // Runs on failure too: the manager was given the address of a local object, which must be
  // unregistered before this function returns.
  manager.Unregister(&record);
  manager.ResetCache();
  return ok;
}

}  // namespace sim
