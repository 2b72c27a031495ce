/*
 * Builds pools of reusable objects from templates and lends them out. No separate record of loans
 * exists: an object is free when its own active flag is off, so deactivating it is what returns
 * it. GetObject takes a free entry or has MakeCopy add one, and DisableObject ends a loan at once
 * or through a timed sequence. DestroyObjectOverTime ends the loan of its own object this way,
 * while the other two lifetime components destroy their objects outright.
 */
#include "foundation/PoolingManager.h"

#include "platform/core/Engine.h"
#include <nlohmann/json.hpp>

#include "platform/data/ObjectJson.h"
#include "platform/data/Prefabs.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/ParticleSystem.h"
#include "platform/data/ComponentRegistry.h"

using engine::Object;
using engine::Ref;
using engine::Transform;

// A new kind needs its own case here, or its pool, its copies and the log messages carry a bare
// number.
std::string PoolKindName(PoolKind kind) {
  switch (kind) {
    case PoolKind::None: return "None";
    case PoolKind::EffPickCoin: return "EffPickCoin";
    case PoolKind::EffCoinFly: return "EffCoinFly";
    case PoolKind::SpikeFall: return "SpikeFall";
    case PoolKind::IceDestroyFx: return "IceDestroyFx";
    case PoolKind::BulletJungle: return "BulletJungle";
    case PoolKind::BulletFactory: return "BulletFactory";
    case PoolKind::BulletFire: return "BulletFire";
    case PoolKind::BulletIce: return "BulletIce";
    case PoolKind::FxDestroyBulletJungle: return "FxDestroyBulletJungle";
    case PoolKind::FxDestroyBulletFactory: return "FxDestroyBulletFactory";
    case PoolKind::FxDestroyBulletLava: return "FxDestroyBulletLava";
    case PoolKind::FxDestroyBulletIce: return "FxDestroyBulletIce";
  }
  return std::to_string(static_cast<int>(kind));
}

Object* CloneObject(Object* source, engine::Scene& scene, Transform* parent) {
  if (!source) return nullptr;
  nlohmann::json dump = engine::ObjectToJson(source);
  // The copy of an inactive template would be inactive too, but GetObject hands out a new copy
  // without activating it.
  dump["active"] = true;
  nlohmann::json doc = {{"objects", nlohmann::json::array({dump})}};
  // The count before loading is the index of the first object the load adds. With 120 objects in
  // the scene the copy's root is objects()[120]; a count that has not grown is treated as a
  // failure.
  size_t before = scene.objects().size();
  std::vector<std::string> errors;
  if (!engine::LoadSceneText(scene, "copy of " + source->Path(), doc.dump(), errors) ||
      scene.objects().size() <= before) {
    for (auto& e : errors) engine::Log::Error(e);
    return nullptr;
  }
  Object* root = scene.objects()[before].get();
  if (parent) root->transform().SetParent(parent, false);
  return root;
}

void PoolingManager::Visit(engine::FieldVisitor& v) { v.Records("poolTemplates", poolTemplates); }

void PoolingManager::Start() { StartSpawnObject(); }

// The result points into listParrentPool. CreatePool may move the elements of that list, so a
// pointer obtained earlier must not be used after it.
ParrentPoolInfo* PoolingManager::FindPool(PoolKind name) {
  for (auto& p : listParrentPool)
    if (p.name == name) return &p;
  return nullptr;
}

const PoolingInfo* PoolingManager::FindTemplate(PoolKind name) const {
  for (auto& t : poolTemplates)
    if (t.name == name) return &t;
  return nullptr;
}

ParrentPoolInfo& PoolingManager::CreatePool(PoolKind name) {
  ParrentPoolInfo p;
  p.name = name;
  p.namePool = PoolKindName(name) + " Pool";
  Object* container = object()->scene()->CreateObject(p.namePool, &transform());
  container->transform().SetLocalPosition(engine::Vec3{0, 0, 0});
  p.parrentSpawnObj.Reset(container);
  listParrentPool.push_back(std::move(p));
  return listParrentPool.back();
}

Object* PoolingManager::MakeCopy(ParrentPoolInfo& pool, Transform* parent) {
  const PoolingInfo* info = FindTemplate(pool.name);
  // The caller's parent comes first, then the pool's container, and the manager itself if the
  // container has been destroyed.
  Transform* under = parent ? parent : (pool.parrentSpawnObj ? &pool.parrentSpawnObj->transform() : &transform());
  Object* copy = nullptr;
  // The template name alone decides: if the prefab cannot be instantiated, the scene object is not
  // tried in its place.
  if (info && !info->templateName.empty()) {
    copy = engine::Prefabs::Instantiate(engine(), info->templateName, *under->object()->scene(), under,
                                        under->position().xy());
  } else if (info && info->templateObject) {
    copy = CloneObject(info->templateObject.get(), *under->object()->scene(), under);
  }
  if (!copy) {
    engine::Log::Error("PoolingManager " + object()->name() + ": the template of " + PoolKindName(pool.name) +
                       " is missing");
    return nullptr;
  }
  copy->SetName(PoolKindName(pool.name));
  // A new copy starts at its parent's origin. A reused object gets no such reset in GetObject, so
  // callers that need a certain place should use the overload with a position.
  copy->transform().SetLocalPosition(engine::Vec3{0, 0, 0});
  pool.pooledObjects.emplace_back(copy);
  return copy;
}

