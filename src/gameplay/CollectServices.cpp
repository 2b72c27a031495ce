#include "gameplay/CollectServices.h"

#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace collect {

void Shot(const std::string& name) {
  CollectJournal::sounds.push_back(name);
  if (CollectHooks::Shot)
    CollectHooks::Shot(name);
  else
    gameplay::PlaySound(name);
}

void Vibrate(HapticType type) {
  if (GameData* gd = GameData::I(); gd && !gd->Vibrate()) return;
  int t = static_cast<int>(type);
  CollectJournal::haptics.push_back(t);
  if (CollectHooks::Vibrate)
    CollectHooks::Vibrate(t);
  else
    gameplay::Vibrate(t);
}

const char* PoolKindName(PoolKind kind) {
  static const char* const kNames[] = {"None", "EffPickCoin", "EffCoinFly", "SpikeFall", "IceDestroyFx",
                                       "BulletJungle", "BulletFactory", "BulletFire", "BulletIce",
                                       "FxDestroyBulletJungle", "FxDestroyBulletFactory", "FxDestroyBulletLava",
                                       "FxDestroyBulletIce"};
  int i = static_cast<int>(kind);
  return (i >= 0 && i <= 12) ? kNames[i] : "None";
}

engine::Object* GetPooled(PoolKind kind, engine::Vec3 position) {
  CollectJournal::pooled.push_back(std::string(PoolKindName(kind)) + "@" + std::to_string(position.x) + "," +
                                   std::to_string(position.y));
  if (!CollectHooks::GetObject) return nullptr;
  return CollectHooks::GetObject(static_cast<int>(kind), position);
}

void DisablePooled(engine::Object* obj, float delay) {
  if (!obj) return;
  if (CollectHooks::DisableObject) {
    CollectHooks::DisableObject(obj, delay);
    return;
  }
  if (delay <= 0 || !engine::Engine::HasCurrent()) {
    obj->SetActive(false);
    return;
  }
  engine::Ref<engine::Object> ref(obj);
  engine::DelayedCall(delay, [ref] {
    if (engine::Object* o = ref.get()) o->SetActive(false);
  }).SetTarget(obj);
}

void ZoomInInGame(float x, float y, std::function<void()> action) {
  CollectJournal::irises.push_back({x, y});
  if (CollectHooks::ZoomInInGame) {
    CollectHooks::ZoomInInGame(x, y, std::move(action));
    return;
  }
  if (!engine::Engine::HasCurrent()) {
    if (action) action();
    return;
  }
  engine::DelayedCall(kFallbackIrisSeconds, [action] {
    if (action) action();
  });
}

}  // namespace collect
