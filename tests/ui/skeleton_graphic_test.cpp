// A skeleton shown inside a UI rectangle: fitted and centred, in the graphic's draw order,
// cut at the clip rectangle, and no longer drawn in the world.
#include <cmath>

#include "UiFixture.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Log.h"
#include "platform/render/Geometry.h"
#include "platform/ui/SkeletonGraphic.h"

using namespace uitest;

namespace {

// One unit box on the root (set-up bounds -0.5..0.5) and a skin that adds a hat above it.
const char* kRig = R"({
  "bones": [{"name": "root"}, {"name": "hop", "parent": "root"}],
  "slots": [{"name": "body", "bone": "hop", "attachment": "box"}, {"name": "hat", "bone": "hop", "attachment": "hat"}],
  "skins": {
    "default": {"body": {"box": [{"type": "box", "w": 1, "h": 1, "fill": "#ff0000"}]}},
    "R7": {"hat": {"hat": [{"type": "box", "y": 1, "w": 1, "h": 1, "fill": "#00ff00"}]}}
  },
  "animations": {
    "jump": {"duration": 1, "bones": {"hop": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 4}]}}}
  }
})";

Rect Bounds(const std::vector<DrawCmd>& cmds) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& c : cmds)
    for (auto& v : c.verts) {
      x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
      x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
    }
  return {x0, y0, x1 - x0, y1 - y0};
}

