// Pictures held in memory (downloaded icons): named "memory:<key>", drawn like any sprite,
// never read from or written to the sprites folder.
#include <SDL.h>
#include <SDL_image.h>

#include "RenderFixture.h"
#include "OffscreenSdl.h"
#include "platform/core/Log.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"

namespace engine::test {
namespace {

// A PNG file's bytes: w x h pixels of one colour, made by SDL_image itself.
std::string PngBytes(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  // The memory stream writes into this buffer and cannot grow it, so room is set aside first: the
  // raw pixels plus 4096 bytes for what PNG adds. A 16 x 16 picture gets 1024 + 4096 = 5120 bytes.
  std::string out(static_cast<size_t>(w * h * 4 + 4096), '\0');
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 keeps SDL_image from closing the stream, whose position is still needed.
  IMG_SavePNG_RW(s, rw, 0);
  // The write position is the length of the file, so this cuts off the unused tail. It must be
  // read before the stream is closed.
  out.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

TEST(MemoryPicture, NamesNeedThePrefixAndPicturesASizeAndRoom) {
  EXPECT_FALSE(SpriteAssets::AddPicture("icons/a", "bytes", 4, 4)) << "a name without the prefix could shadow a file";
  EXPECT_FALSE(SpriteAssets::AddPicture("memory:empty", "", 4, 4));
  EXPECT_FALSE(SpriteAssets::AddPicture("memory:nosize", "bytes", 0, 4));
  EXPECT_FALSE(SpriteAssets::AddPicture("memory:huge", std::string(SpriteAssets::kMaxMemoryPictureBytes + 1, 'x'), 4, 4));
  // The bytes are no real picture: adding and finding do not decode them, and the aspect of 8 / 4
  // = 2 comes from the size passed in.
  ASSERT_TRUE(SpriteAssets::AddPicture("memory:table/0", "bytes", 8, 4));
  const SpriteInfo* info = SpriteAssets::Find("memory:table/0");
  ASSERT_NE(info, nullptr);
  EXPECT_FLOAT_EQ(info->aspect(), 2.f);
  EXPECT_FALSE(info->svg);
  EXPECT_EQ(SpriteAssets::Find("memory:never-added"), nullptr);
  // Starts at 1 for table/0, so it is both the number of pictures held by this test and the next
  // free index. The loop ends at the first refusal.
  size_t added = 1;
  while (SpriteAssets::AddPicture("memory:table/" + std::to_string(added), "bytes", 4, 4)) ++added;
  EXPECT_LE(added, SpriteAssets::kMaxMemoryPictures) << "the table is bounded";
  EXPECT_TRUE(SpriteAssets::AddPicture("memory:table/0", "other", 4, 4)) << "a picture already held can be replaced";
  for (size_t i = 0; i < added; ++i) SpriteAssets::RemovePicture("memory:table/" + std::to_string(i));
  EXPECT_EQ(SpriteAssets::Find("memory:table/0"), nullptr);
  EXPECT_TRUE(SpriteAssets::AddPicture("memory:table/0", "bytes", 4, 4)) << "room again once pictures go";
  // The table is static and outlasts the test, so the last picture is taken out again.
  SpriteAssets::RemovePicture("memory:table/0");
}

class MemoryPictureDraw : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    sdl = UseOffscreenSdl(render, 160, 90);
    ASSERT_NE(sdl, nullptr);
    // Ten units over 90 pixels make 9 pixels per unit, so the 4 x 4 icon covers 36 x 36 pixels.
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::Rgb(0, 0, 0);
  }
  SdlBackend* sdl = nullptr;
};

TEST_F(MemoryPictureDraw, APictureFromMemoryDrawsLikeASprite) {
  ASSERT_TRUE(SpriteAssets::AddPicture("memory:draw/green", PngBytes(16, 16, 20, 200, 40), 16, 16));
  Object* o = Create("Icon");
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite = "memory:draw/green";
  s->size = {4, 4};
  Frames(1);
  uint32_t px = 0;
  SDL_Rect centre{sdl->width() / 2, sdl->height() / 2, 1, 1};
  // Reads a single pixel, hence the pitch of 4 bytes. In ARGB8888 green sits in bits 8 to 15 and
  // red in bits 16 to 23.
  SDL_RenderReadPixels(sdl->renderer(), &centre, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  EXPECT_NEAR(static_cast<int>((px >> 8) & 0xff), 200, 3) << "the picture's green at the centre";
  EXPECT_NEAR(static_cast<int>((px >> 16) & 0xff), 20, 3);
  EXPECT_FALSE(Log::Contains("sprite not found"));
}

}  // namespace
}  // namespace engine::test
