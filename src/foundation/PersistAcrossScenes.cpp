#include "foundation/PersistAcrossScenes.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"

namespace AFramework {

void PersistAcrossScenes::Awake() {
  engine::Object* first = kept_.get();
  if (first && first != object() && !first->destroying()) {
    engine::Log::Debug("PersistAcrossScenes: " + object()->name() + " is a copy of the kept object; destroying it");
    engine::Object::Destroy(object());
    return;
  }
  kept_.Reset(object());
  engine::DontDestroyOnLoad(object());
}

}  // namespace AFramework

TWINROLL_COMPONENT(AFramework::PersistAcrossScenes);
