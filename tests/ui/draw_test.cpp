/*
 * Calls Draw on images and texts directly and inspects the commands they put in a DrawList, so no
 * renderer is needed. Image commands carry their triangles in screen pixels, which Bounds and Area
 * reduce to numbers that can be compared. Text commands are judged by their transform, font size
 * and alignment instead. A DrawList keeps growing across Draw calls, so tests clear it or use a
 * new one before counting again.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Localization.h"

using namespace uitest;

namespace {

// Reads raw vertex positions and ignores the command's transform, so it suits image commands. The
// extremes start inverted so the first vertex replaces them; a command without vertices would give
// negative sizes.
Rect Bounds(const DrawCmd& c) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& v : c.verts) {
    x0 = std::min(x0, v.pos.x);
    y0 = std::min(y0, v.pos.y);
    x1 = std::max(x1, v.pos.x);
    y1 = std::max(y1, v.pos.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Sums half the absolute cross product of each vertex triple, so winding does not matter and
// overlapping triangles count twice. Writing the bound as i + 2 < size keeps fewer than three
// vertices from wrapping the unsigned size.
float Area(const DrawCmd& c) {
  float a = 0;
  for (size_t i = 0; i + 2 < c.verts.size(); i += 3) {
    Vec2 p = c.verts[i].pos, q = c.verts[i + 1].pos, r = c.verts[i + 2].pos;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

TEST_F(UiTest, ImagesDrawScreenTrianglesInHierarchyOrder) {
  Image* back = Box("back", nullptr, {0, 0}, {400, 200});
  Image* front = Box("front", back->object(), {0, 0}, {100, 100});
  back->sprite = "panel";
  back->color = {1, 0, 0, 0.5f};
  canvas->sortingOrder = 3;
  Frame();  // numbers the graphics
  DrawList list;
  // The child is drawn first on purpose: depth has to come from z, not from the order of the
  // commands.
  front->Draw(list);
  back->Draw(list);
  ASSERT_EQ(list.commands().size(), 2u);
  const DrawCmd& f = list.commands()[0];
  const DrawCmd& b = list.commands()[1];
  EXPECT_EQ(b.space, Space::Screen);
  EXPECT_EQ(b.sortingLayer, SortingLayers::IndexOf("UI"));
  EXPECT_EQ(b.order, 3);
  EXPECT_GT(b.z, f.z);  // the parent is further back
  EXPECT_EQ(b.sprite, "panel");
  // The centre (960, 540) minus half of 400x200 gives the corner (760, 440).
  ExpectRect(Bounds(b), {760, 440, 400, 200});
  EXPECT_FLOAT_EQ(b.verts[0].color.a, 0.5f);
  // Image rows go down the screen: the top-left vertex samples v = 0.
  for (auto& v : b.verts) {
    if (v.pos == Vec2{760, 440}) {
      EXPECT_EQ(v.uv, (Vec2{0, 0}));
    }
  }
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesAndHidesAtZero) {
  Image* img = Box("img", nullptr, {0, 0}, {100, 100});
  // The group sits on the canvas object and still affects the image below it: 0.8 * 0.5 = 0.4.
  auto* group = canvasObj->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  img->color.a = 0.8f;
  DrawList list;
  img->Draw(list);
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_NEAR(list.commands()[0].verts[0].color.a, 0.4f, 1e-6f);
  group->alpha = 0;
  list.Clear();
  img->Draw(list);
  // A fully transparent image adds no command at all, rather than one with alpha 0.
  EXPECT_TRUE(list.commands().empty());
}

struct FillCase {
  FillMethod method;
  // The meaning depends on the method. Horizontal: 0 is left, 1 is right. Vertical: 0 is bottom, 1
  // is top. Radial360: 0 is bottom, 2 is top.
  int origin;
  float amount;
  Rect bounds;    // expected screen bounds
  float areaPart; // expected fraction of the full area
};

TEST_F(UiTest, FilledImagesShowTheirPart) {
  // A 200x100 bar centred on the screen: pixels x 860..1060, y 490..590.
  const FillCase cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {860, 490, 50, 100}, 0.25f},
      {FillMethod::Horizontal, 1, 0.25f, {1010, 490, 50, 100}, 0.25f},
      {FillMethod::Vertical, 0, 0.5f, {860, 540, 200, 50}, 0.5f},
      {FillMethod::Vertical, 1, 0.5f, {860, 490, 200, 50}, 0.5f},
      {FillMethod::Radial360, 2, 0.25f, {960, 490, 100, 50}, 0.25f},  // from the top, clockwise: top-right quarter
      {FillMethod::Radial360, 0, 0.5f, {860, 490, 100, 100}, 0.5f},   // from the bottom: the left half
      {FillMethod::Radial360, 2, 1.f, {860, 490, 200, 100}, 1.f},
  };
  Image* bar = Box("bar", nullptr, {0, 0}, {200, 100});
  bar->type = ImageType::Filled;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->fillAmount = c.amount;
    DrawList list;
    bar->Draw(list);
    ASSERT_EQ(list.commands().size(), 1u);
    ExpectRect(Bounds(list.commands()[0]), c.bounds, 0.01f);
    // Bounds alone would miss a hole or a wrongly cut corner, so the area is checked too: a
    // quarter of 200x100 must cover 5000 square pixels.
    EXPECT_NEAR(Area(list.commands()[0]), 200 * 100 * c.areaPart, 0.5f);
  }
  bar->fillAmount = 0;
  DrawList none;
  bar->Draw(none);
  EXPECT_TRUE(none.commands().empty());
}

TEST_F(UiTest, TextScalesAlignsAndSplitsRichRuns) {
  SetScreen(1280, 720);  // scale 2/3
  auto* rt = Rt("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 120});
  auto* text = rt->object()->AddComponent<Text>();
  text->text = "Coins";
  text->fontSize = 48;
  text->alignment = TextAnchor::UpperLeft;
  text->color = Color::Black();
  DrawList list;
  text->Draw(list);
  ASSERT_EQ(list.commands().size(), 1u);
  const DrawCmd& c = list.commands()[0];
  EXPECT_EQ(c.kind, DrawCmd::Kind::Text);
  // The scale is 1280 / 1920 = 2/3, so size 48 becomes 32.
  EXPECT_NEAR(c.fontSize, 32, 1e-4f);
  EXPECT_EQ(c.align, TextAlign::Left);
  // 600 units become 400 pixels, so the left edge is 200 left of the centre at 640.
  EXPECT_NEAR(c.xf.tx, 640 - 200, 1e-3f);               // the rectangle's left edge
  // 120 units become 80 pixels, which puts the top at 360 - 40 = 320. A line is 1.2 * 32 = 38.4
  // high, so its middle is 19.2 lower, at 339.2.
  EXPECT_NEAR(c.xf.ty, 360 - 40 + 32 * 1.2f / 2, 1e-3f);  // first line's middle under the top

  text->text = "You got <color=#FFCC00>50</color> <b>coins</b>";
  text->alignment = TextAnchor::MiddleCenter;
  auto lines = text->Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The runs are "You got ", "50", a single space and "coins". The space between the two tags is a
  // run of its own, which is why the bold one has index 3.
  ASSERT_EQ(lines[0].size(), 4u);
  EXPECT_EQ(lines[0][1].text, "50");
  EXPECT_TRUE(lines[0][1].hasColor);
  EXPECT_EQ(lines[0][1].color, Color::Rgb(0xFF, 0xCC, 0x00));
  EXPECT_TRUE(lines[0][3].bold);
  EXPECT_EQ(text->plainText(), "You got 50 coins");
  list.Clear();
  text->Draw(list);
  ASSERT_EQ(list.commands().size(), 4u);
  // Each run becomes its own command, placed to the right of the one before it.
  for (size_t i = 1; i < 4; ++i) EXPECT_GT(list.commands()[i].xf.tx, list.commands()[i - 1].xf.tx);
  // Unknown tags stay as text; rich text can be switched off.
  EXPECT_EQ(Text::Parse("a<i>b", true, false)[0][0].text, "a<i>b");
  text->richText = false;
  // With rich text off the tags are ordinary characters, so the plain text equals the source.
  EXPECT_EQ(text->plainText(), text->text);
  // Two lines.
  EXPECT_EQ(Text::Parse("one\ntwo", true, false).size(), 2u);
}

}  // namespace
