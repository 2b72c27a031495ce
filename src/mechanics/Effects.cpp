/*
 * Creates effects from prefabs in the active scene, or takes ready objects from the pool, and
 * gives them a pose. Both ways can return null, which callers must expect.
 */
#include "mechanics/Effects.h"

#include "gameplay/GameplayServices.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/data/Prefabs.h"

using namespace engine;

namespace mechanics {

Object* SpawnEffect(const std::string& prefab, Vec3 position, float rotation) {
  // Checked first because Engine::Current is needed below, and there may be no running engine.
  if (prefab.empty() || !Engine::HasCurrent()) return nullptr;
  Engine& e = Engine::Current();
  Scene* scene = e.scenes().activeScene();
  if (!scene) return nullptr;
  Object* o = Prefabs::Instantiate(e, prefab, *scene, nullptr, position.xy());
  if (o) o->transform().SetRotation(rotation);
  return o;
}

Object* SpawnEffect(const std::string& prefab, Vec3 position, float rotation, float lifetime) {
  Object* o = SpawnEffect(prefab, position, rotation);
  if (o) Object::Destroy(o, lifetime);
  return o;
}

Object* TakePooled(PoolKind kind, Vec3 position, float rotation) {
  Object* o = gameplay::GetPooled(kind, position);
  if (!o) return nullptr;
  o->transform().SetRotation(rotation);
  // A reused body may still hold the speed of its last use, so its pose and both velocities are
  // reset along with the transform.
  if (auto* rb = o->GetComponent<Rigidbody2D>()) {
    rb->SetPosition(position.xy());
    rb->SetRotation(rotation);
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  return o;
}

}  // namespace mechanics
