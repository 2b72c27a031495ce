/*
 * Carries out sound, haptic, pool and iris requests. DisablePooled aside, a request that goes
 * ahead is journalled before it is passed on, and the first receiver found handles it alone.
 * Without a hook, sounds and haptics go to the gameplay functions, which keep a journal of their
 * own, while pool and iris requests look for a live manager. The journal and the hooks are static,
 * so engines in one process share them.
 */
#include "gameplay/CollectServices.h"

#include "foundation/GameData.h"
#include "gameplay/GameplayServices.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

// The object pool and the iris are called when their headers exist.
#if __has_include("foundation/PoolingManager.h")
#include "foundation/PoolingManager.h"
#define TR_COLLECT_HAS_POOL 1
#endif
#if __has_include("foundation/MyTransitionMask.h")
#include "foundation/MyTransitionMask.h"
#define TR_COLLECT_HAS_IRIS 1
#endif

namespace collect {
namespace {
// The live instance of a scene singleton, without making one.
template <class T>
T* FindLive() {
  if (T::Exists()) return T::Instance();
  return engine::Engine::HasCurrent() ? engine::Engine::Current().FindObjectOfType<T>() : nullptr;
}
}  // namespace

void Shot(const std::string& name) {
  CollectJournal::sounds.push_back(name);
  if (CollectHooks::Shot)
    CollectHooks::Shot(name);
  else
    gameplay::PlaySound(name);
}

void Vibrate(HapticType type) {
  // A muted request leaves no journal entry; with no GameData, vibration counts as on.
  if (GameData* gd = GameData::I(); gd && !gd->Vibrate()) return;
  int t = static_cast<int>(type);
  CollectJournal::haptics.push_back(t);
  if (CollectHooks::Vibrate)
    CollectHooks::Vibrate(t);
  else
    gameplay::Vibrate(t);
}

const char* PoolKindName(PoolKind kind) {
  // Indexed by the enumerator's value, so the order must match PoolKind, and a new kind needs a
  // name here and a higher bound below.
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
  if (CollectHooks::GetObject) return CollectHooks::GetObject(static_cast<int>(kind), position);
#ifdef TR_COLLECT_HAS_POOL
  // The two PoolKind enums are matched by number alone, so they must stay in step.
  if (auto* pool = FindLive<PoolingManager>()) return pool->GetObject(static_cast<::PoolKind>(kind), position);
#endif
  return nullptr;
}

void DisablePooled(engine::Object* obj, float delay) {
  if (!obj) return;
  if (CollectHooks::DisableObject) {
    CollectHooks::DisableObject(obj, delay);
    return;
  }
#ifdef TR_COLLECT_HAS_POOL
  if (auto* pool = FindLive<PoolingManager>()) {
    pool->DisableObject(obj, delay);
    return;
  }
#endif
  if (delay <= 0 || !engine::Engine::HasCurrent()) {
    obj->SetActive(false);
    return;
  }
  // The delayed call holds a Ref and checks it when the time is up, as the object may be gone by
  // then.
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
#ifdef TR_COLLECT_HAS_IRIS
  if (auto* mask = FindLive<MyTransitionMask>()) {
    mask->ZoomInInGame(x, y, std::move(action));
    return;
  }
#endif
  // With no engine there is nothing to time the delay, so the action runs at once instead of being
  // lost.
  if (!engine::Engine::HasCurrent()) {
    if (action) action();
    return;
  }
  engine::DelayedCall(kFallbackIrisSeconds, [action] {
    if (action) action();
  });
}

}  // namespace collect
