// Contact callbacks: enter/stay/exit pairs, impulses, the layer matrix, ignored pairs and
// changes made from inside callbacks.
#include <gtest/gtest.h>

#include "PhysicsTestFixture.h"

using namespace engine;
using namespace engine::testing_physics;

namespace {

class ContactsTest : public PhysicsTest {};

TEST_F(ContactsTest, BallLandingReportsOneEnterWithUpwardNormalAndImpulse) {
  Object* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  Object* ball = Ball("ball", {0, 3});
  auto* log = ball->AddComponent<ContactLog>();
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->SetMass(2);

  ASSERT_TRUE(RunUntil([&] { return log->Count("CE:ground") > 0; }, 200));
  ASSERT_EQ(log->collisions.size(), 1u);
  const Collision2D& hit = log->collisions[0];
  EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider2D>());
  EXPECT_EQ(hit.otherCollider, ball->GetComponent<CircleCollider2D>());
  EXPECT_EQ(hit.rigidbody, nullptr);  // the ground has no Rigidbody2D
  EXPECT_EQ(hit.otherRigidbody, rb);
  EXPECT_EQ(hit.gameObject(), ground);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.x, 0, 1e-3);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3);   // from the ground towards the ball
  EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05);
  // Falling 2.5 m: about 7 m/s; stopping 2 kg takes on the order of 14 N*s.
  float impulse = 0;
  for (auto& c : hit.contacts) impulse += c.normalImpulse;
  EXPECT_GT(impulse, 8.f);
  EXPECT_LT(impulse, 20.f);
  // Other minus ours, taken before the solver stopped the ball: the ground "rises" at ~7 m/s.
  EXPECT_GT(hit.relativeVelocity.y, 5.f);

  // The ground sees the same contact from its side.
  ASSERT_EQ(groundLog->Count("CE:ball"), 1);
  EXPECT_NEAR(groundLog->collisions[0].contacts[0].normal.y, -1, 1e-3);

  Run(30);
  EXPECT_EQ(log->Count("CE:ground"), 1);
  EXPECT_GT(log->Count("CS:ground"), 5);
  EXPECT_EQ(log->Count("CX:ground"), 0);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
  EXPECT_TRUE(rb->IsTouching(ground->GetComponent<BoxCollider2D>()));
}

TEST_F(ContactsTest, TriggerPassThroughGivesEnterStaysAndOneExit) {
  Ground();
  Object* zone = Trigger("zone", {0, 3}, {4, 1});
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Object* ball = Ball("ball", {0, 6}, 0.25f);
  auto* log = ball->AddComponent<ContactLog>();
  Run(150);
  EXPECT_EQ(log->Transitions(), (std::vector<std::string>{"TE:zone", "TX:zone", "CE:ground"}));
  EXPECT_GE(log->Count("TS:zone"), 1);
  EXPECT_EQ(zoneLog->Transitions(), (std::vector<std::string>{"TE:ball", "TX:ball"}));
  // A trigger never pushes: the ball landed on the ground.
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
}

TEST_F(ContactsTest, CallbacksReachTheBodyObjectOfAChildCollider) {
  Ground();
  Object* player = Make("player", {0, 2});
  player->AddComponent<Rigidbody2D>();
  auto* playerLog = player->AddComponent<ContactLog>();
  Object* feet = Make("feet", {0, 1.5f}, &player->transform());
  feet->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  auto* feetLog = feet->AddComponent<ContactLog>();
  Run(80);
  EXPECT_EQ(playerLog->Count("CE:ground"), 1);
  EXPECT_EQ(feetLog->Count("CE:ground"), 1);
  EXPECT_EQ(feet->GetComponent<CircleCollider2D>()->attachedRigidbody(), player->GetComponent<Rigidbody2D>());
  // The whole body came to rest with the child's circle on the ground.
  EXPECT_NEAR(feet->transform().position().y, 0.5f, 0.03f);
}

