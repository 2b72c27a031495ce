// Manual singleton: the first component of its type to be created becomes the instance;
// later ones neither replace it nor get destroyed. `I()` does no search. The instance
// belongs to the running engine's session.
//
// A derived Awake/OnDestroy must call ManualSingletonMono<T>::Awake()/OnDestroy() first.
#pragma once
#include "foundation/GameSession.h"
#include "platform/core/Component.h"

namespace AFramework {

template <class T>
class ManualSingletonMono : public engine::Component {
 public:
  /// The instance, or null when none is alive.
  static T* I() { return Slot().get(); }
  static T* instance() { return Slot().get(); }
  static bool IsInstanceValid() { return Slot().get() != nullptr; }

  void Awake() override {
    if (!Slot().get()) Slot().Reset(static_cast<T*>(this));
  }
  void OnDestroy() override {
    if (Slot().get() == static_cast<T*>(this)) Slot().Reset(nullptr);
  }
  ~ManualSingletonMono() override {
    GameSession* s = GameSession::Existing();
    InstanceSlot* slot = s ? s->FindPart<InstanceSlot>() : nullptr;
    if (slot && static_cast<engine::Component*>(slot->ref.raw()) == this) slot->ref.Reset(nullptr);
  }

 private:
  // The instance lives in the engine's session, one per engine.
  struct InstanceSlot {
    engine::Ref<T> ref;
  };
  static engine::Ref<T>& Slot() { return GameSession::Current().Part<InstanceSlot>().ref; }
};

}  // namespace AFramework
