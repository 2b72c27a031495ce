// Plain singleton: one object of T made the first time the type is used.
#pragma once

namespace AFramework {

template <class T>
class Singleton {
 public:
  static T& I() {
    static T instance;
    return instance;
  }
  static T& instance() { return I(); }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
};

}  // namespace AFramework
