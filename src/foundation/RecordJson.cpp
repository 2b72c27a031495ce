/*
 * Turns records into JSON and back by passing a visitor to the record's own field list. Writer
 * stores each visited value under its field name; Reader looks up the same name and overwrites the
 * value if the JSON kind fits. Reader remembers its first failure and skips the fields after it,
 * so the caller gets one message about the earliest problem.
 */
#include "foundation/RecordJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/Log.h"

namespace AFramework {
namespace {

using ojson = nlohmann::ordered_json;
using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// A float written as its shortest decimal form (0.1f is stored as 0.1, not 0.100000001).
double ShortestFloat(float f) {
  if (!std::isfinite(f)) return 0.0;  // JSON has no infinities; such a value never comes from the game
  char buf[64];
  // Widening 0.1f directly would store 0.10000000149. Here to_chars gives "0.1", strtod turns that
  // into the double nearest to 0.1, and Reader's cast gives 0.1f again. to_chars writes no
  // terminator, but strtod needs one; the shortest form of a float is far below 64 characters, so
  // there is room for it.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

// The kinds of field a saved record holds are bools, integers, floats, strings and lists of
// integers; the writer and the reader say so for any other kind a record might declare.
class StoredKindsOnly : public engine::FieldVisitor {
 public:
  using engine::FieldVisitor::Field;
  void Field(const char* n, double&) override { NotStored(n); }
  void Field(const char* n, Vec2&) override { NotStored(n); }
  void Field(const char* n, Vec3&) override { NotStored(n); }
  void Field(const char* n, Color&) override { NotStored(n); }
  void Field(const char* n, std::vector<float>&) override { NotStored(n); }
  void Field(const char* n, std::vector<std::string>&) override { NotStored(n); }
  void Field(const char* n, std::vector<Vec2>&) override { NotStored(n); }
  void Field(const char* n, std::vector<Vec3>&) override { NotStored(n); }
  void Reference(const char* n, const char*, std::function<bool(Object*)>, std::function<Object*()>) override {
    NotStored(n);
  }
  void ReferenceList(const char* n, const char*, std::function<void(size_t)>, std::function<bool(size_t, Object*)>,
                     std::function<size_t()>, std::function<Object*(size_t)>) override {
    NotStored(n);
  }
  void RecordList(const char* n, std::function<void(size_t)>, std::function<size_t()>,
                  std::function<void(size_t, FieldVisitor&)>) override {
    NotStored(n);
  }
 private:
  static void NotStored(const char* n) { engine::Log::Error(std::string("saved record: field ") + n + " has a kind that is not stored"); }
};

class Writer final : public StoredKindsOnly {
 public:
  using StoredKindsOnly::Field;
  explicit Writer(ojson& out) : out_(out) {}
  void Field(const char* n, bool& v) override { out_[n] = v; }
  void Field(const char* n, int& v) override { out_[n] = v; }
  void Field(const char* n, float& v) override { out_[n] = ShortestFloat(v); }
  void Field(const char* n, std::string& v) override { out_[n] = v; }
  void Field(const char* n, std::vector<int>& v) override {
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    ojson a = ojson::array();
    for (int x : v) a.push_back(x);
    out_[n] = std::move(a);
  }

 private:
  ojson& out_;
};

class Reader final : public StoredKindsOnly {
 public:
  using StoredKindsOnly::Field;
  Reader(const ojson& obj, std::string& error) : obj_(obj), error_(error) {}
  bool ok() const { return ok_; }

  void Field(const char* n, bool& v) override {
    const ojson* j = Find(n);
    if (!j) return;
    // There is no conversion from numbers: 0 or 1 in place of false or true is an error.
    if (!j->is_boolean()) return Fail(n, "true or false");
    v = j->get<bool>();
  }
  void Field(const char* n, int& v) override {
    const ojson* j = Find(n);
    if (!j) return;
    // ToInt sets its output only on success, so a rejected number leaves the field as it was.
    if (!ToInt(*j, v)) Fail(n, "a 32-bit integer");
  }
  void Field(const char* n, float& v) override {
    const ojson* j = Find(n);
    if (!j) return;
    if (!j->is_number()) return Fail(n, "a number");
    double d = j->get<double>();
    // 1e39 is a valid double but lies above the largest float, about 3.4e38, and casting it would
    // be undefined behaviour.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return Fail(n, "a float");
    v = static_cast<float>(d);
  }
  void Field(const char* n, std::string& v) override {
    const ojson* j = Find(n);
    if (!j) return;
    // Strings are the only kind that accepts null; for a bool, number or list it is the wrong kind
    // and fails.
    if (j->is_null()) return v.clear();
    if (!j->is_string()) return Fail(n, "a string");
    v = j->get<std::string>();
  }
  void Field(const char* n, std::vector<int>& v) override {
    const ojson* j = Find(n);
    if (!j) return;
    if (!j->is_array()) return Fail(n, "a list of 32-bit integers");
    // The list is built aside, so [1, 2, "x"] fails without changing the field.
    std::vector<int> out;
    out.reserve(j->size());
    for (const ojson& x : *j) {
      int i;
      if (!ToInt(x, i)) return Fail(n, "a list of 32-bit integers");
      out.push_back(i);
    }
    v = std::move(out);
  }

 private:
  // The value of `name`, or null when it is absent or an earlier field already failed.
  const ojson* Find(const char* name) const {
    // The field list cannot be stopped halfway and still visits the remaining fields; a null
    // result makes each of them return without a change.
    if (!ok_) return nullptr;
    auto it = obj_.find(name);
    return it == obj_.end() ? nullptr : &*it;
  }
  void Fail(const char* name, const char* what) {
    if (!ok_) return;
    ok_ = false;
    error_ = std::string("field ") + name + ": expected " + what;
  }
  void NotStored(const char* name) { Fail(name, "a kind of field that records store"); }
  static bool ToInt(const ojson& j, int& out) {
    // In this library is_number_integer is also true for unsigned values, so they are excluded
    // here and handled below. Read as int64_t, 18446744073709551615 would turn into -1 and pass
    // the range check.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
      int64_t v = j.get<int64_t>();
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
      out = static_cast<int>(v);
      return true;
    }
    if (j.is_number_unsigned()) {
      uint64_t v = j.get<uint64_t>();
      // Only the upper limit matters for an unsigned value: 2147483647 is accepted and 2147483648
      // is refused.
      if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
      out = static_cast<int>(v);
      return true;
    }
    if (j.is_number_float()) {  // 5.0 written by a lenient writer
      double d = j.get<double>();
      // 5.0 passes and 5.5 does not. The negated comparison also rejects NaN, which equals
      // nothing, and infinity fails the range check. The checks must come before the cast, which
      // is undefined for values outside the range of int.
      if (!(d == std::floor(d)) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
        return false;
      out = static_cast<int>(d);
      return true;
    }
    return false;
  }

  const ojson& obj_;
  std::string& error_;
  bool ok_ = true;
};

}  // namespace

nlohmann::ordered_json RecordToJson(const RecordFields& fields) {
  // Created as an object, so a record without fields gives {} and not null.
  ojson j = ojson::object();
  Writer w(j);
  fields(w);
  return j;
}

bool RecordFromJson(const nlohmann::ordered_json& obj, const RecordFields& fields, std::string& error) {
  Reader r(obj, error);
  fields(r);
  // The error text is written only on failure. A caller that reuses the string must go by the
  // result, since an old message stays in it after a success.
  return r.ok();
}

}  // namespace AFramework
