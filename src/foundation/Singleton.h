// Plain singleton: one object of T made the first time the type is used, one per engine
// (it lives in the engine's session and goes with it).
#pragma once
#include "foundation/GameSession.h"

namespace AFramework {

template <class T>
class Singleton {
 public:
  static T& I() {
    return GameSession::Current().Part<T>([] { return new T(); });
  }
  static T& instance() { return I(); }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
};

}  // namespace AFramework