TEST_F(ContactsTest, DisablingAndDestroyingWhileTouchingDeliverExits) {
  Object* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  Object* a = Ball("a", {-3, 0.5f});
  Object* b = Ball("b", {3, 0.5f});
  auto* aLog = a->AddComponent<ContactLog>();
  Run(10);
  ASSERT_EQ(groundLog->Count("CE:a"), 1);
  ASSERT_EQ(groundLog->Count("CE:b"), 1);

  // Disabled collider: one Exit after the next step, to both sides.
  a->GetComponent<CircleCollider2D>()->SetEnabled(false);
  Run(1);
  EXPECT_EQ(groundLog->Count("CX:a"), 1);
  EXPECT_EQ(aLog->Count("CX:ground"), 1);
  Run(5);
  EXPECT_EQ(groundLog->Count("CX:a"), 1);
  // Enabled again (the ball fell a little meanwhile and lands again).
  a->GetComponent<CircleCollider2D>()->SetEnabled(true);
  Run(20);
  EXPECT_EQ(groundLog->Count("CE:a"), 2);

  // Deactivated object: the same.
  a->SetActive(false);
  Run(1);
  EXPECT_EQ(groundLog->Count("CX:a"), 2);

  // Destroyed object: the survivor gets the Exit at once with a live pointer.
  std::string seen;
  groundLog->onEvent = [&](const std::string& kind, Collider2D* other) {
    if (kind == "CX") seen = other->object()->name() + (other->object()->destroying() ? " (going)" : "");
  };
  Object::Destroy(b);
  Run(1);
  EXPECT_EQ(groundLog->Count("CX:b"), 1);
  EXPECT_EQ(seen, "b (going)");
  Run(5);
  EXPECT_EQ(world->touchingPairCount(), 0u);
}

TEST_F(ContactsTest, ChangesInsideCallbacksAreSafe) {
  Object* ground = Ground();
  // Coins destroyed by the ball that enters them; a trap that disables itself; a
  // teleporter; a box that turns static when hit; a ball that grows a collider.
  Object* coin = Trigger("coin", {0, 4}, {1, 1});
  Object* trap = Trigger("trap", {4, 4}, {1, 1});
  Object* tele = Trigger("tele", {8, 4}, {1, 1});
  Object* ball = Ball("ball", {0, 6}, 0.25f);
  Object* ball2 = Ball("ball2", {4, 6}, 0.25f);
  Object* ball3 = Ball("ball3", {8, 6}, 0.25f);
  Object* box = Make("box", {-6, 3});
  box->AddComponent<Rigidbody2D>();
  box->AddComponent<BoxCollider2D>();
  auto* boxLog = box->AddComponent<ContactLog>();
  auto* log = ball->AddComponent<ContactLog>();
  auto* log2 = ball2->AddComponent<ContactLog>();
  auto* log3 = ball3->AddComponent<ContactLog>();
  auto* coinLog = coin->AddComponent<ContactLog>();
  coinLog->onEvent = [&](const std::string& kind, Collider2D*) {
    if (kind == "TE") {
      Object::Destroy(coin);
      ball->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
    }
  };
  auto* trapLog = trap->AddComponent<ContactLog>();
  trapLog->onEvent = [&](const std::string& kind, Collider2D*) {
    if (kind == "TE") trap->GetComponent<BoxCollider2D>()->SetEnabled(false);
  };
  auto* teleLog = tele->AddComponent<ContactLog>();
  teleLog->onEvent = [&](const std::string& kind, Collider2D* other) {
    if (kind == "TE") other->object()->transform().SetPosition(Vec2{20, 1});
  };
  boxLog->onEvent = [&](const std::string& kind, Collider2D*) {
    if (kind == "CE") box->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  };
  Run(120);
  EXPECT_EQ(log->Transitions(), (std::vector<std::string>{"TE:coin", "TX:coin", "CE:ground"}));
  EXPECT_EQ(log2->Transitions(), (std::vector<std::string>{"TE:trap", "TX:trap", "CE:ground"}));
  EXPECT_EQ(log3->Transitions(), (std::vector<std::string>{"TE:tele", "TX:tele", "CE:ground"}));
  EXPECT_NEAR(ball3->transform().position().x, 20, 0.1);
  EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->attachedColliderCount(), 2);
  EXPECT_EQ(box->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
  // Turning static while resting on the ground keeps no contact with the static ground.
  EXPECT_EQ(boxLog->Transitions(), (std::vector<std::string>{"CE:ground", "CX:ground"}));
  EXPECT_FALSE(ground->destroying());
}

