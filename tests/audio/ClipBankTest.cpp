// Every sound of the game renders from the shipped recipes, within level limits.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/ClipBank.h"
#include "platform/audio/SoundNames.h"

using namespace engine;

namespace {

class ShippedRecipes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bank_ = new ClipBank;
    loaded_ = bank_->LoadFile(ClipBank::DefaultRecipePath());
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

TEST_F(ShippedRecipes, EveryGameNameHasARecipe) {
  ASSERT_TRUE(loaded_);
  EXPECT_EQ(kSoundNames.size(), 71u);
  EXPECT_TRUE(bank_->MissingNames().empty()) << "first missing: " << bank_->MissingNames().front();
  // And nothing in the file is a name the game never plays (a typo would hide that way).
  for (const std::string& n : bank_->Names()) EXPECT_TRUE(IsKnownClipName(n)) << n;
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
    EXPECT_TRUE(s.finite);
    EXPECT_GT(s.peak, 0.05f);
    EXPECT_LE(s.peak, 0.99f);
    EXPECT_GT(s.rms, 0.02f);
  }
}

TEST_F(ShippedRecipes, MusicLoopsWithoutASeam) {
  ASSERT_TRUE(loaded_);
  const AudioClip* bg = bank_->Get(kMusicBG);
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
      largest = std::max(largest, std::fabs(bg->samples[i * 2 + ch] - bg->samples[(i - 1) * 2 + ch]));
    float seam = std::fabs(bg->samples[ch] - bg->samples[(n - 1) * 2 + ch]);
    EXPECT_LE(seam, largest) << "channel " << ch;
    // And the start is not silent: the end carries on into it.
    float startLevel = 0;
    for (size_t i = 0; i < 2205; ++i) startLevel = std::max(startLevel, std::fabs(bg->samples[i * 2 + ch]));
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
