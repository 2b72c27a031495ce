// The object pool and the lifetime components.
#include <gmock/gmock.h>

#include "Env.h"
#include "foundation/PoolingManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/data/ComponentRegistry.h"

namespace {

// A template's own data, to see that copies carry it.
class Marker : public engine::Component {
 public:
  TR_COMPONENT(Marker)
  int value = 0;
  // Listing value here gives the engine a named handle on it. The copy test sets 7 on the template
  // and expects 7 on the copy, so a new field that copies must carry belongs in this method too.
  void Visit(engine::FieldVisitor& v) override { v.Field("value", value); }
};

// Fixture with one inactive template object and one manager that has no pools of its own yet. A
// test calls Templates() first, and only then takes or returns objects.
class PoolTest : public f2::Test {
 protected:
  void SetUp() override {
    f2::Test::SetUp();
    // Registered before the first Marker is added, so the type is known by name when the template
    // is built and later copied.
    engine::ComponentRegistry::Register<Marker>("Marker");
    spike = Make("SpikeTemplate");
    spike->AddComponent<Marker>()->value = 7;
    Make("Tip", &spike->transform());
    // The template is switched off only after its marker and its child are attached. It stays in
    // the scene as a source for copies and is not itself handed out.
    spike->SetActive(false);
    pool = Make("Pool")->AddComponent<PoolingManager>();
  }
  // Hands the list to the manager and runs one frame, in which the pools are built. Without that
  // frame the tests would look at an empty listParrentPool.
  void Templates(std::vector<PoolingInfo> t) {
    pool->poolTemplates = std::move(t);
    engine().Frame(1.f / 60.f);
  }
  // Makes an entry whose template is the scene object instead of a templateName. A count of 0
  // gives a pool that starts empty and makes its first copy on the first take.
  PoolingInfo Scene(PoolKind k, int count) {
    PoolingInfo i;
    i.name = k;
    i.templateObject.Reset(spike);
    i.countStartSpawn = count;
    return i;
  }
  engine::Object* spike = nullptr;
  PoolingManager* pool = nullptr;
};

// Three entries go in and two pools come out: one from a template name, one from a scene object.
// The None entry is dropped although it has a template and a count of 3.
TEST_F(PoolTest, SetUpMakesContainersAndInactiveCopies) {
  PoolingInfo prefab;
  prefab.name = PoolKind::EffPickCoin;
  prefab.templateName = "EffPickCoin";
  prefab.countStartSpawn = 2;
  PoolingInfo none;
  none.name = PoolKind::None;
  none.templateObject.Reset(spike);
  none.countStartSpawn = 3;
  Templates({prefab, Scene(PoolKind::SpikeFall, 3), none});
  ASSERT_EQ(pool->listParrentPool.size(), 2u) << "no pool for None";
  for (auto& p : pool->listParrentPool) {
    ASSERT_TRUE(p.parrentSpawnObj);
    EXPECT_EQ(p.parrentSpawnObj->transform().parent(), &pool->transform());
    EXPECT_EQ(p.parrentSpawnObj->transform().localPosition().x, 0.f);
    for (auto& o : p.pooledObjects) {
      EXPECT_FALSE(o->activeSelf());
      EXPECT_EQ(o->name(), PoolKindName(p.name));
      // Idle copies hang under their own pool's container, and the container under the manager, so
      // the hierarchy has two levels.
      EXPECT_EQ(o->transform().parent(), &p.parrentSpawnObj->transform());
    }
  }
  EXPECT_EQ(pool->FindPool(PoolKind::EffPickCoin)->namePool, "EffPickCoin Pool");
  EXPECT_EQ(pool->FindPool(PoolKind::EffPickCoin)->pooledObjects.size(), 2u);
  ParrentPoolInfo* spikes = pool->FindPool(PoolKind::SpikeFall);
  ASSERT_EQ(spikes->pooledObjects.size(), 3u);
  // Scene-object copies carry the template's components, fields and children.
  engine::Object* copy = spikes->pooledObjects[0].get();
  ASSERT_NE(copy->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Marker>()->value, 7);
  EXPECT_NE(copy->transform().Find("Tip"), nullptr);
  EXPECT_NE(copy, spike);
}

// Two copies are ready and three are taken without a return. The third take finds no inactive
// copy, so the pool makes one and keeps it, going from 2 to 3 entries.
TEST_F(PoolTest, TakingWhenAllAreActiveGrowsThePool) {
  Templates({Scene(PoolKind::SpikeFall, 2)});
  engine::Object* parent = Make("Holder");
  engine::Object* o1 = pool->GetObject(PoolKind::SpikeFall);
  engine::Object* o2 = pool->GetObject(PoolKind::SpikeFall, engine::Vec3{3, 4, 0}, &parent->transform());
  engine::Object* o3 = pool->GetObject(PoolKind::SpikeFall);
  for (auto* o : {o1, o2, o3}) {
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
  }
  EXPECT_NE(o1, o2);
  EXPECT_NE(o3, o1);
  EXPECT_NE(o3, o2);
  EXPECT_EQ(o2->transform().parent(), &parent->transform());
  EXPECT_EQ(o2->transform().position().x, 3.f);
  EXPECT_EQ(o3->name(), "SpikeFall");
  EXPECT_EQ(pool->FindPool(PoolKind::SpikeFall)->pooledObjects.size(), 3u) << "the new one stays in the pool";
}

// Each of the 20 rounds lends an object to a holder and destroys both. If dead entries were kept,
// the pool would end with 20.
TEST_F(PoolTest, ObjectsDestroyedElsewhereLeaveNoDeadEntries) {
  Templates({Scene(PoolKind::SpikeFall, 0)});
  engine::Object* holder = Make("Holder");
  for (int i = 0; i < 20; ++i) {
    pool->GetObject(PoolKind::SpikeFall, &holder->transform());
    engine::Object::Destroy(holder);  // the holder goes, and the lent object with it
    // The frame lets the destruction take effect before the next take.
    engine().Frame(1.f / 60.f);
    holder = Make("Holder");
  }
  // The limit is 1 and not 0 because no take follows the last round, so its entry may still be
  // listed.
  EXPECT_LE(pool->FindPool(PoolKind::SpikeFall)->pooledObjects.size(), 1u);
}

// The return is due at 1.0 s. At 0.9 s the object is still out, and at 0.9 + 0.15 = 1.05 s it is
// back.
TEST_F(PoolTest, DelayedReturnIsReusedAfterTheDelay) {
  Templates({Scene(PoolKind::SpikeFall, 1)});
  engine::Object* o = pool->GetObject(PoolKind::SpikeFall);
  pool->DisableObject(o, 1.f);
  f2::Run(engine(), 0.9);
  EXPECT_TRUE(o->activeSelf());
  // This extra object stays active to the end, which leaves o as the only free one for the last
  // take.
  EXPECT_NE(pool->GetObject(PoolKind::SpikeFall), o) << "not back yet: a new one is made";
  f2::Run(engine(), 0.15);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(pool->GetObject(PoolKind::SpikeFall), o);
}

// The return is due at 0.5 s, but everything is disabled and the same object is taken again at
// once. Running 0.7 s passes the old due time, so a surviving timer would switch the object off in
// its new use.
TEST_F(PoolTest, DisableAllStopsPendingReturns) {
  Templates({Scene(PoolKind::SpikeFall, 2)});
  engine::Object* a = pool->GetObject(PoolKind::SpikeFall);
  pool->DisableObject(a, 0.5f);
  pool->DisableAllObject();
  EXPECT_FALSE(a->activeSelf());
  engine::Object* again = pool->GetObject(PoolKind::SpikeFall);
  ASSERT_EQ(again, a);
  f2::Run(engine(), 0.7);
  EXPECT_TRUE(a->activeSelf()) << "the stopped timer must not take it back";
}

TEST_F(PoolTest, KindWithoutTemplateLogsAndMakesNoCopies) {
  PoolingInfo missing;
  missing.name = PoolKind::IceDestroyFx;
  missing.countStartSpawn = 4;
  Templates({missing});
  // One line for the pool, not one for each of the 4 copies asked for.
  EXPECT_EQ(f2::CountLog("PoolingManager Pool: the template of IceDestroyFx is missing"), 1u);
  ASSERT_NE(pool->FindPool(PoolKind::IceDestroyFx), nullptr);
  EXPECT_TRUE(pool->FindPool(PoolKind::IceDestroyFx)->pooledObjects.empty());
  EXPECT_EQ(pool->GetObject(PoolKind::IceDestroyFx), nullptr);
  // A kind nobody listed gets its pool on the first take.
  EXPECT_EQ(pool->GetObject(PoolKind::BulletIce), nullptr);
  EXPECT_NE(pool->FindPool(PoolKind::BulletIce), nullptr);
}

TEST_F(PoolTest, LifetimeComponents) {
  // Added to the template before Templates() runs, so that the copies made from it carry the
  // component and its 0.5 s.
  spike->AddComponent<DestroyObjectOverTime>()->lifetime = 0.5f;
  Templates({Scene(PoolKind::SpikeFall, 0)});
  engine::Object* o = pool->GetObject(PoolKind::SpikeFall);
  ASSERT_NE(o->GetComponent<DestroyObjectOverTime>(), nullptr);
  f2::Run(engine(), 0.4);
  EXPECT_TRUE(o->activeSelf());
  f2::Run(engine(), 0.2);
  EXPECT_FALSE(o->activeSelf()) << "returned to the pool";
  EXPECT_EQ(pool->GetObject(PoolKind::SpikeFall), o);
  // The second use gets a full 0.5 s of its own, so 0.6 s is enough to end it.
  f2::Run(engine(), 0.6);
  EXPECT_FALSE(o->activeSelf()) << "the countdown restarts on every enable";

  engine::Object* plain = Make("Plain");
  auto* d = plain->AddComponent<DestroyAfterTime>();
  // The type name is "Destroy", not the class name, and the registry check at the end uses the
  // same name.
  EXPECT_STREQ(d->TypeName(), "Destroy");
  // The reference turns false once the object is gone, so the test can ask about it without
  // touching the plain pointer.
  engine::Ref<engine::Object> ref(plain);
  f2::Run(engine(), 1.9);
  EXPECT_TRUE(ref);
  f2::Run(engine(), 0.2);
  EXPECT_FALSE(ref) << "destroyed 2 s after creation";
  EXPECT_TRUE(engine::ComponentRegistry::Has("Destroy"));
}

}  // namespace
