// Who is inside a trigger, kept from its enter and exit notices. A zone that acts on
// every physics step while a character is inside uses it instead of the stay notices,
// which stop once a resting body falls asleep.
#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"

namespace mechanics {

class Inside {
 public:
  /// Counts one more overlap of `c` (a collider may enter through several of our colliders).
  void Enter(engine::Collider2D* c) {
    for (auto& e : entries_)
      if (e.collider.get() == c) { ++e.count; return; }
    entries_.push_back({engine::Ref<engine::Collider2D>(c), 1});
  }
  void Exit(engine::Collider2D* c) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->collider.get() == c && --it->count <= 0) { entries_.erase(it); return; }
  }
  /// The colliders inside now (gone, disabled or inactive ones dropped).
  std::vector<engine::Collider2D*> Colliders() {
    std::erase_if(entries_, [](const Entry& e) {
      engine::Collider2D* c = e.collider.get();
      return !c || !c->isActiveAndEnabled();
    });
    std::vector<engine::Collider2D*> out;
    for (auto& e : entries_) out.push_back(e.collider.get());
    return out;
  }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    engine::Ref<engine::Collider2D> collider;
    int count = 0;
  };
  std::vector<Entry> entries_;
};

}  // namespace mechanics
