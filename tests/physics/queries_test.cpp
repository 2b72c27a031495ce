// Queries: ray casts, overlaps, shape casts and contact lists.
#include <gtest/gtest.h>

#include "PhysicsTestFixture.h"

using namespace engine;
using namespace engine::testing_physics;

namespace {

class QueriesTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ground = Ground();
    // Three boxes in a row above the ground on x = 2, 4, 6; the middle one is a trigger,
    // the last one sits on layer 8.
    for (int i = 0; i < 3; ++i) {
      Object* o = Make("box" + std::to_string(i), {2.f + 2 * i, 0.5f});
      auto* b = o->AddComponent<BoxCollider2D>();
      b->SetTrigger(i == 1);
      boxes.push_back(o);
    }
    boxes[2]->SetLayer(8);
  }
  Object* ground = nullptr;
  std::vector<Object*> boxes;
};

TEST_F(QueriesTest, RaycastFindsTheFirstSolidHit) {
  RaycastHit2D hit = Physics2D::Raycast({0, 0.5f}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), boxes[0]);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-3);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3);
  EXPECT_EQ(hit.rigidbody, nullptr);

  // Distance, masks and triggers.
  EXPECT_FALSE(Physics2D::Raycast({0, 0.5f}, {1, 0}, 1.0f));
  EXPECT_FALSE(Physics2D::Raycast({0, 0.5f}, {0, 1}));
  RaycastHit2D masked = Physics2D::Raycast({0, 0.5f}, {1, 0}, Physics2D::kInfinity, LayerMask::Layer(8));
  EXPECT_EQ(masked.gameObject(), boxes[2]);
  RaycastHit2D fromInside = Physics2D::Raycast({2, 0.5f}, {1, 0});
  EXPECT_EQ(fromInside.gameObject(), boxes[2]);  // skips the trigger and the box it starts in
  RaycastHit2D withTriggers = Physics2D::Raycast({2, 0.5f}, {1, 0}, Physics2D::kInfinity, Physics2D::kAllLayers, true);
  EXPECT_EQ(withTriggers.gameObject(), boxes[1]);
  RaycastHit2D down = Physics2D::Raycast({-3, 5}, {0, -2});  // direction need not be unit length
  EXPECT_EQ(down.gameObject(), ground);
  EXPECT_NEAR(down.distance, 5, 1e-3);
  EXPECT_NEAR(down.fraction, 5 / 1e5f, 1e-6);
}

TEST_F(QueriesTest, RaycastAllIsSortedByDistance) {
  auto hits = Physics2D::RaycastAll({-1, 0.5f}, {1, 0}, 20, Physics2D::kAllLayers, true);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject(), boxes[0]);
  EXPECT_EQ(hits[1].gameObject(), boxes[1]);
  EXPECT_EQ(hits[2].gameObject(), boxes[2]);
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3);
  EXPECT_NEAR(hits[2].distance, 6.5f, 1e-3);
  EXPECT_EQ(Physics2D::RaycastAll({-1, 0.5f}, {1, 0}, 20).size(), 2u);
  EXPECT_EQ(Physics2D::RaycastAll({-1, 0.5f}, {1, 0}, 20, ~LayerMask::Layer(8).value).size(), 1u);
}

TEST_F(QueriesTest, OverlapsHonourMasksAndTriggers) {
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0.5f}), boxes[0]->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({4, 0.5f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({4, 0.5f}, Physics2D::kAllLayers, true), boxes[1]->GetComponent<BoxCollider2D>());
  // The circle reaches the ground and the first two boxes.
  auto all = Physics2D::OverlapCircleAll({3, 0.5f}, 1.2f, Physics2D::kAllLayers, true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->object(), ground);  // creation order
  EXPECT_EQ(all[1]->object(), boxes[0]);
  EXPECT_EQ(all[2]->object(), boxes[1]);
  EXPECT_EQ(Physics2D::OverlapCircle({3, 3}, 0.5f), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({6, 1.2f}, 0.3f, LayerMask::Layer(8)), boxes[2]->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapCircle({6, 1.2f}, 0.3f, LayerMask::GetMask({"Default"})), nullptr);
  auto boxHits = Physics2D::OverlapBoxAll({4, 2}, {6.5f, 2.2f}, 0);
  EXPECT_EQ(boxHits.size(), 2u);  // boxes 0 and 2, trigger skipped, ground below the box
  EXPECT_EQ(Physics2D::OverlapBox({4, 2}, {0.5f, 0.5f}, 45), nullptr);
}

TEST_F(QueriesTest, ShapeCastFindsWhatTheShapeWouldHit) {
  Object* mover = Make("mover", {-3, 3});
  auto* rb = mover->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  auto* box = mover->AddComponent<BoxCollider2D>();
  auto* own = Make("ownchild", {-3, 2}, &mover->transform())->AddComponent<CircleCollider2D>();
  own->SetRadius(0.3f);
  std::vector<RaycastHit2D> hits;
  // Down: the ground is 2.5 below the box's bottom; the child collider is ours and ignored.
  ASSERT_EQ(box->Cast({0, -1}, hits, 10), 1);
  EXPECT_EQ(hits[0].gameObject(), ground);
  EXPECT_NEAR(hits[0].distance, 2.5f, 0.03f);
  EXPECT_NEAR(hits[0].normal.y, 1, 1e-3);
  // Sideways along the row at box height: box0 then box2 (the trigger is skipped).
  mover->transform().SetPosition(Vec2{-3, 0.45f});
  ASSERT_EQ(box->Cast({1, 0}, hits, 20), 3);  // the ground it rests in is an overlap at 0
  EXPECT_EQ(hits[0].gameObject(), ground);
  EXPECT_FLOAT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[1].gameObject(), boxes[0]);
  EXPECT_NEAR(hits[1].distance, 4, 0.03f);
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-3);
  EXPECT_EQ(hits[2].gameObject(), boxes[2]);
  // Layer matrix: ignoring layer 8 hides box 2 from the cast.
  Physics2D::IgnoreLayerCollision(0, 8);
  EXPECT_EQ(box->Cast({1, 0}, hits, 20), 2);
  EXPECT_EQ(box->Cast({1, 0}, hits, 1), 1);
}

TEST_F(QueriesTest, ContactListsAndTouchTests) {
  Object* ball = Ball("ball", {2, 1.5f});
  Object* ball2 = Ball("ball2", {4, 2.5f});
  Run(60);
  auto* groundBox = ground->GetComponent<BoxCollider2D>();
  auto* box0 = boxes[0]->GetComponent<BoxCollider2D>();
  std::vector<Collider2D*> touching;
  EXPECT_EQ(ball->GetComponent<CircleCollider2D>()->GetContacts(touching), 1);
  EXPECT_EQ(touching[0], box0);
  EXPECT_TRUE(ball->GetComponent<Rigidbody2D>()->IsTouching(box0));
  EXPECT_FALSE(ball->GetComponent<Rigidbody2D>()->IsTouching(groundBox));
  // The second ball fell through the trigger box onto the ground: it touches both.
  EXPECT_EQ(ball2->GetComponent<CircleCollider2D>()->GetContacts(touching), 2);
  EXPECT_EQ(touching[0], groundBox);
  EXPECT_EQ(touching[1]->object(), boxes[1]);
  EXPECT_TRUE(ball2->GetComponent<CircleCollider2D>()->IsTouching(boxes[1]->GetComponent<BoxCollider2D>()));
  EXPECT_TRUE(box0->OverlapPoint({2, 0.9f}));
}

}  // namespace
