// The picked photo: scaled to 194 x 194, kept as the picked texture and written as
// image.png in the data folder; bad or missing files are log lines, never a crash.
#include <filesystem>
#include <fstream>

#include "MetaFixture.h"
#include "meta/skins/OlderSkins.h"
#include "platform/core/Log.h"
#include "platform/data/DataDir.h"
#include "platform/input/Input.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprites.h"

using namespace meta_test;
using engine::Color;
using engine::Picture;

namespace {

class PickedPhotoTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    engine::Object* o = scene().CreateObject("Skins");
    pick = o->AddComponent<PickImageController>();
    shop = o->AddComponent<SkinSManager>();
    Run(0.05);
  }
  void TearDown() override {
    engine::SpriteAssets::RemovePicture(PickImageController::kPhotoSprite);
    MetaTest::TearDown();
  }
  /// Writes `bytes` to a file beside the test's data folder and returns its path.
  static std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (std::filesystem::path(DataDirForTests()) / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static bool Same(Color a, Color b) {
    auto byte = [](float v) { return static_cast<int>(v * 255.f + 0.5f); };
    return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b) && byte(a.a) == byte(b.a);
  }
  PickImageController* pick = nullptr;
  SkinSManager* shop = nullptr;
};

TEST_F(PickedPhotoTest, APhotoBecomesA194PixelSquarePngWithItsCornerColours) {
  // 3 x 2 pixels: red, green, blue on top; white, black, yellow below.
  const Color red = Color::Rgb(255, 0, 0), green = Color::Rgb(0, 255, 0), blue = Color::Rgb(0, 0, 255);
  const Color white = Color::Rgb(255, 255, 255), black = Color::Rgb(0, 0, 0), yellow = Color::Rgb(255, 255, 0);
  Picture photo;
  photo.width = 3, photo.height = 2;
  photo.rgba.resize(3 * 2 * 4);
  const Color colours[2][3] = {{red, green, blue}, {white, black, yellow}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) photo.Set(x, y, colours[y][x]);
  std::string png, err;
  ASSERT_TRUE(engine::EncodePng(photo, png, &err)) << err;
  pick->PickPhoto(Write("photo.png", png));

  ASSERT_TRUE(shop->SaveTexture());
  Picture saved;
  ASSERT_TRUE(engine::LoadPicture(PickImageController::PhotoPath(), saved, &err)) << err;
  EXPECT_EQ(saved.width, 194);
  EXPECT_EQ(saved.height, 194);
  EXPECT_TRUE(Same(saved.At(0, 0), red));
  EXPECT_TRUE(Same(saved.At(193, 0), blue));
  EXPECT_TRUE(Same(saved.At(0, 193), white));
  EXPECT_TRUE(Same(saved.At(193, 193), yellow));
  // Bilinear: the middle of the top row is (almost exactly) the green pixel's centre;
  // half-way down the left edge lies half-way between red and white.
  Color top = saved.At(97, 0);
  EXPECT_NEAR(top.g, 1.f, 0.01f);
  EXPECT_NEAR(top.r, 0.f, 0.01f);
  Color mid = saved.At(0, 97);
  EXPECT_NEAR(mid.r, 1.f, 0.01f);
  EXPECT_NEAR(mid.g, 0.5f, 0.03f);
  EXPECT_NEAR(mid.b, 0.5f, 0.03f);
  Color left = saved.At(48, 0);  // a quarter across: between red and green
  EXPECT_GT(left.r, 0.2f);
  EXPECT_GT(left.g, 0.2f);

  // Kept as the picked texture, drawn as a 194 x 194 sprite.
  EXPECT_EQ(pick->texture, PickImageController::kPhotoSprite);
  const engine::SpriteInfo* info = engine::SpriteAssets::Find(pick->texture);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->width, 194);
  EXPECT_EQ(info->height, 194);

  // The next start with skin 5 worn finds the saved photo again; with another skin it does not.
  pick->texture.clear();
  engine::SpriteAssets::RemovePicture(PickImageController::kPhotoSprite);
  gd->SetSkinSelectedID(1);
  pick->Start();
  EXPECT_EQ(pick->texture, "");
  gd->SetSkinSelectedID(5);
  pick->Start();
  EXPECT_EQ(pick->texture, PickImageController::kPhotoSprite);
  ASSERT_NE(engine::SpriteAssets::Find(pick->texture), nullptr);
}

TEST_F(PickedPhotoTest, NoOrABadPhotoIsALogLineAndChangesNothing) {
  struct Case {
    const char* what;
    std::string path;  // "" = nothing picked
    const char* logged;
  };
  const Case cases[] = {
      {"nothing picked", "", "no photo was picked"},
      {"missing file", (std::filesystem::path(DataDirForTests()) / "gone.png").string(), "gone.png: no such file"},
      {"not a picture", Write("notes.png", "these are not pixels"), "notes.png: not a picture"},
      {"empty file", Write("empty.jpg", ""), "empty.jpg: empty file"},
  };
  for (const Case& c : cases) {
    engine::Log::Clear();
    pick->texture = "before";
    if (!c.path.empty()) pick->PickPhoto(c.path);
    EXPECT_FALSE(shop->SaveTexture()) << c.what;
    EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.what;
    EXPECT_EQ(pick->texture, "before") << c.what;
    EXPECT_FALSE(std::filesystem::exists(PickImageController::PhotoPath())) << c.what;
  }
  // A broken image.png from an earlier run gives no texture, and says why.
  Write("image.png", "broken");
  engine::Log::Clear();
  EXPECT_FALSE(pick->LoadSavedPhoto());
  EXPECT_EQ(pick->texture, "");
  EXPECT_TRUE(engine::Log::Contains("image.png: not a picture"));
}

TEST_F(PickedPhotoTest, APictureDroppedOnTheWindowIsPickedAndSaved) {
  Picture photo;
  photo.width = photo.height = 1;
  photo.rgba = {10, 200, 30, 255};
  std::string png, err;
  ASSERT_TRUE(engine::EncodePng(photo, png, &err)) << err;
  engine::ScriptedInputSource& input = e->Module<engine::Input>().UseScriptedSource();
  input.DropFile(Write("dropped.png", png));
  Run(1.f / 60.f);
  EXPECT_EQ(pick->texture, PickImageController::kPhotoSprite);
  Picture saved;
  ASSERT_TRUE(engine::LoadPicture(PickImageController::PhotoPath(), saved, &err)) << err;
  EXPECT_EQ(saved.width, 194);
  EXPECT_TRUE(Same(saved.At(193, 193), Color::Rgb(10, 200, 30)));
}

}  // namespace
