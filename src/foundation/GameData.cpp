/*
 * Holds the player's progress in memory and ties it to the save manager, where it occupies one
 * slot under kRecordName. Waking claims that slot and asks for a load; the setters change Data
 * first and then save at once. The slot can pass between instances, so saving reclaims it when
 * needed and OnDestroy hands it back to the live one.
 */
#include "foundation/GameData.h"

#include <algorithm>

#include "foundation/GameSession.h"
#include "foundation/SaveGameManager.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

using AFramework::SaveGameManager;

namespace {

bool Contains(const std::vector<int32_t>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }

bool AddIfAbsent(std::vector<int32_t>& v, int id) {
  if (Contains(v, id)) return false;
  v.push_back(id);
  return true;
}

// Erases the first match only, which is enough while ids enter through AddIfAbsent. The result
// tells the caller whether a save is needed.
bool RemoveIfPresent(std::vector<int32_t>& v, int id) {
  auto it = std::find(v.begin(), v.end(), id);
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}

}  // namespace

namespace {
// The audio player's volume hook, a part of the engine's session.
struct VolumeHookPart {
  GameData::VolumeHook hook;
};
}  // namespace

float& GameData::HeathPlayer() { return GameSession::Current().heathPlayer; }
int GameData::TotalLevel() { return GameSession::Current().totalLevel; }
GameData::VolumeHook& GameData::ApplyVolumes() { return GameSession::Current().Part<VolumeHookPart>().hook; }

// Covers an instance destroyed without OnDestroy, so the manager does not keep a pointer to it.
GameData::~GameData() { SaveGameManager::I().Unregister(this); }

void GameData::Awake() {
  ManualSingletonMono<GameData>::Awake();
  // A copy on an object that is being thrown away (a second persistent object) stays out
  // of the save manager.
  if (object()->destroying()) return;
  LoadData();
}

void GameData::Start() {
  // Calling an empty std::function throws, so the hook is tested first.
  if (ApplyVolumes()) ApplyVolumes()(Data.MasterVolume, Data.MusicVolume, Data.SoundFXVolume);
}

void GameData::OnDestroy() {
  ManualSingletonMono<GameData>::OnDestroy();
  auto& manager = SaveGameManager::I();
  // An instance that does not hold the slot skips this, leaving the holder's registration alone.
  if (manager.Registered(kRecordName) == this) {
    manager.Unregister(this);
    // Hand the record slot back to the live instance, if another one holds the progress.
    if (GameData* live = I(); live && live != this) live->RegisterSaveData();
  }
}

bool GameData::SetData(const std::string& data, std::string& error) {
  // Empty text counts as success and resets all progress to the defaults.
  if (data.empty()) {
    Data = GameDataSave{};
    return true;
  }
  return GameDataSave::FromJsonText(data, Data, error);
}

bool GameData::SetData(const std::string& data) {
  std::string error;
  if (SetData(data, error)) return true;
  engine::Log::Error("GameData: " + error);
  return false;
}

void GameData::OnAllDataLoaded() { engine::Log::Info("All Data Loaded!!!"); }

void GameData::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kRecordName, this); }

void GameData::Save() {
  auto& manager = SaveGameManager::I();
  // The record written is the one being changed, even when a later GameData took the slot.
  if (manager.Registered(kRecordName) != this) RegisterSaveData();
  DataChanged = true;
  manager.Save(true, true, true);
}

void GameData::SaveData() {
  RegisterSaveData();
  Save();
}

void GameData::LoadData() {
  // Registers first, so the manager knows this record when it loads.
  RegisterSaveData();
  SaveGameManager::I().Load(true, true, true);
}

void GameData::SetLevelUnlocked(int v) {
  // With 41 levels, a request for 50 stores 41. A value lower than the stored one still replaces
  // it.
  Data.LevelUnlocked = std::min(v, TotalLevel());
  Save();
}

void GameData::UnlockSkin(int id) {
  // Unlocking id 5 twice saves once, because the second call finds it in the list.
  if (AddIfAbsent(Data.listSkinUnlocked, id)) Save();
}
void GameData::UnlockSkinPremium(int id) {
  if (AddIfAbsent(Data.listSkinPremiumUnlocked, id)) Save();
}
void GameData::LockSkin(int id) {
  if (RemoveIfPresent(Data.listSkinUnlocked, id)) Save();
}
// Premium unlocks have their own list, so an ordinary unlock of the same id stays.
void GameData::LockSkinPremium(int id) {
  if (RemoveIfPresent(Data.listSkinPremiumUnlocked, id)) Save();
}
bool GameData::CheckSkinUnlock(int id) const { return Contains(Data.listSkinUnlocked, id); }
bool GameData::CheckSkinUnlockPremium(int id) const { return Contains(Data.listSkinPremiumUnlocked, id); }
void GameData::SetOpenGift(int id) {
  if (AddIfAbsent(Data.listOpenGift, id)) Save();
}
bool GameData::GetOpenGift(int id) const { return Contains(Data.listOpenGift, id); }

TWINROLL_COMPONENT(GameData);
