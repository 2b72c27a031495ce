// Reading and writing the remote records by their field lists (RemoteRecords.h). A record
// type lists its members with Fields(v); the reader and the writer below walk that list.
#pragma once
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::recordjson {

using nlohmann::json;

/// Reads members of a JSON object into a record; the first wrong member stops it.
struct Reader {
  // Held by reference, so the parsed document must outlive the reader; Parse keeps both as locals,
  // with the document declared first.
  const json& obj;
  // Empty means no failure so far. Each operator() returns at once when it is set, so the first
  // message survives the rest of the field walk.
  std::string error;

  // Accepts whole numbers within 32 bits and leaves `out` alone otherwise. 3000000000 is refused
  // as above 2147483647, and 2.0 is refused because JSON stores it as a floating-point number.
  bool Int(const json& j, int& out) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
      if (j.is_number_unsigned()) {
        // Large unsigned values must be compared unsigned: 18446744073709551615 read as int64_t
        // would turn into -1 and pass the range check below.
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int>(u);
        return true;
      }
      int64_t v = j.get<int64_t>();
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
      out = static_cast<int>(v);
      return true;
    }
    return false;
  }
  void operator()(const char* name, int& v) {
    if (!error.empty()) return;
    auto it = obj.find(name);
    // A missing member and an explicit null are treated alike: the record keeps the value it
    // started with, and no error is set.
    if (it == obj.end() || it->is_null()) return;
    if (!Int(*it, v)) error = std::string("member '") + name + "' must be a 32-bit integer";
  }
  void operator()(const char* name, float& v) {
    if (!error.empty()) return;
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_number()) error = std::string("member '") + name + "' must be a number";
    else {
      double d = it->get<double>();
      // Written as a negated range so that a NaN, which fails both comparisons, is refused as
      // well.
      if (!(d >= -1e9 && d <= 1e9)) error = std::string("member '") + name + "' is out of range";
      else v = static_cast<float>(d);
    }
  }
  void operator()(const char* name, bool& v) {
    if (!error.empty()) return;
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_boolean()) error = std::string("member '") + name + "' must be true or false";
    else v = it->get<bool>();
  }
  void operator()(const char* name, std::string& v) {
    if (!error.empty()) return;
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    // The limit counts bytes, not characters: 4096 pass, 4097 fail.
    if (!it->is_string()) error = std::string("member '") + name + "' must be a text";
    else if (it->get_ref<const std::string&>().size() > 4096) error = std::string("member '") + name + "' is too long";
    else v = it->get<std::string>();
  }
  void operator()(const char* name, std::optional<std::vector<int>>& v) {
    if (!error.empty()) return;
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_array()) {
      error = std::string("member '") + name + "' must be a list of integers";
      return;
    }
    if (it->size() > 1024) {
      error = std::string("member '") + name + "' is longer than 1024 entries";
      return;
    }
    // Collected aside so that a bad entry, as in [1, 2, "x"], leaves the record's list as it was.
    std::vector<int> list;
    for (const json& e : *it) {
      int x = 0;
      if (!Int(e, x)) {
        error = std::string("member '") + name + "' must be a list of 32-bit integers";
        return;
      }
      list.push_back(x);
    }
    // An empty array gives a present, empty list, which differs from the absent list a missing
    // member leaves.
    v = std::move(list);
  }
};

/// Writes a record's members into a JSON object.
struct Writer {
  // The ordered type keeps insertion order, so the text lists members in the order Fields names
  // them.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  template <class T>
  void operator()(const char* name, const T& v) { out[name] = v; }
  // Chosen over the template for optional lists; an absent one writes no member at all, so reading
  // the text back leaves it absent.
  void operator()(const char* name, const std::optional<std::vector<int>>& v) {
    if (v) out[name] = *v;
  }
};

/// A record parsed from text: starts from `R` zeroed by `zero`.
template <class R>
bool Parse(std::string_view text, R& out, std::string& error, R zero) {
  if (text.size() > 64 * 1024) {
    error = "value larger than 65536 characters";
    return false;
  }
  // The last argument turns exceptions off; bad syntax comes back as a discarded value instead.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  Reader r{doc, {}};
  // Filled as a copy, so `out` stays untouched when a member is wrong.
  R rec = zero;
  rec.Fields(r);
  if (!r.error.empty()) {
    error = r.error;
    return false;
  }
  out = std::move(rec);
  return true;
}

template <class R>
std::string Dump(const R& rec) {
  Writer w;
  // Fields is non-const because the reader writes through it; Writer takes const references, so
  // the cast changes nothing in the record.
  const_cast<R&>(rec).Fields(w);
  return w.out.dump();
}

/// The record as a JSON object value (the simulator's report).
template <class R>
nlohmann::ordered_json Object(const R& rec) {
  Writer w;
  const_cast<R&>(rec).Fields(w);
  return w.out;
}

}  // namespace services::recordjson
