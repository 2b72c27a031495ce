#include <cmath>

#include "UiFixture.h"

using namespace uitest;

namespace {

struct ScaleCase {
  int w, h;
  float match;
  float scale;
};

TEST_F(UiTest, CanvasScaleFollowsWidthHeightOrBlend) {
  const ScaleCase cases[] = {
      {1920, 1080, 0.f, 1.f},     {1920, 1080, 1.f, 1.f},
      {1280, 720, 0.f, 2 / 3.f},  {1280, 720, 0.5f, 2 / 3.f},  {1280, 720, 1.f, 2 / 3.f},
      {2400, 1080, 0.f, 1.25f},   {2400, 1080, 0.5f, std::sqrt(1.25f)}, {2400, 1080, 1.f, 1.f},
      {1024, 768, 0.f, 1024 / 1920.f}, {1024, 768, 0.5f, std::sqrt(1024 / 1920.f * 768 / 1080.f)},
      {1024, 768, 1.f, 768 / 1080.f},
  };
  // A 200x100 box 20 units in from the top-right corner, and a bar stretched along the
  // bottom with 10-unit margins and 50 units tall.
  auto* corner = Rt("corner", nullptr, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1, 1});
  auto* bar = Rt("bar", nullptr, {0, 0}, {1, 0}, {0, 10}, {-20, 50}, {0.5f, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
    SetScreen(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    float s = c.scale;
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f);
    ExpectRect(corner->ScreenRect(), {c.w - 220 * s, 20 * s, 200 * s, 100 * s});
    ExpectRect(bar->ScreenRect(), {10 * s, c.h - 60 * s, c.w - 20 * s, 50 * s});
  }
}

TEST_F(UiTest, CornersFollowParentsRotationScaleAndPivot) {
  auto* parent = Rt("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
  parent->transform().SetLocalScale(2.f);
  auto* child = Rt("child", parent->object(), {0, 0}, {0, 0}, {0, 0}, {50, 20}, {0, 0});
  Vec2 c[4];
  child->GetWorldCorners(c);
  // Parent's bottom-left is at canvas (100 - 400, -200) -> pixels (660, 740).
  EXPECT_EQ(c[0], (Vec2{660, 740}));    // bottom-left
  EXPECT_EQ(c[1], (Vec2{660, 700}));    // top-left
  EXPECT_EQ(c[2], (Vec2{760, 700}));    // top-right
  EXPECT_EQ(c[3], (Vec2{760, 740}));    // bottom-right
  child->transform().SetLocalRotation(90);
  child->GetWorldCorners(c);
  EXPECT_NEAR(c[3].x, 660, 1e-3f);  // the bottom edge now points up the screen
  EXPECT_NEAR(c[3].y, 640, 1e-3f);

  // Moving the pivot keeps the rectangle; the pivot then sits on the chosen corner.
  child->transform().SetLocalRotation(30);
  Vec2 before[4];
  child->GetWorldCorners(before);
  child->SetPivotKeepRect({1, 0});
  child->GetWorldCorners(c);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c[i].x, before[i].x, 1e-3f);
    EXPECT_NEAR(c[i].y, before[i].y, 1e-3f);
  }
  EXPECT_NEAR(child->ScreenPosition().x, c[3].x, 1e-3f);
  EXPECT_NEAR(child->ScreenPosition().y, c[3].y, 1e-3f);
  // A stretched rectangle keeps its place too.
  auto* stretched = Rt("stretched", parent->object(), {0.2f, 0}, {0.8f, 1}, {5, 0}, {0, -10}, {0.5f, 0.5f});
  Rect r0 = stretched->ScreenRect();
  stretched->SetPivotKeepRect({1, 0});
  ExpectRect(stretched->ScreenRect(), r0, 1e-3f);
}

TEST_F(UiTest, ScreenPositionAndLocalPointsRoundTrip) {
  auto* pad = Rt("pad", nullptr, {0, 0}, {0, 0}, {300, 200}, {200, 200}, {1, 0});
  pad->SetScreenPosition({500, 800});
  EXPECT_NEAR(pad->ScreenPosition().x, 500, 1e-3f);
  EXPECT_NEAR(pad->ScreenPosition().y, 800, 1e-3f);
  // The pad's centre, in local units of a bottom-right pivot, is (-100, 100).
  Vec2 local;
  ASSERT_TRUE(pad->ScreenPointToLocal(pad->ScreenCenter(), local));
  EXPECT_NEAR(local.x, -100, 1e-3f);
  EXPECT_NEAR(local.y, 100, 1e-3f);
  EXPECT_TRUE(pad->ContainsScreenPoint({450, 750}));
  EXPECT_FALSE(pad->ContainsScreenPoint({550, 750}));
}

TEST_F(UiTest, ObjectsOutsideACanvasHaveNoLayout) {
  Object* loose = scene->CreateObject("loose");
  auto* rt = loose->AddComponent<RectTransform>();
  UiLayout l;
  EXPECT_FALSE(rt->Layout(l));
  // A plain object between two rectangles fills its parent.
  Object* holder = scene->CreateObject("holder", &canvasObj->transform());
  auto* inner = Rt("inner", holder, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  ExpectRect(inner->ScreenRect(), {0, 0, 1920, 1080});
}

}  // namespace
