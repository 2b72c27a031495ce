// The object pool: one pool per kind of short-lived object (effects, bullets, falling
// spikes). Objects are deactivated and handed out again instead of being destroyed; pools
// grow on demand and never shrink.
//
// A kind's template is a prefab (`templateName`, instantiated with Prefabs::Instantiate)
// or an object of the scene (`template`). The prefab wins when both are given. A scene
// object is copied through its scene-file dump (ObjectToJson, loaded back into the same
// scene), so the copy gets every component and field of the original; references that
// point inside the original keep pointing at the original.
#pragma once
#include <string>
#include <vector>

#include "foundation/PoolKind.h"
#include "foundation/SceneSingleton.h"
#include "platform/core/FieldVisitor.h"

/// One kind's template, set in the scene.
struct PoolingInfo {
  PoolKind name = PoolKind::None;
  /// Prefab name (assets/prefabs/<templateName>.json).
  std::string templateName;
  /// A template object of the scene.
  engine::Ref<engine::Object> templateObject;
  /// Copies made at set-up.
  int countStartSpawn = 0;
  void Visit(engine::FieldVisitor& v) {
    v.Enum("name", name);
    v.Field("templateName", templateName);
    v.Field("template", templateObject);
    v.Field("countStartSpawn", countStartSpawn);
  }
  bool HasTemplate() const { return !templateName.empty() || templateObject.get() != nullptr; }
};

/// One pool.
struct ParrentPoolInfo {
  PoolKind name = PoolKind::None;
  /// The kind's name followed by " Pool".
  std::string namePool;
  /// The pool's container, a child of the pool manager at local zero.
  engine::Ref<engine::Object> parrentSpawnObj;
  /// Active and inactive objects of the pool.
  std::vector<engine::Ref<engine::Object>> pooledObjects;
};

class PoolingManager : public AFramework::SceneSingleton<PoolingManager> {
 public:
  TR_COMPONENT(PoolingManager)

  std::vector<PoolingInfo> poolTemplates;
  std::vector<ParrentPoolInfo> listParrentPool;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  /// Creates the pools and their advance copies (the first frame).
  void StartSpawnObject();
  /// An active object of that kind (null when the kind has no usable template).
  engine::Object* GetObject(PoolKind name, engine::Transform* parent = nullptr);
  engine::Object* GetObject(PoolKind name, engine::Vec3 position, engine::Transform* parent = nullptr);
  /// Deactivates `obj` after `time` seconds (at once for 0 or less).
  void DisableObject(engine::Object* obj, float time);
  /// Stops every pending deactivation and deactivates every pooled object.
  void DisableAllObject();

  ParrentPoolInfo* FindPool(PoolKind name);
  const PoolingInfo* FindTemplate(PoolKind name) const;

 private:
  engine::Sequence TimeDisableObject(engine::Ref<engine::Object> obj, float time);
  ParrentPoolInfo& CreatePool(PoolKind name);
  engine::Object* MakeCopy(ParrentPoolInfo& pool, engine::Transform* parent);
  std::vector<engine::SequenceHandle> timers_;
  bool spawned_ = false;
};

/// Copies a scene object (with its children) into `scene` under `parent`. Null when the
/// dump cannot be loaded back (logged).
engine::Object* CloneObject(engine::Object* source, engine::Scene& scene, engine::Transform* parent);

/// Returns its object to the pool `lifetime` seconds after each enable.
class DestroyObjectOverTime : public engine::Component {
 public:
  TR_COMPONENT(DestroyObjectOverTime)
  float lifetime = 1.f;
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;

 private:
  float left_ = 0;
  bool counting_ = false;
};

/// Destroys its object `lifetime` seconds after creation. Registered and saved under the
/// type name "Destroy"; the class has a longer name so it cannot be mistaken for
/// Object::Destroy in code.
class DestroyAfterTime : public engine::Component {
 public:
  const char* TypeName() const override { return "Destroy"; }
  float lifetime = 2.f;
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
};

/// Destroys its object once its particle system has stopped playing or when it leaves the screen.
class DestroyFinishedParticles : public engine::Component {
 public:
  TR_COMPONENT(DestroyFinishedParticles)
  void Update() override;
  void OnBecameInvisible() override;
};
