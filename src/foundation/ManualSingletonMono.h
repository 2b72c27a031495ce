// Manual singleton: the first component of its type to be created becomes the instance;
// later ones neither replace it nor get destroyed. `I()` does no search.
//
// A derived Awake/OnDestroy must call ManualSingletonMono<T>::Awake()/OnDestroy() first.
#pragma once
#include "platform/core/Component.h"

namespace AFramework {

template <class T>
class ManualSingletonMono : public engine::Component {
 public:
  /// The instance, or null when none is alive.
  static T* I() { return instance_.get(); }
  static T* instance() { return instance_.get(); }
  static bool IsInstanceValid() { return instance_.get() != nullptr; }

  void Awake() override {
    if (!instance_.get()) instance_.Reset(static_cast<T*>(this));
  }
  void OnDestroy() override {
    if (instance_.get() == static_cast<T*>(this)) instance_.Reset(nullptr);
  }
  ~ManualSingletonMono() override {
    if (static_cast<engine::Component*>(instance_.raw()) == this) instance_.Reset(nullptr);
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace AFramework