void PoolingManager::StartSpawnObject() {
  // A second call would otherwise add all the advance copies again.
  if (spawned_) return;
  spawned_ = true;
  for (size_t i = 0; i < poolTemplates.size(); ++i) {
    PoolKind kind = poolTemplates[i].name;
    if (kind == PoolKind::None) continue;
    ParrentPoolInfo* pool = FindPool(kind);
    // A kind listed twice shares one pool and the counts add up: 3 and 2 give 5 copies, all made
    // from the first entry, because FindTemplate returns the first match.
    if (!pool) pool = &CreatePool(kind);
    if (!poolTemplates[i].HasTemplate()) {
      engine::Log::Error("PoolingManager " + object()->name() + ": the template of " + PoolKindName(kind) +
                         " is missing");
      continue;
    }
    int count = poolTemplates[i].countStartSpawn;
    for (int n = 0; n < count; ++n) {
      Object* o = MakeCopy(*pool, nullptr);
      // MakeCopy has already logged the failure; going on would repeat the message for each
      // remaining copy.
      if (!o) break;
      // Switching the copy off is what marks it as free for GetObject.
      o->SetActive(false);
    }
  }
}

Object* PoolingManager::GetObject(PoolKind name, Transform* parent) {
  ParrentPoolInfo* pool = FindPool(name);
  if (!pool) pool = &CreatePool(name);
  // An object destroyed by someone else (with a parent it was lent to, by a plain timer)
  // leaves a dead entry; drop those so a pool that keeps losing objects does not grow.
  std::erase_if(pool->pooledObjects, [](const Ref<Object>& r) { return !r; });
  for (auto& r : pool->pooledObjects) {
    Object* o = r.get();
    // The object's own flag is tested, not that of its parents, so a lent object under an inactive
    // parent is not handed out twice.
    if (!o || o->destroying() || o->activeSelf()) continue;
    // Without a parent argument a reused object stays under the parent it was last lent to.
    if (parent) o->transform().SetParent(parent, true);
    o->SetActive(true);
    return o;
  }
  return MakeCopy(*pool, parent);
}

Object* PoolingManager::GetObject(PoolKind name, engine::Vec3 position, Transform* parent) {
  Object* o = GetObject(name, parent);
  // Set last, so that it overrides the local zero given by MakeCopy.
  if (o) o->transform().SetPosition(position);
  return o;
}

void PoolingManager::DisableObject(Object* obj, float time) {
  if (!obj) return;
  if (time <= 0) {
    obj->SetActive(false);
    return;
  }
  // Drops the handles of finished timers, so the list does not grow with each timed call.
  std::erase_if(timers_, [this](engine::SequenceHandle h) { return !engine().sequences().IsRunning(h); });
  timers_.push_back(StartSequence(TimeDisableObject(Ref<Object>(obj), time)));
}

engine::Sequence PoolingManager::TimeDisableObject(Ref<Object> obj, float time) {
  co_await engine::Wait(time);
  // The object may have been destroyed during the wait, so the reference is checked again.
  if (Object* o = obj.get()) o->SetActive(false);
}

void PoolingManager::DisableAllObject() {
  // The timers go first: one left running could later switch off an object that has been lent
  // again in the meantime.
  for (auto h : timers_) StopSequence(h);
  timers_.clear();
  for (auto& p : listParrentPool)
    for (auto& r : p.pooledObjects)
      if (Object* o = r.get()) o->SetActive(false);
}

// ---------------------------------------------------------------- lifetime components

void DestroyObjectOverTime::Visit(engine::FieldVisitor& v) { v.Field("lifetime", lifetime); }

void DestroyObjectOverTime::OnEnable() {
  left_ = lifetime;
  counting_ = true;
}

void DestroyObjectOverTime::Update() {
  if (!counting_) return;
  left_ -= engine().time().deltaTime;
  // Time runs out only below zero. With a lifetime of 1 and frames of 0.25 s, the fourth update
  // leaves exactly 0 and the fifth ends the object's loan.
  if (left_ >= 0) return;
  counting_ = false;
  // The singleton is used if it exists, otherwise a search is made for a manager. With neither,
  // the object is simply deactivated, which is also all that DisableObject does for a time of 0.
  PoolingManager* pool = PoolingManager::Exists() ? PoolingManager::Instance() : engine().FindObjectOfType<PoolingManager>();
  if (pool) pool->DisableObject(object(), 0);
  else object()->SetActive(false);
}

void DestroyAfterTime::Visit(engine::FieldVisitor& v) { v.Field("lifetime", lifetime); }
void DestroyAfterTime::Awake() { Object::Destroy(object(), lifetime); }

void DestroyFinishedParticles::Update() {
  auto* ps = GetComponent<engine::ParticleSystem>();
  // Without a particle system this test never succeeds, and only OnBecameInvisible destroys the
  // object.
  if (ps && !ps->IsPlaying()) Object::Destroy(object());
}

void DestroyFinishedParticles::OnBecameInvisible() { Object::Destroy(object()); }

TWINROLL_COMPONENT(PoolingManager);
TWINROLL_COMPONENT(DestroyObjectOverTime);
TWINROLL_COMPONENT_AS(DestroyAfterTime, "Destroy");
TWINROLL_COMPONENT(DestroyFinishedParticles);
