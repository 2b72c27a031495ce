// Bodies and colliders: transform sync, constraints, body types, hinge joints, shapes.
#include <gtest/gtest.h>

#include "PhysicsTestFixture.h"

using namespace engine;
using namespace engine::testing_physics;

namespace {

class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, FallingBodyWritesItsPoseBackAndHonoursGravityScaleAndDrag) {
  Object* a = Ball("a", {0, 10});
  Object* b = Ball("b", {3, 10});
  Object* c = Ball("c", {6, 10});
  b->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  c->GetComponent<Rigidbody2D>()->SetDrag(5);
  Run(50);  // one second
  // Free fall: 9.81/2 m in one second (semi-implicit Euler lands a touch further).
  EXPECT_NEAR(a->transform().position().y, 10 - 4.905f, 0.15f);
  EXPECT_NEAR(a->GetComponent<Rigidbody2D>()->velocity().y, -9.81f, 0.05f);
  EXPECT_FLOAT_EQ(b->transform().position().y, 10);
  EXPECT_GT(c->transform().position().y, a->transform().position().y + 2);
}

TEST_F(BodiesTest, MassSetsTheTotalMassWhateverTheShapeSize) {
  Object* big = Make("big", {0, 0});
  auto* rb = big->AddComponent<Rigidbody2D>();
  big->AddComponent<BoxCollider2D>()->SetSize({4, 4});
  rb->SetMass(3);
  Run(1);
  EXPECT_NEAR(rb->body()->GetMass(), 3, 1e-4);
  big->AddComponent<CircleCollider2D>()->SetRadius(2);
  Run(1);
  EXPECT_NEAR(rb->body()->GetMass(), 3, 1e-4);
  rb->AddForce({3, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4);
}

TEST_F(BodiesTest, AngularValuesAreDegrees) {
  Object* o = Make("spinner", {0, 0});
  auto* rb = o->AddComponent<Rigidbody2D>();
  o->AddComponent<BoxCollider2D>();
  rb->SetGravityScale(0);
  rb->SetAngularDrag(0);
  rb->SetAngularVelocity(90);
  EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3);
  Run(50);
  EXPECT_NEAR(o->transform().rotation(), 90, 0.5);
  EXPECT_NEAR(rb->rotation(), 90, 0.5);
}

TEST_F(BodiesTest, ConstraintsFreezeAndRestore) {
  Ground();
  Object* o = Ball("ball", {0, 0.5f});
  auto* rb = o->GetComponent<Rigidbody2D>();
  Run(5);
  rb->SetConstraints(FreezePositionX | FreezeRotation);
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_EQ(rb->constraints(), FreezePositionX | FreezeRotation);
  rb->AddForce({20, 0}, ForceMode2D::Impulse);
  rb->AddTorque(50, ForceMode2D::Impulse);
  Run(30);
  EXPECT_NEAR(o->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(o->transform().rotation(), 0, 1e-4);
  // Freeze Y: gravity no longer pulls; jumping does not lift.
  Object* hover = Ball("hover", {5, 4});
  auto* hrb = hover->GetComponent<Rigidbody2D>();
  hrb->SetConstraints(FreezePositionY);
  hrb->AddForce({2, 5}, ForceMode2D::Impulse);
  Run(20);
  EXPECT_NEAR(hover->transform().position().y, 4, 1e-4);
  EXPECT_GT(hover->transform().position().x, 5.5f);
  // Restoring lets the bodies move again.
  int saved = rb->constraints();
  rb->SetConstraints(0);
  rb->AddForce({5, 0}, ForceMode2D::Impulse);
  hrb->SetConstraints(0);
  Run(20);
  EXPECT_GT(o->transform().position().x, 0.5f);
  EXPECT_LT(hover->transform().position().y, 3.5f);
  rb->SetConstraints(saved);
  EXPECT_EQ(rb->constraints(), FreezePositionX | FreezeRotation);
}

TEST_F(BodiesTest, KinematicBodyFollowsItsTransformAndMovePositionCarriesRiders) {
  Object* lift = Make("lift", {0, 0});
  auto* rb = lift->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  lift->AddComponent<BoxCollider2D>()->SetSize({4, 0.5f});
  // A script moves it by its transform: the body (and queries) follow.
  for (int i = 0; i < 10; ++i) {
    lift->transform().Translate({0.5f, 0});
    Run(1);
  }
  EXPECT_NEAR(rb->position().x, 5, 1e-4);
  auto hit = Physics2D::Raycast({5, 5}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), lift);

  // MovePosition gives it velocity, so a box standing on it is carried by friction.
  Object* box = Make("box", {5, 0.75f});
  box->AddComponent<Rigidbody2D>();
  box->AddComponent<BoxCollider2D>();
  Run(20);
  float start = box->transform().position().x;
  for (int i = 0; i < 50; ++i) {
    rb->MovePosition(rb->position() + Vec2{0.02f, 0});
    Run(1);
  }
  EXPECT_NEAR(lift->transform().position().x, 6, 1e-3);
  // Friction (0.4 g) needs about a quarter second to bring the box up to speed.
  EXPECT_NEAR(box->transform().position().x - start, 0.9f, 0.08f);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-4);  // MovePosition leaves no lasting velocity
}

