// Renders every skin of both characters into one sheet. With TWINROLL_WRITE_SKIN_SHEET=1
// the sheet is written to docs/skins.png; otherwise to a temporary file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "SoftRender.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"

using namespace engine;

namespace {

constexpr int kCols = 6, kCellW = 260, kCellH = 170;

// Draws a character with `skin`, posed at time `t` of `anim`, at world (0,0).
DrawList Pose(const std::shared_ptr<const SkeletonData>& d, const std::string& skin, const std::string& anim, float t) {
  Skeleton sk(d);
  sk.SetSkin(skin);
  AnimationState st(d);
  if (!anim.empty()) st.SetAnimation(0, anim, true);
  st.Update(t);
  st.Apply(sk);
  sk.UpdateWorldTransform(Affine{});
  DrawList dl;
  sk.Draw(dl, Space::World, 0, 0);
  return dl;
}

}  // namespace

TEST(SkinSheet, RendersAllSkinsOfBothCharacters) {
  auto red = SkeletonLibrary::Get("red");
  auto blue = SkeletonLibrary::Get("blue");
  ASSERT_TRUE(red && blue);
  const int rows = (33 + kCols - 1) / kCols;
  animtest::SoftCanvas canvas(kCols * kCellW, rows * kCellH, 3);
  ASSERT_TRUE(canvas.ok()) << SDL_GetError();
  canvas.Clear({250, 244, 230, 255});
  for (int i = 0; i < 33; ++i) {
    int cx = (i % kCols) * kCellW, cy = (i / kCols) * kCellH;
    SDL_Color panel = ((i % kCols) + (i / kCols)) % 2 ? SDL_Color{236, 228, 210, 255} : SDL_Color{244, 238, 222, 255};
    canvas.FillRect(cx + 4, cy + 4, kCellW - 8, kCellH - 8, panel);
    const float ppu = 62;
    canvas.Draw(Pose(red, "R" + std::to_string(i), "idle", 0.1f), {cx + kCellW * 0.28f, cy + kCellH * 0.72f}, ppu);
    canvas.Draw(Pose(blue, "B" + std::to_string(i), "idle", 0.1f), {cx + kCellW * 0.72f, cy + kCellH * 0.72f}, ppu);
  }
  SDL_Surface* img = canvas.Resolve();
  ASSERT_NE(img, nullptr);
  // In every cell Red is redder than Blue (mean red minus blue over each half), and no
  // two skins of one character look the same.
  std::set<std::vector<int>> redLooks, blueLooks;
  for (int i = 0; i < 33; ++i) {
    int cx = (i % kCols) * kCellW, cy = (i / kCols) * kCellH;
    auto stats = [&](int x0) {
      long rb = 0, n = 0;
      std::vector<int> sig;
      for (int y = cy + 10; y < cy + kCellH - 10; y += 2)
        for (int x = x0; x < x0 + kCellW / 2 - 10; x += 2) {
          SDL_Color c = animtest::PixelAt(img, x, y);
          rb += static_cast<int>(c.r) - c.b;
          ++n;
          if ((x - x0) % 16 == 0 && (y - cy - 10) % 16 == 0) sig.push_back(c.r / 8 * 1024 + c.g / 8 * 32 + c.b / 8);
        }
      return std::pair<double, std::vector<int>>(static_cast<double>(rb) / n, sig);
    };
    auto [redRb, redSig] = stats(cx + 5);
    auto [blueRb, blueSig] = stats(cx + kCellW / 2 + 5);
    EXPECT_GT(redRb, blueRb + 10) << "skin " << i;
    redLooks.insert(redSig);
    blueLooks.insert(blueSig);
  }
  EXPECT_EQ(redLooks.size(), 33u);
  EXPECT_EQ(blueLooks.size(), 33u);
  std::string out;
  if (const char* w = std::getenv("TWINROLL_WRITE_SKIN_SHEET"); w && std::string(w) == "1")
    out = std::string(TWINROLL_SOURCE_DIR) + "/docs/skins.png";
  else
    out = (std::filesystem::temp_directory_path() / "twinroll_skins.png").string();
  EXPECT_EQ(IMG_SavePNG(img, out.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(img);
}

// Six poses through each character animation (Red R0 above Blue B0), for looking at the
// motion: written to $TWINROLL_WRITE_POSE_STRIP when that is set.
TEST(SkinSheet, PoseStripOnRequest) {
  const char* path = std::getenv("TWINROLL_WRITE_POSE_STRIP");
  if (!path || !*path) GTEST_SKIP() << "set TWINROLL_WRITE_POSE_STRIP=<file.png> to write it";
  auto red = SkeletonLibrary::Get("red");
  auto blue = SkeletonLibrary::Get("blue");
  ASSERT_TRUE(red && blue);
  std::vector<std::string> names = red->AnimationNames();
  const int cell = 110, cols = 6;
  animtest::SoftCanvas canvas(cols * cell * 2, static_cast<int>(names.size()) * cell, 2);
  ASSERT_TRUE(canvas.ok());
  canvas.Clear({250, 244, 230, 255});
  for (size_t r = 0; r < names.size(); ++r) {
    float dur = red->FindAnimation(names[r])->duration;
    for (int c = 0; c < cols; ++c) {
      float t = dur * static_cast<float>(c) / cols + 0.001f;
      float y = static_cast<float>(r) * cell + cell * 0.75f;
      canvas.Draw(Pose(red, "R0", names[r], t), {static_cast<float>(c * cell) + cell / 2.f, y}, 40);
      canvas.Draw(Pose(blue, "B0", names[r], t), {static_cast<float>((c + cols) * cell) + cell / 2.f, y}, 40);
    }
  }
  EXPECT_TRUE(canvas.SavePng(path));
}