TEST_F(ContactsTest, DestroyingTheOtherInsideEnterStillPairsExits) {
  Ground();
  Object* ball = Ball("ball", {0, 3});
  auto* log = ball->AddComponent<ContactLog>();
  log->onEvent = [&](const std::string& kind, Collider2D* other) {
    if (kind == "CE") Object::Destroy(other->object());
  };
  Run(80);
  EXPECT_EQ(log->Transitions(), (std::vector<std::string>{"CE:ground", "CX:ground"}));
  EXPECT_LT(ball->transform().position().y, -1.f);  // the ground is gone; the ball falls
}

TEST_F(ContactsTest, RemovingThingsFromStayCallbacksEndsPairsOnce) {
  Object* ground = Ground();
  Object* a = Ball("a", {-4, 0.5f});
  Object* b = Ball("b", {0, 0.5f});
  Object* c = Ball("c", {4, 0.5f});
  Object* brief = Ball("brief", {8, 0.5f});
  auto* groundLog = ground->AddComponent<ContactLog>();
  auto* aLog = a->AddComponent<ContactLog>();
  auto* bLog = b->AddComponent<ContactLog>();
  auto* cLog = c->AddComponent<ContactLog>();
  Object::Destroy(brief);  // created and destroyed in the same frame: never seen
  Run(5);
  // a deactivates itself, b loses its body, c destroys its own collider, all from Stay.
  aLog->onEvent = [&](const std::string& k, Collider2D*) { if (k == "CS") a->SetActive(false); };
  bLog->onEvent = [&](const std::string& k, Collider2D*) {
    if (k == "CS") Object::Destroy(b->GetComponent<Rigidbody2D>());
  };
  cLog->onEvent = [&](const std::string& k, Collider2D*) {
    if (k == "CS") Object::Destroy(c->GetComponent<CircleCollider2D>());
  };
  Run(10);
  EXPECT_EQ(groundLog->Count("CE:a"), 1);
  EXPECT_EQ(groundLog->Count("CX:a"), 1);
  EXPECT_EQ(groundLog->Count("CX:c"), 1);
  EXPECT_EQ(cLog->Count("CX:ground"), 1);  // the body's object still hears its collider go
  EXPECT_EQ(groundLog->Count("CE:brief"), 0);
  // b's collider fell back to a static body of its own; static never touches static, so
  // its pair with the ground ended, once.
  EXPECT_EQ(groundLog->Count("CX:b"), 1);
  EXPECT_EQ(b->GetComponent<CircleCollider2D>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(world->touchingPairCount(), 0u);
}

TEST_F(ContactsTest, MovingATriggerOverSleepingBodiesStillEntersAndExits) {
  Ground();
  Object* ball = Ball("ball", {0, 0.5f});
  auto* log = ball->AddComponent<ContactLog>();
  Object* zone = Trigger("zone", {10, 1}, {2, 2});
  ASSERT_TRUE(RunUntil([&] { return ball->GetComponent<Rigidbody2D>()->IsSleeping(); }, 300));
  zone->transform().SetPosition(Vec2{0, 1});
  Run(2);
  EXPECT_EQ(log->Count("TE:zone"), 1);
  ASSERT_TRUE(RunUntil([&] { return ball->GetComponent<Rigidbody2D>()->IsSleeping(); }, 300));
  zone->transform().SetPosition(Vec2{-10, 1});
  Run(2);
  EXPECT_EQ(log->Count("TX:zone"), 1);
}

TEST_F(ContactsTest, LayerMatrixDecidesWhoCollides) {
  Ground();
  Object* ghost = Ball("ghost", {-2, 2});
  ghost->SetLayer(12);
  Object* solid = Ball("solid", {2, 2});
  solid->SetLayer(31);
  Physics2D::IgnoreLayerCollision(12, 0, true);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 12));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(31, 0));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(12) & 1u, 0u);
  Run(60);
  EXPECT_LT(ghost->transform().position().y, -2.f);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);

  // A layer change takes effect on contacts that already exist.
  solid->SetLayer(12);
  Run(30);
  EXPECT_LT(solid->transform().position().y, -0.5f);
  // And allowing the pair again lets the next ball land.
  Physics2D::IgnoreLayerCollision(12, 0, false);
  Object* third = Ball("third", {6, 2});
  third->SetLayer(12);
  Run(60);
  EXPECT_NEAR(third->transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, IgnoredColliderPairsPassThroughEachOther) {
  Object* ground = Ground();
  Object* a = Ball("a", {-2, 2});
  Object* b = Ball("b", {2, 2});
  auto* groundBox = ground->GetComponent<BoxCollider2D>();
  Physics2D::IgnoreCollision(a->GetComponent<CircleCollider2D>(), groundBox, true);
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(groundBox, a->GetComponent<CircleCollider2D>()));
  Run(60);
  EXPECT_LT(a->transform().position().y, -2.f);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
  // Ignoring a resting pair ends it.
  auto* log = b->AddComponent<ContactLog>();
  Physics2D::IgnoreCollision(b->GetComponent<CircleCollider2D>(), groundBox, true);
  Run(30);
  EXPECT_EQ(log->Transitions(), std::vector<std::string>{"CX:ground"});
  EXPECT_LT(b->transform().position().y, 0.f);
}

