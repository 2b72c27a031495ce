/*
 * Keeps one object per game session alive across scene loads. The reference is stored in the
 * current GameSession, and Awake either claims that place for its own object or destroys the
 * object as a copy.
 */
#include "foundation/PersistAcrossScenes.h"

#include "foundation/GameSession.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"

namespace AFramework {
namespace {
// The kept object of the engine's session.
struct KeptObject {
  engine::Ref<engine::Object> ref;
};
engine::Ref<engine::Object>& KeptRef() { return GameSession::Current().Part<KeptObject>().ref; }
}  // namespace

engine::Object* PersistAcrossScenes::Kept() { return KeptRef().get(); }

void PersistAcrossScenes::Awake() {
  engine::Object* first = KeptRef().get();
  // A kept object that is already being destroyed no longer counts, so a new one can take its
  // place. The comparison with object() stops a second marker on the kept object from destroying
  // it.
  if (first && first != object() && !first->destroying()) {
    engine::Log::Debug("PersistAcrossScenes: " + object()->name() + " is a copy of the kept object; destroying it");
    engine::Object::Destroy(object());
    return;
  }
  KeptRef().Reset(object());
  engine::DontDestroyOnLoad(object());
}

}  // namespace AFramework

TWINROLL_COMPONENT(AFramework::PersistAcrossScenes);
