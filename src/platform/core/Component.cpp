/*
 * Passes a component's enable switch and timed sequences on to its engine, and clears its life
 * token on destruction.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace engine {

Component::~Component() { *alive_ = false; }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Before Awake or on an inactive object only the flag changes; the engine reads it when it wakes
  // or activates the component.
  if (object_ && awake_ && object_->activeInHierarchy()) engine().NotifyEnabledChanged(this, e);
}

SequenceHandle Component::StartSequence(Sequence seq) {
  if (!object_ || !object_->activeInHierarchy() || removed_) {
    Log::Warning("sequence not started: " + (object_ ? object_->name() : std::string("?")) + " is inactive");
    return {};
  }
  return engine().sequences().Start(this, std::move(seq));
}

void Component::StopSequence(SequenceHandle h) {
  if (object_) engine().sequences().Stop(h);
}

void Component::StopAllSequences() {
  if (object_) engine().sequences().StopOwnedBy(this);
}

}  // namespace engine