TEST_F(ContactsTest, SimultaneousEntersArriveInCreationOrder) {
  Ground();
  Trigger("z1", {0, 3}, {10, 1});
  Trigger("z2", {0, 3}, {10, 1});
  Object* late = Ball("late", {2, 6}, 0.25f);
  Object* early = Ball("early", {-2, 6}, 0.25f);
  auto* logLate = late->AddComponent<ContactLog>();
  auto* logEarly = early->AddComponent<ContactLog>();
  std::vector<std::string> order;
  logLate->onEvent = [&](const std::string& k, Collider2D* o) { if (k == "TE") order.push_back("late>" + o->object()->name()); };
  logEarly->onEvent = [&](const std::string& k, Collider2D* o) { if (k == "TE") order.push_back("early>" + o->object()->name()); };
  Run(60);
  EXPECT_EQ(order, (std::vector<std::string>{"late>z1", "early>z1", "late>z2", "early>z2"}));
}

TEST_F(ContactsTest, RebuildingAShapeKeepsTheContactGoing) {
  Ground();
  Object* ball = Ball("ball", {0, 0.5f});
  auto* log = ball->AddComponent<ContactLog>();
  Run(10);
  ASSERT_EQ(log->Count("CE:ground"), 1);
  ball->GetComponent<CircleCollider2D>()->SetRadius(0.6f);
  ball->transform().SetLocalScale(1.2f);
  Run(20);
  EXPECT_EQ(log->Transitions(), std::vector<std::string>{"CE:ground"});
  EXPECT_NEAR(ball->transform().position().y, 0.72f, 0.03f);
}

TEST_F(ContactsTest, MaterialSwapChangesBounce) {
  Object* ground = Ground();
  Object* ball = Ball("ball", {0, 3});
  auto* col = ball->GetComponent<CircleCollider2D>();
  auto bouncy = std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.4f, 1.0f});
  col->SetSharedMaterial(bouncy);
  float best = -1;
  bool landed = false;
  for (int i = 0; i < 120; ++i) {
    Run(1);
    float y = ball->transform().position().y;
    if (y < 0.6f) landed = true;
    if (landed) best = std::max(best, y);
  }
  EXPECT_GT(best, 2.0f);  // bounced most of the way back
  col->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.4f, 0.f}));
  EXPECT_FLOAT_EQ(col->bounciness(), 0.f);
  Run(150);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
  EXPECT_NE(ground, nullptr);
}

}  // namespace
