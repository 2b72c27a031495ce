/*
 * Turns a type_info into a bare class name by demangling it and trimming its qualifiers.
 */
#include "foundation/TypeNameOf.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace AFramework {

std::string PlainTypeName(const std::type_info& t) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string full = (status == 0 && d) ? std::string(d.get()) : std::string(t.name());
  // Drop template arguments, then namespaces.
  if (size_t lt = full.find('<'); lt != std::string::npos) full.erase(lt);
  // Template arguments must be gone first: `a::Foo<b::Bar>` is `a::Foo` here, so the last "::" is
  // the one before Foo.
  if (size_t sep = full.rfind("::"); sep != std::string::npos) full.erase(0, sep + 2);
  return full;
}

}  // namespace AFramework