TEST_F(BodiesTest, DynamicChildRidesAMovingParent) {
  Object* platform = Make("platform", {0, 0});
  platform->AddComponent<BoxCollider2D>()->SetSize({6, 0.5f});  // implicit static body
  Object* rider = Make("rider", {0, 0.75f}, &platform->transform());
  auto* rrb = rider->AddComponent<Rigidbody2D>();
  rider->AddComponent<BoxCollider2D>();
  Run(20);
  float localY = rider->transform().localPosition().y;
  for (int i = 0; i < 40; ++i) {
    platform->transform().Translate({0.05f, 0.02f});
    Run(1);
  }
  EXPECT_NEAR(platform->transform().position().x, 2, 1e-4);
  EXPECT_NEAR(rider->transform().position().x, 2, 0.05);
  EXPECT_NEAR(rider->transform().localPosition().y, localY, 0.05);
  EXPECT_NEAR(rrb->position().x, rider->transform().position().x, 1e-4);
  // Turning the parent turns the rider with it.
  platform->transform().SetRotation(90);
  Run(1);
  EXPECT_NEAR(rider->transform().position().x, 2 - 0.75f, 0.1);
}

TEST_F(BodiesTest, BodyTypeSwitchesAtRunTime) {
  Ground();
  Object* o = Ball("ball", {0, 5});
  auto* rb = o->GetComponent<Rigidbody2D>();
  Run(10);
  rb->SetBodyType(RigidbodyType2D::Static);
  float y = o->transform().position().y;
  Run(20);
  EXPECT_FLOAT_EQ(o->transform().position().y, y);
  EXPECT_EQ(rb->velocity().y, 0);
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetVelocity({1, 0});
  Run(50);
  EXPECT_NEAR(o->transform().position().x, 1, 1e-3);
  EXPECT_FLOAT_EQ(o->transform().position().y, y);
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_NEAR(rb->body()->GetMass(), 1, 1e-4);
  Run(100);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f);
}

TEST_F(BodiesTest, SimulatedFlagAndDeactivationTakeTheBodyOut) {
  Ground();
  Object* o = Ball("ball", {0, 5});
  auto* rb = o->GetComponent<Rigidbody2D>();
  rb->SetSimulated(false);
  Run(20);
  EXPECT_FLOAT_EQ(o->transform().position().y, 5);
  EXPECT_FALSE(Physics2D::OverlapPoint({0, 5}));
  rb->SetSimulated(true);
  Run(10);
  EXPECT_LT(o->transform().position().y, 5);
  o->SetActive(false);
  float y = o->transform().position().y;
  Run(10);
  EXPECT_FLOAT_EQ(o->transform().position().y, y);
  EXPECT_EQ(rb->body(), nullptr);
  o->SetActive(true);
  Run(100);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f);
}

