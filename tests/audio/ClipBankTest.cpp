// Every sound of the game renders from the shipped recipes, within level limits; clips are
// known by length before they are rendered, and rendered once into the clip cache.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioModule.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

class ShippedRecipes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bank_ = new ClipBank;
    loaded_ = bank_->LoadFile(ClipBank::DefaultRecipePath());
    bank_->RenderAll();
  }
  static void TearDownTestSuite() {
    delete bank_;
    bank_ = nullptr;
  }
  static ClipBank* bank_;
  static bool loaded_;
};
ClipBank* ShippedRecipes::bank_ = nullptr;
bool ShippedRecipes::loaded_ = false;

}  // namespace

TEST_F(ShippedRecipes, TheRecipesNameTheGamesSoundsAndItsMusic) {
  ASSERT_TRUE(loaded_);
  EXPECT_EQ(bank_->SoundNames().size(), 71u);
  EXPECT_EQ(bank_->TrackNames(), std::vector<std::string>{"BG"});
  for (const char* n : {"jump", "button", "star", "heartShow3", "SwapBtn", "deadSfx", "winGame"})
    EXPECT_TRUE(bank_->Has(n)) << n;
}

TEST_F(ShippedRecipes, EveryClipsShapeIsKnownFromItsRecipeAlone) {
  // The null device plays clips for their length without samples: the length read from a
  // recipe must be the rendered one, to the frame.
  ASSERT_TRUE(loaded_);
  ClipBank fresh;
  ASSERT_TRUE(fresh.LoadFile(ClipBank::DefaultRecipePath()));
  EXPECT_EQ(fresh.samplesLoaded(), 0u);
  for (const std::string& name : bank_->Names()) {
    const AudioClip* known = fresh.Get(name);
    const AudioClip* rendered = bank_->Get(name);
    ASSERT_TRUE(known && rendered) << name;
    EXPECT_FALSE(known->hasSamples()) << name;
    EXPECT_EQ(known->frames(), rendered->frames()) << name;
    EXPECT_EQ(known->channels, rendered->channels) << name;
    EXPECT_EQ(known->loopable, rendered->loopable) << name;
  }
}

TEST_F(ShippedRecipes, EveryClipIsAudibleAndDoesNotClip) {
  ASSERT_TRUE(loaded_);
  for (const std::string& name : bank_->Names()) {
    SCOPED_TRACE(name);
    const AudioClip* c = bank_->Get(name);
    ASSERT_NE(c, nullptr);
    ClipStats s = AnalyseClip(*c);
    EXPECT_EQ(c->sampleRate, 44100);
    EXPECT_TRUE(c->channels == 1 || c->channels == 2);
    EXPECT_GT(s.duration, 0.01);
    if (!c->loopable) {
      EXPECT_LT(s.duration, 6.0);  // one-shots and jingles stay short
    }
    EXPECT_GT(s.peak, 0.05f);
    EXPECT_LE(s.peak, 0.99f);
    EXPECT_GT(s.rms, 0.02f);
  }
}

TEST_F(ShippedRecipes, MusicLoopsWithoutASeam) {
  ASSERT_TRUE(loaded_);
  const AudioClip* bg = bank_->Get("BG");
  ASSERT_NE(bg, nullptr);
  EXPECT_TRUE(bg->loopable);
  EXPECT_EQ(bg->channels, 2);
  EXPECT_GE(bg->duration(), 20.0);
  EXPECT_LE(bg->duration(), 40.0);
  // The step from the last frame to the first is no bigger than the steps inside the clip.
  const size_t n = bg->frames();
  for (int ch = 0; ch < 2; ++ch) {
    float largest = 0;
    for (size_t i = 1; i < n; ++i)
      largest = std::max(largest, std::fabs(bg->At(i * 2 + ch) - bg->At((i - 1) * 2 + ch)));
    float seam = std::fabs(bg->At(ch) - bg->At((n - 1) * 2 + ch));
    EXPECT_LE(seam, largest) << "channel " << ch;
    // And the start is not silent: the end carries on into it.
    float startLevel = 0;
    for (size_t i = 0; i < 2205; ++i) startLevel = std::max(startLevel, std::fabs(bg->At(i * 2 + ch)));
    EXPECT_GT(startLevel, 0.01f);
  }
}

