// The SDL backend holds one copy of what is drawn: a loaded scene lets go of the last one's
// pictures, a sprite whose size changed keeps the new size only, and what is not drawn for
// a while goes (off-screen software renderer, so no display is needed).
#include "RenderFixture.h"
#include "OffscreenSdl.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

namespace engine::test {
namespace {

class TextureMemory : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    sdl = UseOffscreenSdl(render, 320, 180);
    ASSERT_NE(sdl, nullptr);
    camera->orthographicSize = 5;  // 18 pixels per unit
  }
  static SpriteRenderer* Sprite(Scene& s, const std::string& sprite, Vec2 at, float size) {
    Object* o = s.CreateObject(sprite);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->size = {size, size};
    return r;
  }
  SpriteRenderer* Sprite(const std::string& sprite, Vec2 at, float size) {
    return Sprite(*engine.scenes().activeScene(), sprite, at, size);
  }
  int Textures() const { return sdl->cacheStats().spriteTextures; }
  int64_t Rasterised() const { return sdl->cacheStats().rasterisations; }
  SdlBackend* sdl = nullptr;
};

TEST_F(TextureMemory, ALoadedSceneLetsGoOfWhatItDoesNotDrawAndKeepsWhatItShares) {
  Sprite("coin", {-2, 0}, 2);
  Sprite("square", {2, 0}, 2);
  Object* label = Create("Label");
  label->AddComponent<TextRenderer>()->text = "old scene";
  Frames(1);
  ASSERT_EQ(Textures(), 2);
  ASSERT_EQ(sdl->cacheStats().textTextures, 1);
  engine.scenes().RegisterBuilder("Next", [](Scene& s, const BuildEntry&, std::string&) {
    Object* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 5;
    Sprite(s, "square", {2, 0}, 2);  // the same picture at the same size
    Sprite(s, "star", {-2, 0}, 2);
    return true;
  });
  int64_t before = Rasterised();
  ASSERT_TRUE(engine.scenes().LoadScene("Next"));
  // The coin and the old string are gone before the star was made; the square was kept.
  EXPECT_EQ(Textures(), 2);
  EXPECT_EQ(sdl->cacheStats().textTextures, 0);
  EXPECT_EQ(Rasterised(), before + 1);
  Frames(2);
  EXPECT_EQ(Rasterised(), before + 1);
}

TEST_F(TextureMemory, ASpriteThatChangedSizeKeepsOneCopyButTwoSizesDrawnTogetherStay) {
  SpriteRenderer* star = Sprite("star", {0, 0}, 1);
  Frames(1);
  ASSERT_EQ(Textures(), 1);
  star->size = {6, 6};  // 18 px to 108 px: another size step
  Frames(3);
  EXPECT_EQ(Textures(), 1);

  // The same picture drawn at two sizes in every frame keeps both, and stops rasterising.
  Sprite("star", {3, 0}, 1);
  Frames(2);
  EXPECT_EQ(Textures(), 2);
  int64_t settled = Rasterised();
  Frames(SdlBackend::kEvictEvery * 3);
  EXPECT_EQ(Textures(), 2);
  EXPECT_EQ(Rasterised(), settled);
}

TEST_F(TextureMemory, WhatIsNotDrawnForAWhileGoesAndWhatComesBackSoonIsKept) {
  SpriteRenderer* coin = Sprite("coin", {0, 0}, 2);
  Object* label = Create("Label");
  label->AddComponent<TextRenderer>()->text = "hello";
  Frames(1);
  ASSERT_EQ(Textures(), 1);
  int64_t made = Rasterised();

  // Hidden briefly (a page closed and opened again): nothing is made again.
  coin->object()->SetActive(false);
  label->SetActive(false);
  Frames(10);
  coin->object()->SetActive(true);
  label->SetActive(true);
  Frames(1);
  EXPECT_EQ(Rasterised(), made);
  EXPECT_EQ(sdl->cacheStats().textTextures, 1);

  // Hidden for longer than kKeepUnused frames: both go.
  coin->object()->SetActive(false);
  label->SetActive(false);
  Frames(static_cast<int>(SdlBackend::kKeepUnused + SdlBackend::kEvictEvery));
  EXPECT_EQ(Textures(), 0);
  EXPECT_EQ(sdl->cacheStats().textTextures, 0);
}

}  // namespace
}  // namespace engine::test
