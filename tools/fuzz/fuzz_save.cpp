// Save files: the save manager's load path (unscrambling, the file's key and value lists)
// into a progress record, and the record's own text. A record that loads must store and
// load again unchanged.
#include <cstdint>

#include "FuzzSupport.h"
#include "foundation/GameDataSave.h"
#include "foundation/ISaveData.h"
#include "foundation/SaveGameManager.h"

using AFramework::SaveGameManager;

namespace {

struct Record : AFramework::ISaveData {
  GameDataSave value;
  std::string GetDataJson() override { return value.ToJsonText(); }
  bool SetData(const std::string& data, std::string& error) override {
    if (data.empty()) {
      value = GameDataSave{};
      return true;
    }
    return GameDataSave::FromJsonText(data, value, error);
  }
  void OnAllDataLoaded() override {}
  void RegisterSaveData() override {}
};

void RoundTrip(const GameDataSave& record) {
  GameDataSave again;
  std::string error;
  if (!GameDataSave::FromJsonText(record.ToJsonText(), again, error) || !(again == record)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = fuzz::PrivateDataFolder("save");
  static Record* record = [] {
    auto* r = new Record;
    SaveGameManager::I().RegisterMandatoryData("GameDataSave", r);
    return r;
  }();
  const std::string text = fuzz::Text(data, size);

  // The text as a record by itself.
  GameDataSave direct;
  std::string error;
  if (GameDataSave::FromJsonText(text, direct, error)) RoundTrip(direct);

  // The text as the content of a save file, scrambled with the device key as the game writes it.
  SaveGameManager& m = SaveGameManager::I();
  m.ResetCache();
  std::string file = text;
  m.SimpleEncrypt(file);
  fuzz::WriteFile(SaveGameManager::PathOf(SaveGameManager::MANDATORY_SAVE_NAME), file);
  record->value = GameDataSave{};
  m.Load(true, false, true);
  RoundTrip(record->value);
  return 0;
}
