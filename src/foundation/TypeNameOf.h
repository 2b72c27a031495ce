// The plain (unqualified) C++ name of a type, for log lines and object names.
#pragma once
#include <string>
#include <typeinfo>

namespace AFramework {

/// "LevelManager" for `LevelManager`, "GameData" for `::GameData`, "Foo" for `a::b::Foo<int>`' base name.
std::string PlainTypeName(const std::type_info& t);

template <class T>
const std::string& TypeNameOf() {
  static const std::string name = PlainTypeName(typeid(T));
  return name;
}

}  // namespace AFramework
