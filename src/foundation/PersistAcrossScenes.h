// Persistence marker: the first object carrying it is kept across scene loads; every later
// copy destroys its whole object on creation. The persistent managers live on it.
#pragma once
#include "platform/core/Component.h"

namespace AFramework {

class PersistAcrossScenes : public engine::Component {
 public:
  TR_COMPONENT(PersistAcrossScenes)
  void Awake() override;

  /// The object kept across loads (null before the first marker or after it was destroyed).
  static engine::Object* Kept();
};

}  // namespace AFramework

using AFramework::PersistAcrossScenes;