TEST_F(ShippedRecipes, OneShotsAreShortAndJinglesLonger) {
  ASSERT_TRUE(loaded_);
  // A few names whose character the length tells: UI ticks are short, fanfares are not.
  for (const char* n : {"button", "Click", "jump", "Switch"}) EXPECT_LT(bank_->Get(n)->duration(), 0.25) << n;
  for (const char* n : {"Victory", "winGame", "BossAppear"}) EXPECT_GT(bank_->Get(n)->duration(), 1.5) << n;
  // heartShow2/3 are heartShow1 raised in pitch, same length.
  EXPECT_EQ(bank_->Get("heartShow1")->frames(), bank_->Get("heartShow3")->frames());
  EXPECT_NE(bank_->Get("heartShow1")->samples, bank_->Get("heartShow3")->samples);
}

namespace {

const char* kSmallRecipes = R"({"sounds": {
  "beep": {"layers": [{"wave": "sine", "freq": 880, "duration": 0.2, "release": 0.05}]},
  "hiss": {"layers": [{"wave": "noise", "duration": 0.1}]}}})";

class ClipCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tr_clip_cache_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  ClipBank Bank(const char* json = kSmallRecipes) {
    ClipBank b;
    b.SetCacheDir(dir_.string());
    std::string error;
    EXPECT_TRUE(b.LoadJson(json, &error)) << error;
    return b;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> v;
    std::error_code ec;
    for (auto& f : std::filesystem::directory_iterator(dir_, ec)) v.push_back(f.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(ClipCache, ARecipeIsRenderedOnceThenReadFromTheCache) {
  ClipBank first = Bank();
  const AudioClip* beep = first.Load("beep");
  ASSERT_TRUE(beep && beep->hasSamples());
  EXPECT_EQ(first.samplesLoaded(), 1u);  // only what was asked for
  ASSERT_EQ(Files().size(), 1u);
  const std::vector<int16_t> rendered = beep->samples;

  // A second bank reads the file: to show it is read and not rendered again, the cached
  // samples are changed on disk (same length) and come back changed.
  const std::filesystem::path file = dir_ / Files()[0];
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(-2, std::ios::end);
    f.write("\x11\x22", 2);
  }
  ClipBank second = Bank();
  const AudioClip* again = second.Load("beep");
  ASSERT_TRUE(again && again->hasSamples());
  ASSERT_EQ(again->samples.size(), rendered.size());
  EXPECT_EQ(again->samples.back(), static_cast<int16_t>(0x2211));
  EXPECT_TRUE(std::equal(rendered.begin(), rendered.end() - 1, again->samples.begin()));
}

TEST_F(ClipCache, ANewRecipeVersionOrADamagedFileIsRenderedAgain) {
  Bank().Load("beep");
  const std::vector<std::string> before = Files();
  ASSERT_EQ(before.size(), 1u);

  // A changed recipe has another fingerprint: a new file replaces the old one.
  ClipBank changed = Bank(R"({"sounds": {"beep": {"layers": [{"wave": "sine", "freq": 660, "duration": 0.2, "release": 0.05}]}}})");
  const AudioClip* c = changed.Load("beep");
  ASSERT_TRUE(c && c->hasSamples());
  const std::vector<std::string> after = Files();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after, before);

  // A cut-off file is not trusted: the clip is rendered and the file written whole again.
  const std::filesystem::path file = dir_ / after[0];
  const auto size = std::filesystem::file_size(file);
  std::filesystem::resize_file(file, size / 2);
  ClipBank again = Bank(R"({"sounds": {"beep": {"layers": [{"wave": "sine", "freq": 660, "duration": 0.2, "release": 0.05}]}}})");
  const AudioClip* d = again.Load("beep");
  ASSERT_TRUE(d && d->hasSamples());
  EXPECT_EQ(d->samples, c->samples);
  EXPECT_EQ(std::filesystem::file_size(file), size);
}

TEST_F(ClipCache, FillCacheWritesWhatIsMissingAndTheNullDeviceNeedsNoSamples) {
  RecipeBook book;
  std::string error;
  ASSERT_TRUE(ParseRecipeBook(std::string(kSmallRecipes), book, error)) << error;
  EXPECT_EQ(ClipBank::FillCache(book, dir_.string()), 2);
  EXPECT_EQ(ClipBank::FillCache(book, dir_.string()), 0);  // nothing left to make

  // Sounds played on the null device last their clips' length, with no sample made.
  Engine e;
  AudioModule& audio = e.Module<AudioModule>();
  audio.UseNullDevice();
  audio.SetClips(Bank());
  ASSERT_NE(audio.PlayOneShot("beep"), 0);
  ASSERT_NE(audio.PlayOneShot("hiss"), 0);
  EXPECT_EQ(audio.clips().samplesLoaded(), 0u);
  EXPECT_EQ(audio.clips().Get("beep")->frames(), ShapeOf(book.recipes.at("beep")).frames);
}
