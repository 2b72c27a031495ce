// One list of data fields per component, used for loading scene files, validating them
// and dumping objects. A component overrides Visit:
//
//   void Visit(FieldVisitor& v) override {
//     v.Field("speed", speed);
//     v.Field("target", target);        // Ref<Object> or Ref<SomeComponent>: "@name" in files
//     v.Enum("kind", kind);             // by name in files ("Dynamic"); integers are accepted too
//   }
//
// An enumeration used as a field declares its names with TWINROLL_ENUM_NAMES
// (platform/core/EnumNames.h).
#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(const char* name, bool& v) = 0;
  virtual void Field(const char* name, int& v) = 0;
  virtual void Field(const char* name, float& v) = 0;
  virtual void Field(const char* name, double& v) = 0;
  virtual void Field(const char* name, std::string& v) = 0;
  virtual void Field(const char* name, Vec2& v) = 0;
  virtual void Field(const char* name, Vec3& v) = 0;
  virtual void Field(const char* name, Color& v) = 0;
  virtual void Field(const char* name, std::vector<int>& v) = 0;
  virtual void Field(const char* name, std::vector<float>& v) = 0;
  virtual void Field(const char* name, std::vector<std::string>& v) = 0;
  virtual void Field(const char* name, std::vector<Vec2>& v) = 0;
  virtual void Field(const char* name, std::vector<Vec3>& v) = 0;

  /// A reference to another object. `assign` receives the resolved object (null for
  /// "null") and returns false when that object lacks the component asked for;
  /// `current` gives the present target for dumps. `typeName` is for messages.
  virtual void Reference(const char* name, const char* typeName, std::function<bool(Object*)> assign,
                         std::function<Object*()> current) = 0;
  /// A list of references.
  virtual void ReferenceList(const char* name, const char* typeName, std::function<void(size_t)> resize,
                             std::function<bool(size_t, Object*)> assign, std::function<size_t()> size,
                             std::function<Object*(size_t)> current) = 0;
  /// A nested record or a list of them: `visitItem(i, visitor)` visits item i's fields.
  virtual void RecordList(const char* name, std::function<void(size_t)> resize, std::function<size_t()> size,
                          std::function<void(size_t, FieldVisitor&)> visitItem) = 0;

  void Field(const char* name, Ref<Object>& r) {
    Reference(name, "Object", [&r](Object* o) { r.Reset(o); return true; }, [&r] { return r.get(); });
  }
  template <class T, class = std::enable_if_t<!std::is_same_v<T, Object>>>
  void Field(const char* name, Ref<T>& r) {
    Reference(
        name, "Component",
        [&r](Object* o) {
          if (!o) { r.Reset(nullptr); return true; }
          T* c = o->GetComponent<T>();
          r.Reset(c);
          return c != nullptr;
        },
        [&r]() -> Object* { return r.get() ? r.get()->object() : nullptr; });
  }
  template <class T>
  void Field(const char* name, std::vector<Ref<T>>& v) {
    ReferenceList(
        name, "Object", [&v](size_t n) { v.resize(n); },
        [&v](size_t i, Object* o) {
          if constexpr (std::is_same_v<T, Object>) {
            v[i].Reset(o);
            return true;
          } else {
            T* c = o ? o->GetComponent<T>() : nullptr;
            v[i].Reset(c);
            return o == nullptr || c != nullptr;
          }
        },
        [&v] { return v.size(); },
        [&v](size_t i) -> Object* {
          if constexpr (std::is_same_v<T, Object>) return v[i].get();
          else return v[i].get() ? v[i].get()->object() : nullptr;
        });
  }
  /// A list of plain records with their own Visit(FieldVisitor&).
  template <class R>
  void Records(const char* name, std::vector<R>& v) {
    RecordList(name, [&v](size_t n) { v.resize(n); }, [&v] { return v.size(); },
               [&v](size_t i, FieldVisitor& fv) { v[i].Visit(fv); });
  }
  /// An enumeration stored as its integer value `v`, written in files by one of `names`.
  /// The default treats it as a plain integer (for visitors that only copy values).
  virtual void EnumField(const char* name, int& v, EnumNames names) { Field(name, v); }

  template <class E>
  void Enum(const char* name, E& e, EnumNames names) {
    static_assert(std::is_enum_v<E>);
    int i = static_cast<int>(e);
    EnumField(name, i, names);
    e = static_cast<E>(i);
  }
  /// An enumeration with names declared by TWINROLL_ENUM_NAMES.
  template <class E>
  void Enum(const char* name, E& e) {
    static_assert(requires { EnumNamesOf(e); }, "declare the enumeration's names with TWINROLL_ENUM_NAMES");
    Enum(name, e, EnumNamesOf(e));
  }
};

}  // namespace engine