float Area(const std::vector<DrawCmd>& cmds) {
  float a = 0;
  for (auto& c : cmds)
    for (size_t i = 0; i + 2 < c.verts.size(); i += 3) {
      Vec2 p = c.verts[i].pos, q = c.verts[i + 1].pos, r = c.verts[i + 2].pos;
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
  return a;
}

class SkeletonGraphicTest : public UiTest {
 protected:
  SkeletonGraphic* Character(const char* name, Object* parent, Vec2 pos, Vec2 size) {
    Object* o = Rt(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size)->object();
    sa = o->AddComponent<SkeletonAnimation>();
    std::string err;
    auto data = SkeletonData::FromJson(kRig, "rig", &err);
    EXPECT_TRUE(data) << err;
    sa->Initialize(std::shared_ptr<const SkeletonData>(data));
    return o->AddComponent<SkeletonGraphic>();
  }
  std::vector<DrawCmd> Draw(Graphic* g) {
    DrawList list;
    g->Draw(list);
    return list.commands();
  }
  SkeletonAnimation* sa = nullptr;
};

TEST_F(SkeletonGraphicTest, FitsTheWornSkinInItsRectangleAndStopsDrawingInTheWorld) {
  SkeletonGraphic* g = Character("red", nullptr, {100, 0}, {200, 100});
  Frame();
  auto cmds = Draw(g);
  ASSERT_FALSE(cmds.empty());
  for (auto& c : cmds) {
    EXPECT_EQ(c.space, Space::Screen);
    EXPECT_EQ(c.sortingLayer, SortingLayers::IndexOf("UI"));
    EXPECT_EQ(c.z, -static_cast<float>(g->drawIndex() + 1));
  }
  // The 1 x 1 box fills the height (100 px) and is centred: screen x 1010..1110, y 490..590.
  ExpectRect(Bounds(cmds), {1010, 490, 100, 100});
  // With the hat the set-up pose is 1 x 2: still inside the rectangle, the hat on top.
  ASSERT_TRUE(sa->SetSkin("R7"));
  cmds = Draw(g);
  ExpectRect(Bounds(cmds), {1035, 490, 50, 100});
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_LT(Bounds({cmds[1]}).y, Bounds({cmds[0]}).y);  // screen y goes down
  EXPECT_EQ(cmds[1].verts[0].color.g, 1.f);
  // The skeleton component itself no longer adds world commands.
  DrawList world;
  sa->Draw(world);
  EXPECT_TRUE(world.commands().empty());
  EXPECT_FALSE(sa->drawInWorld);
}

TEST_F(SkeletonGraphicTest, WhatLeavesTheClipRectangleIsCut) {
  // A tall cell (400 px, from 200 below to 200 above the centre) and a character rectangle of
  // 100 x 100 on its centre; at 100 px per unit the box is 100 x 100 px.
  Image* cell = Box("cell", nullptr, {0, 0}, {100, 400});
  SkeletonGraphic* g = Character("blue", cell->object(), {0, 0}, {100, 100});
  Frame();
  // Half-way through the jump the box sits 2 units up: 150 .. 250 px above the centre.
  sa->SetAnimation(0, "jump", false);
  sa->Advance(0.5f);
  g->fit = false;
  g->unitSize = 100;
  struct Case {
    const char* what;
    bool clip;
    bool toCell;
    float offsetY;
    float area;
    float top;  // highest screen row drawn (0 = not checked)
  };
  const Case cases[] = {
      {"unclipped", false, false, 0, 10000, 540 - 250},
      {"inside the cell", true, true, -100, 10000, 540 - 150},
      {"cut at the cell's top edge", true, true, 0, 5000, 540 - 200},
      {"above the cell", true, true, 100, 0, 0},
      {"own rectangle, half inside", true, false, -150, 5000, 540 - 50},
      {"own rectangle, outside", true, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    g->clip = c.clip;
    g->clipTo = c.toCell ? Ref<Object>(cell->object()) : Ref<Object>();
    g->offset = {0, c.offsetY};
    auto cmds = Draw(g);
    EXPECT_NEAR(Area(cmds), c.area, 1) << c.what;
    if (c.top > 0) {
      EXPECT_NEAR(Bounds(cmds).y, c.top, 0.01f) << c.what;
    }
    if (c.area == 0) {
      EXPECT_TRUE(cmds.empty()) << c.what;
    }
  }
}

TEST_F(SkeletonGraphicTest, DrawsInHierarchyOrderBetweenItsNeighbours) {
  Image* back = Box("back", nullptr, {0, 0}, {300, 300});
  SkeletonGraphic* g = Character("red", back->object(), {0, 0}, {100, 100});
  Image* lock = Box("lock", back->object(), {0, 0}, {40, 40});
  Frame();
  float zBack = Draw(back)[0].z, zSkel = Draw(g)[0].z, zLock = Draw(lock)[0].z;
  EXPECT_GT(zBack, zSkel);  // larger z is further back
  EXPECT_GT(zSkel, zLock);
  // A hidden canvas group hides the skeleton like any graphic.
  back->object()->AddComponent<CanvasGroup>()->alpha = 0;
  EXPECT_TRUE(Draw(g).empty());
}

TEST_F(SkeletonGraphicTest, WithoutASkeletonItDrawsNothingAndSaysSo) {
  auto* rt = Rt("empty", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* g = rt->object()->AddComponent<SkeletonGraphic>();
  Frame();
  Log::Clear();
  EXPECT_TRUE(Draw(g).empty());
  EXPECT_TRUE(Draw(g).empty());
  int warnings = 0;
  for (auto& l : Log::Lines()) warnings += l.text.find("\"empty\": the object has no SkeletonAnimation") != std::string::npos;
  EXPECT_EQ(warnings, 1);  // said once, not every frame
}

TEST_F(SkeletonGraphicTest, ACellOutsideTheWindowDrawsNothing) {
  SkeletonGraphic* g = Character("far", nullptr, {2000, 0}, {100, 100});  // right of the 1920 px window
  Frame();
  EXPECT_TRUE(Draw(g).empty());
  g->clip = false;  // unclipped it is drawn wherever it is
  EXPECT_FALSE(Draw(g).empty());
}

TEST(ClipTriangles, KeepsInsideDropsOutsideAndInterpolatesAtTheCut) {
  const Rect clip{0, 0, 10, 10};
  auto tri = [](Vec2 a, Vec2 b, Vec2 c) {
    return std::vector<Vertex>{{a, Color::Black(), {0, 0}}, {b, Color::White(), {1, 0}}, {c, Color::White(), {1, 1}}};
  };
  struct Case {
    const char* what;
    std::vector<Vertex> in;
    float area;
  };
  const Case cases[] = {
      {"inside", tri({1, 1}, {5, 1}, {5, 5}), 8},
      {"outside", tri({11, 1}, {15, 1}, {15, 5}), 0},
      {"across the right edge", tri({8, 0}, {12, 0}, {12, 4}), 2},
      {"bigger than the rectangle", tri({-10, -10}, {30, -10}, {-10, 30}), 100},
      {"touching an edge from outside", tri({10, 0}, {14, 0}, {14, 4}), 0},
  };
  for (const Case& c : cases) {
    std::vector<Vertex> out;
    engine::geom::ClipTriangles(c.in, clip, out);
    float a = 0;
    for (size_t i = 0; i + 2 < out.size(); i += 3) {
      Vec2 p = out[i].pos, q = out[i + 1].pos, r = out[i + 2].pos;
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(clip.Contains(out[i + k].pos)) << c.what;
    }
    EXPECT_NEAR(a, c.area, 1e-3f) << c.what;
  }
  // The cut at x = 10 of the edge from (8,0) black to (12,0) white is half grey, uv halfway.
  std::vector<Vertex> out;
  engine::geom::ClipTriangles(tri({8, 0}, {12, 0}, {12, 4}), clip, out);
  bool found = false;
  for (auto& v : out)
    if (std::fabs(v.pos.x - 10) < 1e-4f && std::fabs(v.pos.y) < 1e-4f) {
      found = true;
      EXPECT_NEAR(v.color.r, 0.5f, 1e-4f);
      EXPECT_NEAR(v.uv.x, 0.5f, 1e-4f);
    }
  EXPECT_TRUE(found);
}

}  // namespace
