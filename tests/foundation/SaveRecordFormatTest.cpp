// The save record's stored bytes do not drift: a record written today equals, byte for byte,
// the files kept in tests/foundation/fixtures/ (written by an earlier build of the game).
// Reading those files back gives the record they were made from.
#include <fstream>
#include <iterator>

#include "FoundationTestEnv.h"

using namespace foundation_test;
using AFramework::SaveGameManager;

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TWINROLL_SOURCE_DIR) + "/tests/foundation/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every field away from its default, with values that are easy to get wrong: floats with
// no short binary form, the int32 limits, text with quotes, escapes, non-ASCII letters and a
// broken UTF-8 byte (stored as U+FFFD), empty and long lists.
GameDataSave Unusual() {
  GameDataSave d;
  d.FirstOpen = true;
  d.Rated = true;
  d.isTutSwap = true;
  d.isTutDrag = false;
  d.Coin = 2147483647;
  d.Diamond = -2147483647 - 1;
  d.Heart = 0;
  d.MagnetTime = 0.1f;
  d.GetFreeHeart = 17;
  d.GetFreeMagnet = -3;
  d.CurrentLevel = 41;
  d.maxReachedLevel = 40;
  d.LevelUnlocked = 39;
  d.MaxUnlocked = 38;
  d.MuteAll = true;
  d.Music = false;
  d.SoundFX = false;
  d.Vibrate = false;
  d.MasterVolume = 1e-7f;
  d.MusicVolume = 0.333333343f;
  d.SoundFXVolume = 3.4e38f;
  d.skinSelectedID = 32;
  d.trySkinSelectedID = -100;
  d.rescueSkinID = 0;
  d.listSkinUnlocked = {0, 1, 5, 9, 32, 31, 2};
  d.listSkinPremiumUnlocked = {};
  d.listOpenGift = {2147483647, -1, 0};
  d.StartAngleSpin = -123.456f;
  d.TimeSpin = "5/1/2024 \"10:00\" \\ \xC3\xA9t\xC3\xA9 \xFF end";
  d.indexOfDayDaily = 6;
  d.dayClamReward = 7;
  d.day = 8;
  d.firstDay = 9;
  d.adsCountGift = 10;
  return d;
}

class SaveRecordFormatTest : public FoundationTest {};

TEST_F(SaveRecordFormatTest, FilesWrittenNowEqualTheFilesOfTheEarlierBuild) {
  GameData* gd = MakeGameData(engine());
  gd->SetCoin(77);  // the first file: becomes the "_" backup on the next save
  gd->Data = Unusual();
  gd->Save();
  EXPECT_EQ(ReadRaw(MainFile()), Fixture("save_main.bin"));
  EXPECT_EQ(ReadRaw(BackupFile()), Fixture("save_backup.bin"));
  EXPECT_EQ(gd->Data.ToJsonText(), Fixture("record_unusual.json"));
  EXPECT_EQ(GameDataSave{}.ToJsonText(), Fixture("record_default.json"));
}

TEST_F(SaveRecordFormatTest, FilesOfTheEarlierBuildLoadIntoTheSameRecord) {
  WriteRaw(MainFile(), Fixture("save_main.bin"));
  GameDataSave expected = Unusual();
  expected.TimeSpin = "5/1/2024 \"10:00\" \\ \xC3\xA9t\xC3\xA9 \xEF\xBF\xBD end";  // as stored
  EXPECT_EQ(MakeGameData(engine())->Data, expected);
}

}  // namespace

