#include "platform/core/EnumNames.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace engine {

void EnumNameTable::Init(const char* spelled, const std::vector<int>& values) {
  // "Dynamic, Kinematic, Static" -> its words; the macro guarantees one per value.
  std::string_view s = spelled;
  while (!s.empty()) {
    size_t comma = s.find(',');
    std::string_view word = s.substr(0, comma);
    while (!word.empty() && std::isspace(static_cast<unsigned char>(word.front()))) word.remove_prefix(1);
    while (!word.empty() && std::isspace(static_cast<unsigned char>(word.back()))) word.remove_suffix(1);
    if (!word.empty()) text_.emplace_back(word);  // a trailing comma adds no name
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  if (text_.size() != values.size()) {
    std::fprintf(stderr, "TWINROLL_ENUM_NAMES(%s): %zu names for %zu values\n", spelled, text_.size(), values.size());
    std::abort();  // a mistake in the source, found on the first use of the table
  }
  entries_.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i) entries_.push_back({text_[i], values[i]});
}

std::string_view EnumNameOf(EnumNames names, int value) {
  for (const EnumName& n : names)
    if (n.value == value) return n.name;
  return {};
}

bool EnumValueOf(EnumNames names, std::string_view name, int& value) {
  for (const EnumName& n : names)
    if (n.name == name) {
      value = n.value;
      return true;
    }
  return false;
}

std::string EnumNameList(EnumNames names) {
  std::string out;
  for (const EnumName& n : names) {
    if (!out.empty()) out += ", ";
    out += n.name;
  }
  return out;
}

}  // namespace engine
