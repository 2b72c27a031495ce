// Opens the real SDL backend (under Xvfb in CI), draws shapes, sprites and text, saves a
// screenshot and checks pixels at known places.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "RenderFixture.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

namespace engine::test {
namespace {

// Reads one pixel of a surface in whatever packed format the image loaded with. The position must
// lie inside the surface, as it is not checked here.
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
  SDL_Color c{0, 0, 0, 0};
  Uint32 px = 0;
  // Rows are found by pitch, the row length in bytes, which can be larger than width times pixel
  // size.
  auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
  std::memcpy(&px, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// Compares red, green and blue but not alpha, within tol levels of 255; where names the sampled
// place in a failure message.
void ExpectNear(SDL_Color c, int r, int g, int b, const char* where, int tol = 12) {
  EXPECT_NEAR(c.r, r, tol) << where;
  EXPECT_NEAR(c.g, g, tol) << where;
  EXPECT_NEAR(c.b, b, tol) << where;
}

class WindowSmoke : public RenderFixture {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // Skipping here leaves SetUp() before a window is created, and the test body is then not run.
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    RenderFixture::SetUp();
    SdlOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    std::string err;
    auto b = SdlBackend::Create(o, &err);
    ASSERT_NE(b, nullptr) << err;
    // The raw pointer is taken before the move, because b is empty afterwards.
    sdl = b.get();
    render->SetBackend(std::move(b));
  }
  // Not owned: render holds the backend. A test that replaces the backend must also point this at
  // the new one.
  SdlBackend* sdl = nullptr;
};

TEST_F(WindowSmoke, DrawsShapesSpritesAndTextIntoAScreenshot) {
  // No frame has run yet, so setting the backend must itself update the screen size.
  EXPECT_EQ(Screen::width, 640);
  EXPECT_EQ(Screen::height, 360);
  camera->orthographicSize = 5;  // 36 pixels per unit
  camera->backgroundColor = Color::Rgb(40, 60, 120);

  // Ground: a green-to-brown gradient slab across the bottom, outlined.
  auto* ground = Create("Ground")->AddComponent<ShapeRenderer>();
  ground->shape = ShapeType::Polygon;
  // The sides at x = -9 and 9 lie just outside the view, which ends at 8.89, so the slab fills the
  // whole width.
  ground->points = {{-9, -5}, {9, -5}, {9, -3}, {3, -2.5f}, {-9, -3}};
  ground->gradient = true;
  ground->fillColor = Color::Rgb(110, 200, 80);
  ground->fillColorBottom = Color::Rgb(120, 80, 40);
  ground->sortingLayerName = "Ground";

  // A pure red disc at (-5, 1), radius 1.2.
  Object* ball = Create("Ball");
  ball->transform().SetPosition(Vec2{-5, 1});
  auto* disc = ball->AddComponent<ShapeRenderer>();
  disc->shape = ShapeType::Circle;
  disc->radius = 1.2f;
  disc->fillColor = Color(1, 0, 0);
  disc->outlineWidth = 0.12f;

  // A white rounded box at (5, 2).
  Object* box = Create("Box");
  box->transform().SetPosition(Vec2{5, 2});
  auto* rb = box->AddComponent<ShapeRenderer>();
  rb->shape = ShapeType::RoundedBox;
  rb->size = {2.5f, 1.5f};
  rb->radius = 0.3f;
  rb->fillColor = Color::White();

  // Sprites: a coin and a tinted, flipped star.
  Object* coin = Create("Coin");
  coin->transform().SetPosition(Vec2{0, 2.5f});
  auto* cs = coin->AddComponent<SpriteRenderer>();
  cs->sprite = "coin";
  cs->size = {2, 2};
  cs->sortingLayerName = "Objects";
  Object* star = Create("Star");
  star->transform().SetPosition(Vec2{-1.5f, -1});
  star->transform().SetRotation(15);
  auto* ss = star->AddComponent<SpriteRenderer>();
  ss->sprite = "star";
  ss->flipX = true;
  ss->color = Color(0.6f, 1, 1, 1);
  ss->size = {1.5f, 1.5f};
  Object* heart = Create("Heart");
  heart->transform().SetPosition(Vec2{2, -1});
  heart->AddComponent<SpriteRenderer>()->sprite = "heart";

  // A beam and a label.
  auto* beam = Create("Beam")->AddComponent<LineRenderer>();
  beam->SetPositions(std::vector<Vec2>{{-8, 4}, {-3, 4.2f}, {-1, 3.5f}});
  beam->startWidth = 0.25f;
  beam->endWidth = 0.05f;
  beam->startColor = Color::Rgb(255, 80, 200);
  beam->endColor = Color::Rgb(255, 240, 60);
  Object* label = Create("Label");
  label->transform().SetPosition(Vec2{5, -0.5f});
  auto* tr = label->AddComponent<TextRenderer>();
  tr->text = "Twin Roll";
  tr->fontSize = 0.9f;
  tr->bold = true;
  tr->color = Color::Rgb(255, 220, 60);
  tr->outlineWidth = 0.06f;

  Frames(2);
  const auto stats = sdl->cacheStats();
  // Three different pictures are drawn: coin, star and heart.
  EXPECT_GE(stats.rasterisations, 3);
  EXPECT_GE(stats.textRenders, 1);

  std::string dir = ::testing::TempDir();
  std::string path = dir + "/twinroll_window_smoke.png";
  // Removes the result of an earlier run, so that an old picture cannot pass the checks.
  std::filesystem::remove(path);
  ASSERT_TRUE(render->SaveScreenshot(path));
  // If the variable is set, a copy of the picture is kept at that path for viewing.
  if (const char* keep = std::getenv("TWINROLL_SMOKE_PNG")) std::filesystem::copy_file(path, keep,
      std::filesystem::copy_options::overwrite_existing);

  SDL_Surface* img = IMG_Load(path.c_str());
  ASSERT_NE(img, nullptr) << IMG_GetError();
  EXPECT_EQ(img->w, 640);
  EXPECT_EQ(img->h, 360);
  // Samples the image at a world position, using the camera that drew it. World (-5, 1) is pixel
  // 320 - 5 * 36 = 140 across and 180 - 36 = 144 down.
  auto at = [&](Vec2 world) {
    Vec2 s = camera->WorldToScreenPoint(world);
    return PixelAt(img, static_cast<int>(s.x), static_cast<int>(s.y));
  };
  ExpectNear(at({-7.5f, 3}), 40, 60, 120, "background");
  ExpectNear(at({-5, 1}), 255, 0, 0, "red disc centre");
  // The outline runs from radius 1.2 to 1.32 and this samples its middle. Either edge is only
  // about two pixels away, so the tolerance is wider.
  ExpectNear(at({-5 + 1.26f, 1}), 34, 30, 42, "disc outline", 30);
  ExpectNear(at({5.8f, 2}), 255, 255, 255, "white box");
  // Ground: the gradient is greener near the top than at the bottom edge.
  SDL_Color top = at({-6, -3.05f}), bottom = at({-6, -4.9f});
  // With the gradient spread over y from -5 to -2.5, green is about 174 at the upper sample and 85
  // at the lower one, well over 60 apart.
  EXPECT_GT(top.g, bottom.g + 60);
  EXPECT_GT(bottom.r, bottom.b);
  // The coin's gold centre: red and green high, blue low.
  SDL_Color gold = at({0.3f, 2.2f});
  EXPECT_GT(gold.r, 200);
  EXPECT_GT(gold.g, 150);
  EXPECT_LT(gold.b, 120);
  // Text: somewhere across the label's middle row there are yellow pixels.
  int yellow = 0;
  Vec2 l = camera->WorldToScreenPoint(Vec2{3.5f, -0.5f}), r = camera->WorldToScreenPoint(Vec2{6.5f, -0.5f});
  // Glyph positions depend on the font, so pixels are counted instead of sampling one point. The
  // strip is 3 units, or 108 pixels, wide and 9 rows high.
  for (int x = static_cast<int>(l.x); x < static_cast<int>(r.x); ++x)
    for (int dy = -4; dy <= 4; ++dy) {
      SDL_Color c = PixelAt(img, x, static_cast<int>(l.y) + dy);
      // Matches the label's fill of (255, 220, 60) with room for blended edges.
      if (c.r > 200 && c.g > 180 && c.b < 120) ++yellow;
    }
  EXPECT_GT(yellow, 20);
  SDL_FreeSurface(img);
}

TEST_F(WindowSmoke, ResizeAndFullscreenUpdateTheScreenSize) {
  SDL_SetWindowSize(sdl->window(), 800, 450);
  // The new size reaches Screen when a frame runs. It is compared with what the backend reports,
  // not with 800 x 450, since a window manager may grant another size.
  Frames(1);
  EXPECT_EQ(Screen::width, sdl->width());
  EXPECT_EQ(Screen::height, sdl->height());
  sdl->ToggleFullscreen();
  Frames(1);
  EXPECT_EQ(Screen::width, sdl->width());
  // The second toggle returns to a window, and fullscreen() must report that without waiting for a
  // frame.
  sdl->ToggleFullscreen();
  EXPECT_FALSE(sdl->fullscreen());
}

TEST_F(WindowSmoke, TexturesHoldOnlyWhatDrawsAndTheFrameStaysTheSame) {
  camera->orthographicSize = 5;
  camera->backgroundColor = Color::Rgb(10, 20, 30);
  // Adds a sprite and returns its renderer, so that a caller can turn, flip or crop it afterwards.
  auto Sprite = [&](const std::string& name, Vec2 at, Vec2 size, Color tint, const char* layer, int order) {
    Object* o = Create(name);
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = name;
    s->size = size;
    s->color = tint;
    s->sortingLayerName = layer;
    s->sortingOrder = order;
    return s;
  };
  // Sprites with clear margins (cloud, fern), a gradient (sky) and a solid one, upright,
  // turned, flipped, tinted, in part (uvRect) and half off the window.
  Sprite("jungle/sky", {0, 0}, {20, 12}, Color::White(), "Default", 0);
  Sprite("jungle/cloud1", {-4, 2}, {5, 2.3f}, Color::White(), "Default", 1);
  auto* turned = Sprite("jungle/cloud2", {3, 1}, {4, 2}, Color(1, 1, 1, 0.7f), "Default", 2);
  turned->transform().SetRotation(25);
  Sprite("jungle/fern", {2, -2}, {3, 2.3f}, Color::White(), "Default", 3)->flipX = true;
  Sprite("jungle/fern", {-2, -3}, {3, 2.3f}, Color(1, 0.5f, 0.5f), "Default", 4)->flipY = true;
  auto* part = Sprite("jungle/cloud3", {0, 3.5f}, {6, 2.3f}, Color::White(), "Default", 5);
  part->uvRect = Rect{0.05f, 0.f, 0.5f, 1.f};
  // Spans x from 7 to 10, so the window's right edge at 8.89 cuts through it.
  Sprite("jungle/bush1", {8.5f, -4}, {3, 1.9f}, Color::White(), "Default", 6);
  Sprite("square", {-6, -3}, {1.5f, 1.5f}, Color(0, 0.5f, 1), "Default", 7);

  // Draws the same scene with a new backend and returns its pixels. The scene's objects stay as
  // they are, so the two results differ only by the compact setting.
  auto frameWith = [&](bool compact) {
    // A fresh cache each time: the setting applies to textures made after it.
    render->SetBackend(nullptr);
    SdlOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    auto b = SdlBackend::Create(o);
    EXPECT_NE(b, nullptr);
    // An ASSERT cannot be used in a lambda that returns a value, so failure yields an empty list.
    if (!b) return std::vector<uint32_t>{};
    b->compactTextures = compact;
    sdl = b.get();
    render->SetBackend(std::move(b));
    Frames(1);
    // One 32-bit value per pixel with no padding between rows, which is why the read below passes
    // width * 4 bytes as the pitch.
    std::vector<uint32_t> px(static_cast<size_t>(sdl->width() * sdl->height()));
    SDL_RenderReadPixels(sdl->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), sdl->width() * 4);
    return px;
  };
  auto whole = frameWith(false);
  // Read before the next call, which replaces the backend that sdl points to.
  int64_t wholeTexels = sdl->spriteTexels();
  auto compact = frameWith(true);
  int64_t compactTexels = sdl->spriteTexels();
  if (sdl->rendererName() == "software") GTEST_SKIP() << "SDL's software renderer samples the nearest texel: it keeps whole textures";
  EXPECT_LT(compactTexels, wholeTexels * 9 / 10) << "the sky is one texel across, the margins are left out";
  // Must hold before the loop, which indexes both lists by the same i.
  ASSERT_EQ(whole.size(), compact.size());
  int worst = 0, differ = 0;
  for (size_t i = 0; i < whole.size(); ++i) {
    differ += whole[i] != compact[i];
    // Blue, green and red of an ARGB value; alpha is left out.
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(static_cast<int>((whole[i] >> shift) & 255) - static_cast<int>((compact[i] >> shift) & 255)));
  }
  // Resampling may shift a channel by up to 2 levels of 255. The number of differing pixels is
  // reported but not limited.
  EXPECT_LE(worst, 2) << differ << " pixels differ";
}

}  // namespace
}  // namespace engine::test
