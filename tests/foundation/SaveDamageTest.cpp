// Damaged save files: whatever is on the disk, loading gives the backup or the default
// record with a log line, and never crashes.
#include <chrono>
#include <functional>

#include "FoundationTestEnv.h"
#include "platform/core/Random.h"

using namespace foundation_test;
using AFramework::SaveGameManager;
using engine::Log;

namespace {

std::string Record(const std::string& json) {
  return R"({"_keys":["GameDataSave"],"_values":[)" + nlohmann::json(json).dump() + "]}";
}

struct Damage {
  const char* name;
  // Makes the damaged file's bytes (as stored) from a good stored file.
  std::function<std::string(const std::string& good)> make;
};

std::string Scrambled(const std::string& plain, const std::string& key = kDeviceId) {
  std::string b = plain;
  SaveGameManager::SimpleEncrypt(b, key);
  return b;
}

std::string RandomBytes(size_t n, uint64_t seed) {
  engine::Rng rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng.Next() & 0xFF);
  return s;
}

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> d = {
      {"truncated", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
      {"one byte", [](const std::string& g) { return g.substr(0, 1); }},
      {"random bytes", [](const std::string& g) { return RandomBytes(g.size(), 7); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"wrong device key",
       [](const std::string& g) {
         std::string plain = g;
         SaveGameManager::SimpleEncrypt(plain, kDeviceId);
         return Scrambled(plain, "not-this-device");
       }},
      {"not scrambled", [](const std::string& g) {
         std::string plain = g;
         SaveGameManager::SimpleEncrypt(plain, kDeviceId);
         return plain;
       }},
      {"a JSON list", [](const std::string&) { return Scrambled("[1,2,3]"); }},
      {"no _values", [](const std::string&) { return Scrambled(R"({"_keys":["GameDataSave"]})"); }},
      {"_keys not a list", [](const std::string&) { return Scrambled(R"({"_keys":"GameDataSave","_values":[]})"); }},
      {"lists of different length",
       [](const std::string&) { return Scrambled(R"({"_keys":["GameDataSave","x"],"_values":["{}"]})"); }},
      {"value not a text", [](const std::string&) { return Scrambled(R"({"_keys":["GameDataSave"],"_values":[{}]})"); }},
      {"record not an object", [](const std::string&) { return Scrambled(Record("[1]")); }},
      {"record not JSON", [](const std::string&) { return Scrambled(Record("{\"Coin\":")); }},
      {"field of the wrong type", [](const std::string&) { return Scrambled(Record(R"({"Coin":"lots"})")); }},
      {"integer out of range", [](const std::string&) { return Scrambled(Record(R"({"Heart":99999999999})")); }},
      {"list with a text", [](const std::string&) { return Scrambled(Record(R"({"listSkinUnlocked":[0,"1"]})")); }},
      {"record twice",
       [](const std::string&) { return Scrambled(R"({"_keys":["GameDataSave","GameDataSave"],"_values":["{}","{}"]})"); }},
      {"deep nesting", [](const std::string&) { return Scrambled(std::string(200000, '[') + std::string(200000, ']')); }},
      {"huge file", [](const std::string&) { return RandomBytes(SaveGameManager::kMaxFileBytes + 1024, 11); }},
  };
  return d;
}

class SaveDamageTest : public FoundationTest, public ::testing::WithParamInterface<size_t> {
 protected:
  // Two saves: the backup holds Coin 100, the main file Coin 200.
  void WriteTwoSaves() {
    auto e = MakeEngine("Writer");
    GameData* gd = MakeGameData(*e);
    gd->SetCoin(100);
    gd->SetCoin(200);
    goodMain_ = ReadRaw(MainFile());
    goodBackup_ = ReadRaw(BackupFile());
  }
  GameDataSave Load() {
    auto e = MakeEngine("Reader");
    return MakeGameData(*e)->Data;
  }
  std::string goodMain_, goodBackup_;
};

TEST_P(SaveDamageTest, DamagedMainFileGivesTheBackup) {
  const Damage& d = Damages()[GetParam()];
  WriteTwoSaves();
  WriteRaw(MainFile(), d.make(goodMain_));
  Log::Clear();
  GameDataSave loaded = Load();
  EXPECT_EQ(loaded.Coin, 100) << d.name;
  EXPECT_TRUE(Log::Contains("falling back to the backup")) << d.name;
  EXPECT_TRUE(Log::Contains("loaded the backup")) << d.name;

  // The next save must not rotate the damaged file over the good backup.
  {
    auto e = MakeEngine("Writer2");
    GameData* gd = MakeGameData(*e);
    gd->SetHeart(5);
  }
  EXPECT_EQ(ReadRaw(BackupFile()), goodBackup_) << d.name;
  GameDataSave after = Load();
  EXPECT_EQ(after.Coin, 100);
  EXPECT_EQ(after.Heart, 5);
}

TEST_P(SaveDamageTest, DamagedMainAndBackupGiveTheDefaults) {
  const Damage& d = Damages()[GetParam()];
  WriteTwoSaves();
  WriteRaw(MainFile(), d.make(goodMain_));
  WriteRaw(BackupFile(), d.make(goodBackup_));
  Log::Clear();
  EXPECT_EQ(Load(), GameDataSave{}) << d.name;
  EXPECT_TRUE(Log::Contains("starting from the default record")) << d.name;
}

INSTANTIATE_TEST_SUITE_P(Files, SaveDamageTest, ::testing::Range<size_t>(0, Damages().size()),
                         [](const auto& info) {
                           std::string n = Damages()[info.param].name;
                           for (auto& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST_F(FoundationTest, MissingMainFileGivesTheBackupAndKeepsIt) {
  {
    GameData* gd = MakeGameData(engine());
    gd->SetCoin(100);
    gd->SetCoin(200);
  }
  engine_.reset();
  // As a crash between the backup step and the new file would leave it.
  std::filesystem::remove(TestDataDir() + "/" + MainFile());
  std::string backup = ReadRaw(BackupFile());
  auto e = MakeEngine("Reader");
  GameData* gd = MakeGameData(*e);
  EXPECT_EQ(gd->Coin(), 100);
  EXPECT_TRUE(Log::Contains("is missing; loading the backup"));
  gd->SetCoin(300);
  EXPECT_EQ(ReadRaw(BackupFile()), backup);
}

TEST_F(FoundationTest, ValidFileWithoutTheRecordGivesTheDefaults) {
  WritePlain(MainFile(), R"({"_keys":[],"_values":[]})");
  GameData* gd = MakeGameData(engine());
  EXPECT_EQ(gd->Data, GameDataSave{});
  EXPECT_TRUE(Log::Contains("holds no record GameDataSave"));
}

// Seeded mutations of a valid save: loading never crashes; what it gives is either the
// backup (with the fallback logged) or a record read from the mutated file.
TEST_F(FoundationTest, LoaderSurvivesMutatedFiles) {
  GameData* gd = MakeGameData(engine());
  gd->SetCoin(100);
  gd->UnlockSkin(7);
  gd->SetCoin(200);
  GameDataSave backupRecord = gd->Data;  // the last save turns this one into the backup
  gd->SetTimeSpin("2024-01-02");
  std::string plain = ReadPlain(MainFile());

  engine::Log::SetEchoLevel(99);  // thousands of expected error lines
  engine::Rng rng(20240501);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  int iterations = 0, fellBack = 0;
  for (; iterations < 10000 && std::chrono::steady_clock::now() < deadline; ++iterations) {
    std::string m = plain;
    int edits = rng.Range(1, 5);
    for (int k = 0; k < edits && !m.empty(); ++k) {
      size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(m.size())));
      switch (rng.Range(0, 6)) {
        case 0: m[at] = static_cast<char>(rng.Next() & 0xFF); break;                          // any byte
        case 1: m[at] = "{}[]\",:\\0123456789-.etrufalsn"[rng.Range(0, 30)]; break;           // a JSON byte
        case 2: m.insert(at, 1, static_cast<char>(rng.Range(32, 127))); break;                 // insert
        case 3: m.erase(at, static_cast<size_t>(rng.Range(1, 40))); break;                     // delete a run
        case 4: m.resize(at); break;                                                           // truncate
        case 5: m.insert(at, m.substr(at, static_cast<size_t>(rng.Range(1, 60)))); break;      // duplicate a run
      }
    }
    WritePlain(MainFile(), m);
    Log::Clear();
    SaveGameManager::I().Load(true, false, false);
    if (Log::Contains("falling back to the backup")) {
      ++fellBack;
      ASSERT_EQ(gd->Data, backupRecord) << "iteration " << iterations;
    } else {
      // Read from the mutated file: it must survive being written and read again.
      GameDataSave again;
      std::string error;
      ASSERT_TRUE(GameDataSave::FromJsonText(gd->Data.ToJsonText(), again, error)) << error;
      ASSERT_EQ(again, gd->Data);
    }
  }
  engine::Log::SetEchoLevel(static_cast<int>(engine::LogLevel::Warning));
  std::printf("mutations: %d, fell back to the backup: %d\n", iterations, fellBack);
  EXPECT_GT(iterations, 500);
  EXPECT_GT(fellBack, iterations / 4);  // most mutations break the file; the loop must reach the fallback
  EXPECT_LT(fellBack, iterations);      // ... and some must still parse
}

}  // namespace
