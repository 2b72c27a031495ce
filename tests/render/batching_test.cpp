// The SDL backend's batching, cutting and occlusion (off-screen software renderer, so no
// display is needed): fewer draw calls and fewer pixels, the same picture and the same
// visibility notices.
#include <SDL.h>

#include <cstring>

#include "RenderFixture.h"
#include "OffscreenSdl.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/SpriteRenderer.h"

namespace engine::test {
namespace {

class Batching : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    sdl = UseOffscreenSdl(render, 320, 180);
    ASSERT_NE(sdl, nullptr);
    camera->orthographicSize = 5;  // 18 pixels per unit
    camera->backgroundColor = Color::Rgb(10, 20, 30);
  }
  SpriteRenderer* Sprite(const std::string& sprite, Vec2 at, Vec2 size, Color tint, const char* layer, int order) {
    Object* o = Create(sprite);
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = sprite;
    s->size = size;
    s->color = tint;
    s->sortingLayerName = layer;
    s->sortingOrder = order;
    return s;
  }
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> px(static_cast<size_t>(sdl->width() * sdl->height()));
    SDL_RenderReadPixels(sdl->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), sdl->width() * 4);
    return px;
  }
  SDL_Color At(const std::vector<uint32_t>& px, int x, int y) {
    uint32_t p = px[static_cast<size_t>(y * sdl->width() + x)];
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
  }
  SdlBackend* sdl = nullptr;
};

TEST_F(Batching, OneTextureOneCallWhileSortingLayersAndOrdersStillDecideWhatIsOnTop) {
  for (int i = 0; i < 6; ++i) Sprite("square", {-8.f + 1.2f * static_cast<float>(i), -3.5f}, {1, 1}, Color::White(), "Ground", 0);
  Frames(1);
  EXPECT_EQ(sdl->frameStats().drawCalls, 1);  // six sprites of one texture

  // square.svg's inside is #f2a93b; tints pick the channel that shows.
  Sprite("square", {0, 0}, {3, 3}, Color(1, 0, 0), "Objects", 2);
  Sprite("square", {0, 0}, {3, 3}, Color(0, 1, 0), "Default", 9);  // lower layer: under red
  Sprite("square", {0, 0}, {3, 3}, Color(0, 0, 1), "Objects", 1);  // lower order: under red
  Frames(1);
  auto px = Pixels();
  SDL_Color c = At(px, 160, 90);
  EXPECT_GT(c.r, 200);
  EXPECT_LT(c.g, 10);
  EXPECT_LT(c.b, 10);

  // Another texture between them in the order splits the batch and the red square stays on
  // top of it.
  int before = sdl->frameStats().drawCalls;
  Sprite("coin", {1.5f, 0}, {3, 3}, Color::White(), "Objects", 1);
  Frames(1);
  EXPECT_GE(sdl->frameStats().drawCalls, before + 2);
  EXPECT_LT(sdl->frameStats().drawCalls, 10);  // still fewer than the sprites
  px = Pixels();
  c = At(px, 160 + 18, 90);  // inside both the coin and the red square
  EXPECT_GT(c.r, 200);
  EXPECT_LT(c.g, 10);
  c = At(px, 160 + 45, 90);  // the coin alone
  EXPECT_GT(c.g, 60);
}

TEST_F(Batching, HiddenPartsAreLeftOutWithoutChangingAPixel) {
  // A blue square under the opaque inside of a larger red one, and a coin over both.
  Sprite("square", {0, 0}, {4, 4}, Color(0, 0, 1), "Default", 0);
  Sprite("square", {0, 0}, {9, 9}, Color(1, 0, 0), "Objects", 0);
  Sprite("coin", {-2, 1}, {2, 2}, Color::White(), "Player", 0);
  sdl->occlusion = false;
  Frames(1);
  auto whole = Pixels();
  EXPECT_EQ(sdl->frameStats().hidden, 0);
  double allPixels = sdl->frameStats().spritePixels;
  sdl->occlusion = true;
  Frames(1);
  auto cut = Pixels();
  EXPECT_GT(sdl->frameStats().hidden, 0);
  EXPECT_LT(sdl->frameStats().spritePixels, allPixels * 0.85);
  int worst = 0;
  for (size_t i = 0; i < whole.size(); ++i)
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(static_cast<int>((whole[i] >> shift) & 255) - static_cast<int>((cut[i] >> shift) & 255)));
  EXPECT_LE(worst, 2) << "texture coordinates of cut parts may round differently, nothing more";

  // A see-through sprite in front hides nothing.
  for (auto* r : render->renderables())
    if (auto* s = dynamic_cast<SpriteRenderer*>(r); s && s->color.r == 1) s->color.a = 0.5f;
  Frames(1);
  EXPECT_EQ(sdl->frameStats().hidden, 0);
}

class VisibilityProbe : public Component {
 public:
  int visible = 0, invisible = 0;
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override { ++invisible; }
};

TEST_F(Batching, SpritesCulledOffTheWindowStillGetTheirVisibilityNotices) {
  auto* s = Sprite("coin", {0, 0}, {1, 1}, Color::White(), "Objects", 0);
  auto* probe = s->object()->AddComponent<VisibilityProbe>();
  Frames(1);
  EXPECT_EQ(probe->visible, 1);
  EXPECT_EQ(sdl->frameStats().culled, 0);
  // Off the window, beside another sprite that still draws.
  Sprite("heart", {0, 0}, {1, 1}, Color::White(), "Objects", 1);
  s->transform().SetPosition(Vec2{30, 0});
  Frames(2);
  EXPECT_EQ(probe->invisible, 1);
  EXPECT_EQ(sdl->frameStats().culled, 1);
  EXPECT_EQ(sdl->frameStats().drawCalls, 1);
  s->transform().SetPosition(Vec2{1, 0});
  Frames(1);
  EXPECT_EQ(probe->visible, 2);
  EXPECT_EQ(sdl->frameStats().culled, 0);
}

TEST_F(Batching, ALoadedSceneIsRasterisedBeforeItsFirstFrameAndHearsOfVisibilityWithIt) {
  engine.scenes().RegisterBuilder("Art", [](Scene& s, const BuildEntry&, std::string&) {
    Object* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 5;
    Object* o = s.CreateObject("Star");
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = "star";
    o->AddComponent<VisibilityProbe>();
    return true;
  });
  int64_t before = sdl->cacheStats().rasterisations;
  ASSERT_TRUE(engine.scenes().LoadScene("Art"));
  EXPECT_GT(sdl->cacheStats().rasterisations, before);
  auto* probe = engine.FindObjectOfType<VisibilityProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->visible, 0);
  int64_t prepared = sdl->cacheStats().rasterisations;
  Frames(1);
  EXPECT_EQ(probe->visible, 1);
  EXPECT_EQ(sdl->cacheStats().rasterisations, prepared);  // nothing left to rasterise
}

}  // namespace
}  // namespace engine::test
