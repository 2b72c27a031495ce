// Names of enumerations as scene and data files write them. An enumeration declares its
// names once, beside its definition, at the namespace scope of the enumeration (or of the
// class it is nested in); the field visitor, the loaders and the dumps then find them:
//
//   enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
//   TWINROLL_ENUM_NAMES(RigidbodyType2D, Dynamic, Kinematic, Static)
#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One value of an enumeration under the name files write it by.
struct EnumName {
  std::string_view name;
  int value = 0;
};
using EnumNames = std::span<const EnumName>;

/// The name of `value` in `names`, or empty when it has none.
std::string_view EnumNameOf(EnumNames names, int value);
/// The value named `name` (exact spelling); false when there is none.
bool EnumValueOf(EnumNames names, std::string_view name, int& value);
/// "Dynamic, Kinematic, Static": the allowed names, for messages.
std::string EnumNameList(EnumNames names);

/// The table behind TWINROLL_ENUM_NAMES: `spelled` is the enumerators as written in the
/// macro ("Dynamic, Kinematic, Static"), `values` their values in the same order.
class EnumNameTable {
 public:
  template <class E>
  EnumNameTable(const char* spelled, std::initializer_list<E> values) {
    std::vector<int> ints;
    for (E e : values) ints.push_back(static_cast<int>(e));
    Init(spelled, ints);
  }
  EnumNameTable(const EnumNameTable&) = delete;
  EnumNameTable& operator=(const EnumNameTable&) = delete;
  EnumNames names() const { return entries_; }

 private:
  void Init(const char* spelled, const std::vector<int>& values);
  std::vector<std::string> text_;
  std::vector<EnumName> entries_;
};

}  // namespace engine

/// Declares the names of enumeration E for scene and data files (see the top of this file).
/// The names are the enumerators' own, each with its value.
#define TWINROLL_ENUM_NAMES(E, ...)                                        \
  inline ::engine::EnumNames EnumNamesOf(E) {                              \
    using enum E;                                                          \
    static const ::engine::EnumNameTable table(#__VA_ARGS__, {__VA_ARGS__}); \
    return table.names();                                                  \
  }