TEST_F(BodiesTest, ColliderHomesFollowRigidbodiesAddedAndRemoved) {
  Object* o = Make("thing", {0, 3});
  auto* box = o->AddComponent<BoxCollider2D>();
  Run(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);  // static on its own
  auto* rb = o->AddComponent<Rigidbody2D>();
  Run(1);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_LT(o->transform().position().y, 3);
  Object::Destroy(rb);
  Run(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  float y = o->transform().position().y;
  Run(10);
  EXPECT_FLOAT_EQ(o->transform().position().y, y);
  EXPECT_TRUE(Physics2D::OverlapPoint({0, y}));
}

TEST_F(BodiesTest, HingeLimitsHoldAndMotorDrives) {
  // A bar pinned to the world at its left end swings down until the limit stops it.
  Object* bar = Make("bar", {1, 5});
  auto* rb = bar->AddComponent<Rigidbody2D>();
  bar->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
  auto* hinge = bar->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-1, 0});
  hinge->SetUseLimits(true);
  hinge->SetLimits({-30, 30});
  Run(100);
  ASSERT_TRUE(hinge->isBuilt());
  EXPECT_NEAR(hinge->jointAngle(), -30, 1.5);
  EXPECT_NEAR(bar->transform().rotation(), -30, 1.5);
  EXPECT_NEAR(rb->angularVelocity(), 0, 5);  // resting against the limit
  // The pinned end stays where it was.
  Vec2 end = bar->transform().TransformPoint({-1, 0});
  EXPECT_NEAR(end.x, 0, 0.02);
  EXPECT_NEAR(end.y, 5, 0.02);

  // A wheel driven by a motor on another body spins at the motor speed.
  Object* base = Make("base", {10, 5});
  auto* baseRb = base->AddComponent<Rigidbody2D>();
  baseRb->SetBodyType(RigidbodyType2D::Static);
  base->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
  Object* wheel = Make("wheel", {10, 5});
  auto* wrb = wheel->AddComponent<Rigidbody2D>();
  wheel->AddComponent<CircleCollider2D>();
  auto* axle = wheel->AddComponent<HingeJoint2D>();
  axle->SetConnectedBody(baseRb);
  axle->SetUseMotor(true);
  axle->SetMotor({180, 1000});
  Run(50);
  EXPECT_NEAR(wrb->angularVelocity(), 180, 1);
  EXPECT_NEAR(wheel->transform().position().x, 10, 0.01);
  // Disabling the joint frees the wheel: it falls.
  axle->SetEnabled(false);
  EXPECT_FALSE(axle->isBuilt());
  Run(20);
  EXPECT_LT(wheel->transform().position().y, 4.5f);
  // Destroying the connected body breaks a live joint: the wheel is free again.
  wheel->transform().SetPosition(Vec2{10, 5});
  wrb->SetVelocity({0, 0});
  axle->SetEnabled(true);
  Run(10);
  EXPECT_TRUE(axle->isBuilt());
  EXPECT_NEAR(wheel->transform().position().y, 5, 0.01);
  Object::Destroy(base);
  Run(20);
  EXPECT_EQ(axle->connectedBody(), nullptr);
  EXPECT_FALSE(axle->isBuilt());
  EXPECT_LT(wheel->transform().position().y, 4.5f);
}

TEST_F(BodiesTest, ConcavePolygonsSplitIntoConvexPiecesThatCollide) {
  // An L: the inner corner makes it concave.
  std::vector<Vec2> l{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
  auto pieces = PolygonCollider2D::Decompose(l);
  ASSERT_GE(pieces.size(), 2u);
  float area = 0;
  for (auto& p : pieces) {
    EXPECT_LE(p.size(), 8u);
    for (size_t i = 0; i < p.size(); ++i) {
      Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
      EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-6f);
    }
    for (size_t i = 0; i < p.size(); ++i) area += (p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y) * 0.5f;
  }
  EXPECT_NEAR(area, 7, 1e-4);
  // A clockwise 20-gon circle outline becomes convex pieces of at most 8 vertices.
  std::vector<Vec2> ring;
  for (int i = 0; i < 20; ++i) ring.push_back(Rotate({3, 0}, -18.f * i));
  for (auto& p : PolygonCollider2D::Decompose(ring)) EXPECT_LE(p.size(), 8u);

  Object* ground = Make("lground", {0, 0});
  ground->AddComponent<PolygonCollider2D>()->SetPoints(l);
  Object* ball = Ball("ball", {2.5f, 3}, 0.25f);   // lands on the foot of the L
  Object* ball2 = Ball("ball2", {0.5f, 6}, 0.25f);  // lands on top of the upright
  Run(100);
  EXPECT_NEAR(ball->transform().position().y, 1.25f, 0.03f);
  EXPECT_NEAR(ball2->transform().position().y, 4.25f, 0.03f);
  EXPECT_EQ(world->touchingPairCount(), 2u);  // one pair per ball, however many pieces
}

TEST_F(BodiesTest, EdgeCollidersAreTwoSidedAndCollidersScaleWithTheObject) {
  Object* rail = Make("rail", {0, 2});
  rail->AddComponent<EdgeCollider2D>()->SetPoints({{-5, 0}, {0, 0}, {5, 0}});
  Object* over = Ball("over", {-2, 4}, 0.25f);
  Object* under = Ball("under", {2, 1}, 0.25f);
  under->GetComponent<Rigidbody2D>()->SetGravityScale(-1);  // falls upwards into the rail
  Object* big = Make("big", {8, 3});
  big->transform().SetLocalScale(Vec2{2, 2});
  big->AddComponent<BoxCollider2D>()->SetOffset({0.5f, 0});
  Run(100);
  EXPECT_NEAR(over->transform().position().y, 2.25f, 0.03f);
  EXPECT_NEAR(under->transform().position().y, 1.75f, 0.03f);
  Rect r = big->GetComponent<BoxCollider2D>()->bounds();
  EXPECT_NEAR(r.x, 8, 0.02);
  EXPECT_NEAR(r.w, 2, 0.05);
  EXPECT_NEAR(r.h, 2, 0.05);
}

}  // namespace
