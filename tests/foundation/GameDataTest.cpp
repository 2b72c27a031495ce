/*
 * Checks how player progress travels from GameData setters through the save manager to the disk
 * and back. The typical test starts in an emptied data directory, changes a GameData, then
 * inspects the stored files or loads them into a second GameData and compares the records. The
 * save manager, the log, the environment variables and the static hooks are shared by the whole
 * program, so tests that alter the variables or the volume hook put them back. The last two tests
 * need no engine: they pin configuration constants and the scrambling functions.
 */
#include <gmock/gmock.h>

#include "FoundationTestEnv.h"
#include "foundation/GameConfiguration.h"
#include "foundation/GameConfig.h"
#include "foundation/ToastMgr.h"

using namespace foundation_test;
using AFramework::SaveGameManager;
using engine::Log;

namespace {

// The stored record text of a fresh install, field for field in the stored order.
const char* kFreshRecord =
    R"({"FirstOpen":false,"Rated":false,"isTutSwap":false,"isTutDrag":false,"Coin":0,"Diamond":0,"Heart":2,)"
    R"("MagnetTime":0.0,"GetFreeHeart":-1,"GetFreeMagnet":-1,"CurrentLevel":1,"maxReachedLevel":0,"LevelUnlocked":-1,)"
    R"("MaxUnlocked":0,"MuteAll":false,"Music":true,"SoundFX":true,"Vibrate":true,"MasterVolume":1.0,"MusicVolume":1.0,)"
    R"("SoundFXVolume":1.0,"skinSelectedID":1,"trySkinSelectedID":100,"rescueSkinID":-1,"listSkinUnlocked":[0,1],)"
    R"("listSkinPremiumUnlocked":[0],"listOpenGift":[],"StartAngleSpin":0.0,"TimeSpin":"","indexOfDayDaily":0,)"
    R"("dayClamReward":0,"day":0,"firstDay":0,"adsCountGift":0})";

// The save file around one record text.
std::string FileText(const std::string& record) {
  // The record is stored as a text inside the outer JSON, so dump() adds quotes and escapes:
  // {"Coin":5} becomes "{\"Coin\":5}".
  return R"({"_keys":["GameDataSave"],"_values":[)" + nlohmann::json(record).dump() + "]}";
}

class GameDataTest : public FoundationTest {
 protected:
  // A second GameData, as the next run of the game would create it.
  GameDataSave Reloaded() {
    // This engine lives only for the call. The returned record is copied out before the engine and
    // its GameData are destroyed, while the test's own GameData stays alive.
    auto e = MakeEngine("Reload");
    return MakeGameData(*e)->Data;
  }
};

TEST_F(GameDataTest, FreshInstallStartsFromTheDefaultRecord) {
  GameData* gd = MakeGameData(engine());
  ASSERT_EQ(GameData::I(), gd);
  EXPECT_EQ(gd->Heart(), 2);
  EXPECT_EQ(gd->Coin(), 0);
  EXPECT_EQ(gd->CurrentLevel(), 1);
  EXPECT_EQ(gd->LevelUnlocked(), -1);
  EXPECT_THAT(gd->Data.listSkinUnlocked, ::testing::ElementsAre(0, 1));
  EXPECT_THAT(gd->Data.listSkinPremiumUnlocked, ::testing::ElementsAre(0));
  EXPECT_EQ(gd->SkinSelectedID(), 1);
  EXPECT_TRUE(gd->CheckSkinSelected(1));
  EXPECT_EQ(gd->LastSelectedSkin(), 100);
  EXPECT_TRUE(gd->Music() && gd->SoundFX() && gd->Vibrate());
  EXPECT_FLOAT_EQ(gd->MasterVolume(), 1);
  EXPECT_FLOAT_EQ(gd->MusicVolume(), 1);
  EXPECT_FLOAT_EQ(gd->SoundFXVolume(), 1);
  // Comparing the whole text also pins the field order and the way floats are printed, such as 1.0
  // rather than 1.
  EXPECT_EQ(gd->Data.ToJsonText(), kFreshRecord);
  EXPECT_TRUE(Log::Contains("All Data Loaded!!!"));
  EXPECT_FALSE(FileExists(MainFile()));  // loading writes nothing
  EXPECT_FLOAT_EQ(GameData::HeathPlayer(), 3);
}

TEST_F(GameDataTest, StoredFileHasTheSharedFormat) {
  GameData* gd = MakeGameData(engine());
  gd->SetCoin(55);
  std::string expected = kFreshRecord;
  // The 8 is the length of "Coin":0 with its quotes, so just that pair is swapped and the comma
  // after it stays.
  expected.replace(expected.find(R"("Coin":0)"), 8, R"("Coin":55)");
  EXPECT_EQ(ReadPlain(MainFile()), FileText(expected));
  // The scrambling is the exclusive-or with the device identifier's bytes, repeating.
  std::string raw = ReadRaw(MainFile());
  std::string plain = FileText(expected);
  ASSERT_EQ(raw.size(), plain.size());
  const std::string key = kDeviceId;
  // The key has 36 characters, so byte 36 of the file meets key[0] again. The cast is needed
  // because ^ on two chars gives an int.
  for (size_t i = 0; i < raw.size(); ++i) ASSERT_EQ(raw[i], static_cast<char>(plain[i] ^ key[i % key.size()])) << i;
}

TEST_F(GameDataTest, FileWrittenByAnotherCopyLoads) {
  // Written elsewhere: a subset of fields (others keep their defaults), an unknown field,
  // floats as another writer prints them.
  WritePlain(MainFile(), FileText(R"({"Coin":1234,"Heart":7,"MasterVolume":0.25,"listOpenGift":[3,4],)"
                                   R"("TimeSpin":"2024-05-01 10:00","SomethingNew":true,"CurrentLevel":12})"));
  GameData* gd = MakeGameData(engine());
  EXPECT_EQ(gd->Coin(), 1234);
  EXPECT_EQ(gd->Heart(), 7);
  EXPECT_FLOAT_EQ(gd->MasterVolume(), 0.25f);
  // Asks whether 4 is in the stored list [3,4]; it is not a position in the list.
  EXPECT_TRUE(gd->GetOpenGift(4));
  EXPECT_EQ(gd->TimeSpin(), "2024-05-01 10:00");
  EXPECT_EQ(gd->CurrentLevel(), 12);
  EXPECT_EQ(gd->SkinSelectedID(), 1);
  gd->SetMusicVolume(0.1f);
  // The backslashes are part of the expected text, because the record sits escaped inside the
  // outer JSON. The float must print as 0.1, not as the longer digits it gets when widened to a
  // double.
  EXPECT_THAT(ReadPlain(MainFile()), ::testing::HasSubstr(R"(\"MusicVolume\":0.1,)"));
}

TEST_F(GameDataTest, EverySetterSavesAndTheRecordRoundTrips) {
  GameData* gd = MakeGameData(engine());
  gd->SetFirstOpen(true);
  gd->SetIsTutSwap(true);
  gd->SetIsTutDrag(true);
  gd->SetRated(true);
  gd->SetCoin(-5);
  gd->SetDiamond(9);
  gd->SetHeart(4);
  gd->SetMagnetTime(1.5f);
  gd->SetGetFreeHeart(3);
  gd->SetGetFreeMagnet(2);
  gd->SetCurrentLevel(7);
  gd->SetMaxReachedLevel(6);
  gd->SetLevelUnlocked(5);
  gd->SetMaxUnlocked(8);
  gd->SetMuteAll(true);
  gd->SetMusic(false);
  gd->SetSoundFX(false);
  gd->SetVibrate(false);
  gd->SetMasterVolume(0.5f);
  gd->SetMusicVolume(0.3f);
  gd->SetSoundFXVolume(0.7f);
  gd->SetSkinSelectedID(12);
  gd->SetRescueSkinID(14);
  gd->SetLastSelectedSkin(20);
  gd->SetStartAngleSpin(123.25f);
  // The escapes are two-byte UTF-8 letters, so this also covers text outside ASCII.
  gd->SetTimeSpin("spin \xC3\xA9t\xC3\xA9");
  gd->SetIndexOfDayDaily(2);
  gd->SetDayClamReward(3);
  gd->SetDay(4);
  gd->SetFirstDay(5);
  gd->SetAdsCountGift(6);
  gd->UnlockSkin(9);
  gd->UnlockSkinPremium(9);
  gd->SetOpenGift(2);
  // One comparison covers all the setters above: a value that reached memory but not the file
  // makes the reloaded record differ.
  GameDataSave expected = gd->Data;
  EXPECT_EQ(Reloaded(), expected);
  // 123.25 has an exact binary form, so the float widens to the same double and an exact
  // comparison works.
  EXPECT_EQ(gd->ToJson()["StartAngleSpin"].get<double>(), 123.25);
  // Fields keep the stored order. With keys sorted by name, Coin would come before FirstOpen.
  EXPECT_EQ(gd->ToJson().begin().key(), "FirstOpen");
  // A finished save clears the flag; the write failure test below shows it staying set.
  EXPECT_FALSE(gd->DataChanged);
}

TEST_F(GameDataTest, LevelUnlockedIsCappedAtTheLevelCountCurrentLevelIsNot) {
  GameData* gd = MakeGameData(engine());
  EXPECT_EQ(GameData::TotalLevel(), 41);  // before the level configuration exists
  gd->SetLevelUnlocked(500);
  EXPECT_EQ(gd->LevelUnlocked(), 41);
  // TotalLevel() gives access to the shared count itself, so assigning to it moves the cap: 31 is
  // then stored as 30, while 12 stays 12.
  GameConfiguration::TotalLevel() = 30;  // the level configuration read a list of 30
  gd->SetLevelUnlocked(31);
  EXPECT_EQ(gd->LevelUnlocked(), 30);
  gd->SetLevelUnlocked(12);
  EXPECT_EQ(gd->LevelUnlocked(), 12);
  gd->SetCurrentLevel(500);
  EXPECT_EQ(gd->CurrentLevel(), 500);
  // Loading does not cap the current level either.
  EXPECT_EQ(Reloaded().CurrentLevel, 500);
}

TEST_F(GameDataTest, ListChangesSaveOnlyWhenTheListChanges) {
  GameData* gd = MakeGameData(engine());
  // A fresh record owns skins 0 and 1 and premium skin 0, so none of these four calls changes a
  // list, and no file may appear.
  gd->UnlockSkin(1);  // already owned
  gd->LockSkin(7);    // not owned
  gd->LockSkinPremium(7);
  gd->UnlockSkinPremium(0);
  EXPECT_FALSE(FileExists(MainFile()));

  gd->UnlockSkin(5);
  ASSERT_TRUE(FileExists(MainFile()));
  EXPECT_TRUE(gd->CheckSkinUnlock(5));
  // Removing the files first makes the next existence check show whether the following call saved.
  SaveGameManager::I().DeleteAll();
  gd->SetOpenGift(3);
  EXPECT_TRUE(FileExists(MainFile()));
  SaveGameManager::I().DeleteAll();
  // Gift 3 is already in the list, so the deleted file must not come back.
  gd->SetOpenGift(3);
  EXPECT_FALSE(FileExists(MainFile()));
  gd->LockSkin(5);
  EXPECT_FALSE(gd->CheckSkinUnlock(5));
  EXPECT_TRUE(FileExists(MainFile()));
}

TEST_F(GameDataTest, SaveKeepsThePreviousFileAsBackup) {
  GameData* gd = MakeGameData(engine());
  gd->SetCoin(10);
  // The first save finds no earlier file to keep.
  EXPECT_FALSE(FileExists(BackupFile()));
  std::string first = ReadRaw(MainFile());
  gd->SetCoin(20);
  // The backup is the previous main file byte for byte: after saving 20 it holds the file with 10,
  // and after saving 30 the file with 20.
  EXPECT_EQ(ReadRaw(BackupFile()), first);
  std::string second = ReadRaw(MainFile());
  gd->SetCoin(30);
  EXPECT_EQ(ReadRaw(BackupFile()), second);
  EXPECT_EQ(Reloaded().Coin, 30);
}

TEST_F(GameDataTest, SaveFromAnotherDeviceDoesNotDecode) {
  GameData* gd = MakeGameData(engine());
  gd->SetCoin(777);
  // The second save creates a backup, so the load under the other identifier has two files to fail
  // on.
  gd->SetCoin(778);
  // Destroys the GameData too, so gd must not be used below this line.
  engine_.reset();

  setenv("TWINROLL_DEVICE_ID", "another-device-5521", 1);
  // Each change of the identifier is followed by this call, so that no key kept from the previous
  // one is used.
  SaveGameManager::I().ResetCache();
  Log::Clear();
  EXPECT_EQ(Reloaded(), GameDataSave{});
  EXPECT_TRUE(Log::Contains("starting from the default record"));

  // The files were left as they were: on the device that wrote them they still load.
  setenv("TWINROLL_DEVICE_ID", kDeviceId, 1);
  SaveGameManager::I().ResetCache();
  // Getting 778, the newer value, shows that the failed load neither replaced the main file nor
  // fell back for good to 777.
  EXPECT_EQ(Reloaded().Coin, 778);
}

TEST_F(GameDataTest, SecondGameDataDoesNotTakeOverButChangesStillSave) {
  GameData* first = MakeGameData(engine(), "first");
  first->SetCoin(5);
  GameData* second = MakeGameData(engine(), "second");  // loads the same progress, is not the instance
  EXPECT_EQ(GameData::I(), first);
  EXPECT_EQ(second->Coin(), 5);
  first->SetCoin(6);  // the slot in the save manager went to `second`; the change must still be written
  EXPECT_EQ(Reloaded().Coin, 6);
  // A frame is run after Destroy before first is used again, so the next save happens with second
  // gone.
  engine::Object::Destroy(second->object());
  engine().Frame(0.016f);
  first->SetHeart(9);
  EXPECT_EQ(Reloaded().Heart, 9);
  // By now second and two reloaded GameData objects have come and gone, and the slot must be back
  // with the one still alive.
  EXPECT_EQ(SaveGameManager::I().Registered(GameData::kRecordName), first);
}

TEST_F(GameDataTest, WriteFailureIsLoggedAndRetriedOnTheNextSave) {
  GameData* gd = MakeGameData(engine());
  gd->SetCoin(1);
  // A non-empty directory where the backup goes: the previous file cannot become the backup.
  std::filesystem::create_directories(TestDataDir() + "/" + BackupFile() + "/x");
  // Cleared so that an error line found below must come from the failing save.
  Log::Clear();
  gd->SetCoin(2);
  // A failed save does not undo the change in memory; DataChanged stays set to mark it as still
  // unsaved.
  EXPECT_EQ(gd->Coin(), 2);
  EXPECT_TRUE(gd->DataChanged);
  bool errorLogged = false;
  for (auto& l : Log::Lines()) errorLogged |= l.level == engine::LogLevel::Error;
  EXPECT_TRUE(errorLogged);
  // The old main file must survive a failed backup step, so a reload still gives 1.
  EXPECT_EQ(Reloaded().Coin, 1);
  std::filesystem::remove_all(TestDataDir() + "/" + BackupFile());
  // No setter is called here: the pending 2 is written by the manager alone once the obstacle is
  // gone.
  EXPECT_TRUE(SaveGameManager::I().Save(true, true, true));
  EXPECT_EQ(Reloaded().Coin, 2);
}

TEST_F(GameDataTest, ThePlayerIsToldOncePerRunWhenProgressCannotBeSaved) {
  namespace fs = std::filesystem;
  // Each case breaks a different step of saving, and the loop expects the same single message from
  // all of them.
  struct Case {
    const char* name;
    std::function<void()> breakIt;  // after a first good save
  };
  const std::string dir = TestDataDir();
  const Case cases[] = {
      {"the data folder cannot be made",
       [&] {
         // Its parent is a file: the folder can neither be found nor created.
         std::ofstream(dir + "/plain-file") << "x";
         setenv("TWINROLL_DATA_DIR", (dir + "/plain-file/data").c_str(), 1);
       }},
      {"the backup cannot be made", [&] { fs::create_directories(dir + "/" + BackupFile() + "/x"); }},
      {"the file cannot be written",
       [&] {
         // The saved file has to go first, since a directory cannot be created under the name of
         // an existing regular file.
         fs::remove(dir + "/" + MainFile());
         fs::create_directories(dir + "/" + MainFile() + "/x");  // a folder where the file goes
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the obstacle the previous case left in the directory, so the first save below can
    // succeed.
    ResetWorld();
    auto e = MakeEngine("Toasts");
    auto* toasts = e->scenes().activeScene()->CreateObject("Toast")->AddComponent<ToastMgr>();
    toasts->Drain();  // whatever earlier tests left queued
    ToastMgr::ClearRecords();
    GameData* gd = MakeGameData(*e);
    gd->SetCoin(1);
    // A frame runs before the records are read, so a toast still waiting in the queue would have
    // had its chance to show.
    e->Frame(0.016f);
    EXPECT_TRUE(ToastMgr::ToastRecords().empty());
    EXPECT_FALSE(SaveGameManager::I().WriteFailed());

    c.breakIt();
    gd->SetCoin(2);
    gd->SetHeart(5);  // a second failure in the same run says nothing more
    e->Frame(0.016f);
    // ASSERT leaves the test here if the list is empty, before element 0 is read.
    ASSERT_EQ(ToastMgr::ToastRecords().size(), 1u);
    EXPECT_EQ(ToastMgr::ToastRecords()[0].text, "Progress cannot be saved");
    EXPECT_TRUE(SaveGameManager::I().WriteFailed());
    // A third failure, now in a later frame, must still leave the count at one.
    gd->SetHeart(6);
    e->Frame(0.016f);
    EXPECT_EQ(ToastMgr::ToastRecords().size(), 1u);
    // The first case pointed the variable at a folder that cannot exist; it is put back before
    // this engine is destroyed and the next case begins.
    setenv("TWINROLL_DATA_DIR", dir.c_str(), 1);
  }
}

TEST_F(GameDataTest, VolumesGoToTheAudioPlayerOnTheFirstFrame) {
  // The -1 values would show that the hook was not called. The three volumes in the file differ,
  // so swapped arguments would show as well.
  float got[3] = {-1, -1, -1};
  GameData::ApplyVolumes() = [&](float a, float b, float c) { got[0] = a, got[1] = b, got[2] = c; };
  // The file has to be in place before MakeGameData, which loads at once.
  WritePlain(MainFile(), FileText(R"({"MasterVolume":0.5,"MusicVolume":0.25,"SoundFXVolume":0.75})"));
  MakeGameData(engine());
  engine().Frame(0.016f);
  // The hook holds a reference to the local array got, so it must be emptied before this function
  // returns.
  GameData::ApplyVolumes() = {};
  EXPECT_FLOAT_EQ(got[0], 0.5f);
  EXPECT_FLOAT_EQ(got[1], 0.25f);
  EXPECT_FLOAT_EQ(got[2], 0.75f);
}

TEST(GameConfigTable, Constants) {
  EXPECT_EQ(GameConfig::DailyReward[3], 5000);
  // With 33 entries the valid skin indexes run from 0 to 32.
  EXPECT_EQ(GameConfig::SkinType.size(), 33u);
  EXPECT_EQ(GameConfig::SkinCost[18], 100000);
  EXPECT_EQ(GameConfig::SkinCost[28], 150000);
  EXPECT_EQ(GameConfig::idSkinGift.back(), 23);
  EXPECT_EQ(GameConfig::CostRevive, 100);
  // The lengths guard the file names against accidental edits, since a renamed file would leave
  // existing progress unread.
  EXPECT_EQ(std::string(SaveGameManager::MANDATORY_SAVE_NAME).size(), 27u);
  EXPECT_EQ(std::string(SaveGameManager::OPTIONAL_SAVE_NAME).size(), 25u);
}

TEST(SaveScrambling, Base64RoundTripAndSelfInverse) {
  auto& m = SaveGameManager::I();
  std::string text = "{\"a\":\"h\xC3\xA9llo\"}";
  std::string b64 = m.StringToEncryptBase64(text);
  EXPECT_EQ(m.EncryptBase64ToString(b64), text);
  std::string bytes = text;
  // The key is shorter than the 14-byte text and repeats. The first byte, '{' (0x7B), with 'k'
  // (0x6B) gives 0x10, and the second pass turns it back into 0x7B.
  SaveGameManager::SimpleEncrypt(bytes, "k3y");
  // Without this check a function that does nothing would pass the round trip.
  EXPECT_NE(bytes, text);
  SaveGameManager::SimpleEncrypt(bytes, "k3y");
  EXPECT_EQ(bytes, text);
}

}  // namespace
