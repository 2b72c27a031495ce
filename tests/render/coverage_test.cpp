// Cell maps of sprite textures and the occlusion grid: what the renderer may leave out.
#include <gtest/gtest.h>

#include "platform/render/Coverage.h"

namespace engine::test {
namespace {

// A w x h texture of alpha values from a function of the texel, as ARGB8888.
template <class F>
std::vector<uint32_t> Texture(int w, int h, F alpha) {
  std::vector<uint32_t> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = (static_cast<uint32_t>(alpha(x, y)) << 24) | 0x336699u;
  return px;
}

CellMap Cells(const std::vector<uint32_t>& px, int w, int h, int cell = 8) {
  return CellMap::FromPixels(px.data(), w, h, w, 0xFF000000u, 24, cell);
}

TEST(CellMapTest, ClassifiesCellsWithTheirOneTexelRim) {
  // 24 x 8 texels, cells of 8: left third clear, middle opaque, right third opaque but for
  // one translucent texel at x = 16 (the rim of the middle cell and inside the right one).
  auto px = Texture(24, 8, [](int x, int y) { return x < 8 ? 0 : (x == 16 && y == 3) ? 128 : 255; });
  CellMap m = Cells(px, 24, 8);
  ASSERT_EQ(m.cols, 3);
  ASSERT_EQ(m.rows, 1);
  // The left cell's rim reaches the opaque x = 8: partial, not empty.
  EXPECT_EQ(m.At(0, 0), CellKind::Partial);
  // The middle cell reads x = 7 (clear) and x = 16 (translucent) through its rim.
  EXPECT_EQ(m.At(1, 0), CellKind::Partial);
  EXPECT_EQ(m.At(2, 0), CellKind::Partial);
  EXPECT_FALSE(m.Uniform());

  auto inner = Texture(32, 8, [](int x, int) { return x < 8 ? 0 : 255; });
  CellMap n = Cells(inner, 32, 8);
  EXPECT_EQ(n.At(0, 0), CellKind::Partial);
  EXPECT_EQ(n.At(1, 0), CellKind::Partial);  // its rim touches the clear x = 7
  EXPECT_EQ(n.At(2, 0), CellKind::Opaque);
  EXPECT_EQ(n.At(3, 0), CellKind::Opaque);    // the texture's edge is no rim

  auto clear = Texture(20, 12, [](int, int) { return 0; });
  CellMap c = Cells(clear, 20, 12);
  EXPECT_EQ(c.cols, 3);  // a last, narrower column and row
  EXPECT_EQ(c.rows, 2);
  EXPECT_EQ(c.At(2, 1), CellKind::Empty);
  EXPECT_TRUE(c.Uniform());
  EXPECT_TRUE(CellMap::FromPixels(nullptr, 4, 4, 4, 0xFF000000u, 24).empty());
}

TEST(TexelRegionTest, KeepsWhatDrawsWithAClearRimAndFoldsGradients) {
  struct Case {
    const char* what;
    int w, h;
    uint32_t (*texel)(int x, int y);  // ARGB
    TexelRegion want;
  };
  const Case cases[] = {
      {"a blob inside clear margins keeps one clear texel around it", 16, 12,
       [](int x, int y) { return x >= 5 && x <= 9 && y >= 3 && y <= 7 ? 0x80336699u : 0x00FFFFFFu; },
       {4, 2, 7, 7, false, false}},
      {"content at the edges needs no rim there", 8, 8,
       [](int x, int y) { return x <= 2 && y >= 6 ? 0xFF112233u + static_cast<uint32_t>(x) : 0u; },
       {0, 5, 4, 3, false, false}},
      {"a vertical gradient is one texel across", 6, 10,
       [](int, int y) { return 0xFF000000u | static_cast<uint32_t>(y * 20); }, {0, 0, 6, 10, true, false}},
      {"a horizontal gradient is one texel high", 6, 10,
       [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x * 20) << 8; }, {0, 0, 6, 10, false, true}},
      {"one alpha but two colours in a row is no gradient", 4, 4,
       [](int x, int) { return x == 1 ? 0xFF0000FFu : 0xFF00FF00u; }, {0, 0, 4, 4, false, true}},
      {"nothing drawn keeps one texel", 5, 5, [](int, int) { return 0x00ABCDEFu; }, {0, 0, 1, 1, false, false}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> px(static_cast<size_t>(c.w * c.h));
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) px[static_cast<size_t>(y * c.w + x)] = c.texel(x, y);
    TexelRegion r = TexelRegion::Of(px.data(), c.w, c.h, c.w, 0xFF000000u, 24);
    EXPECT_EQ(r.x, c.want.x) << c.what;
    EXPECT_EQ(r.y, c.want.y) << c.what;
    EXPECT_EQ(r.w, c.want.w) << c.what;
    EXPECT_EQ(r.h, c.want.h) << c.what;
    EXPECT_EQ(r.sameRows, c.want.sameRows) << c.what;
    EXPECT_EQ(r.sameCols, c.want.sameCols) << c.what;
    EXPECT_EQ(r.Whole(c.w, c.h), !r.sameRows && !r.sameCols && r.w == c.w && r.h == c.h) << c.what;
  }
}

TEST(OcclusionGridTest, OnlyWhollyCoveredTilesHide) {
  OcclusionGrid g;
  g.Reset(64, 32);  // 4 x 2 tiles of 16
  const int T = OcclusionGrid::kTile;
  ASSERT_EQ(T, 16);
  EXPECT_FALSE(g.Hidden({0, 0, 64, 32}));
  EXPECT_TRUE(g.Hidden({-40, 0, -1, 10}));  // off the window
  EXPECT_TRUE(g.Hidden({0, 40, 10, 50}));

  // Covers tiles (0..1, 0) wholly; tile 2 only in part.
  g.Cover({0, 0, 40, 16});
  EXPECT_EQ(g.coveredTiles(), 2);
  EXPECT_TRUE(g.Hidden({2, 2, 30, 14}));
  EXPECT_TRUE(g.Hidden({0, 0, 32, 16}));   // edges on tile boundaries touch no more tiles
  EXPECT_FALSE(g.Hidden({2, 2, 34, 14}));  // reaches tile 2
  EXPECT_FALSE(g.Hidden({2, 10, 30, 20})); // reaches the second row

  // Two rectangles that each cover part of a tile's rows cover it together.
  g.Cover({48, 0, 64, 7.5f});
  EXPECT_FALSE(g.Hidden({50, 2, 60, 12}));
  g.Cover({48, 7, 70, 16});
  EXPECT_TRUE(g.Hidden({50, 2, 60, 12}));

  // Visible spans of a strip across the first row: only tile 2 is open.
  std::vector<std::pair<float, float>> spans;
  g.VisibleSpans({-5, 1, 80, 15}, spans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_FLOAT_EQ(spans[0].first, 32);
  EXPECT_FLOAT_EQ(spans[0].second, 48);
  spans.clear();
  g.VisibleSpans({0, 20, 64, 30}, spans);  // nothing covered there: one span cut to the window
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_FLOAT_EQ(spans[0].first, 0);
  EXPECT_FLOAT_EQ(spans[0].second, 64);

  g.Reset(64, 32);
  EXPECT_EQ(g.coveredTiles(), 0);
  EXPECT_FALSE(g.Hidden({2, 2, 30, 14}));
}

TEST(OcclusionGridTest, RowsBelowTheWindowCountAsCovered) {
  OcclusionGrid g;
  g.Reset(32, 20);  // the second tile row has 4 pixel rows on the window
  g.Cover({0, 16, 32, 20});
  EXPECT_TRUE(g.Hidden({0, 17, 32, 25}));
  EXPECT_FALSE(g.Hidden({0, 10, 32, 25}));
}

}  // namespace
}  // namespace engine::test
