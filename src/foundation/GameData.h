// The persistent manager of the player's progress. It loads the saved record when it is
// created and writes the whole record on every change: each setter saves at once. No
// setter posts an event; callers post UpdateData (or TrialSkin) themselves.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/GameDataSave.h"
#include "foundation/ISaveData.h"
#include "foundation/ManualSingletonMono.h"

class GameData : public AFramework::ManualSingletonMono<GameData>, public AFramework::ISaveData {
 public:
  TR_COMPONENT(GameData)

  /// Name of the record in the save file.
  static constexpr const char* kRecordName = "GameDataSave";
  /// Full health of the shared health pool (kept in the engine's session).
  static float& HeathPlayer();
  /// The level count that caps LevelUnlocked (GameConfiguration.TotalLevel: 41 until the
  /// level configuration reads its list).
  static int TotalLevel();
  using VolumeHook = std::function<void(float master, float music, float soundFX)>;
  /// Applies the saved volumes to the audio player on the first frame (installed by the
  /// audio player; kept in the engine's session).
  static VolumeHook& ApplyVolumes();

  /// The record.
  GameDataSave Data;

  ~GameData() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ISaveData
  std::string GetDataJson() override { return Data.ToJsonText(); }
  bool SetData(const std::string& data, std::string& error) override;
  void OnAllDataLoaded() override;
  void RegisterSaveData() override;
  /// SetData that logs a text it cannot read.
  bool SetData(const std::string& data);
  GameDataSave& GetData() { return Data; }

  /// The whole record as JSON by field name (field order of the save file).
  nlohmann::ordered_json ToJson() const { return Data.ToJson(); }

  /// Marks the record changed and writes it (with backup).
  void Save();
  /// Registers again, then saves.
  void SaveData();
  /// Registers, then loads every registry.
  void LoadData();

  // Accessors: getter Name(), setter SetName(v) (each setter saves).
#define TR_GAMEDATA_FIELD(Type, Name, field) \
  Type Name() const { return Data.field; }   \
  void Set##Name(Type v) {                   \
    Data.field = v;                          \
    Save();                                  \
  }
  TR_GAMEDATA_FIELD(bool, FirstOpen, FirstOpen)
  TR_GAMEDATA_FIELD(bool, IsTutSwap, isTutSwap)
  TR_GAMEDATA_FIELD(bool, IsTutDrag, isTutDrag)
  TR_GAMEDATA_FIELD(int, CurrentLevel, CurrentLevel)
  TR_GAMEDATA_FIELD(int, AdsCountGift, adsCountGift)
  TR_GAMEDATA_FIELD(int, MaxUnlocked, MaxUnlocked)
  TR_GAMEDATA_FIELD(int, Coin, Coin)
  TR_GAMEDATA_FIELD(int, Diamond, Diamond)
  TR_GAMEDATA_FIELD(int, Heart, Heart)
  TR_GAMEDATA_FIELD(float, MagnetTime, MagnetTime)
  TR_GAMEDATA_FIELD(int, GetFreeHeart, GetFreeHeart)
  TR_GAMEDATA_FIELD(int, GetFreeMagnet, GetFreeMagnet)
  TR_GAMEDATA_FIELD(bool, Rated, Rated)
  TR_GAMEDATA_FIELD(bool, MuteAll, MuteAll)
  TR_GAMEDATA_FIELD(bool, Vibrate, Vibrate)
  TR_GAMEDATA_FIELD(bool, Music, Music)
  TR_GAMEDATA_FIELD(bool, SoundFX, SoundFX)
  TR_GAMEDATA_FIELD(float, MasterVolume, MasterVolume)
  TR_GAMEDATA_FIELD(float, MusicVolume, MusicVolume)
  TR_GAMEDATA_FIELD(float, SoundFXVolume, SoundFXVolume)
  TR_GAMEDATA_FIELD(int, SkinSelectedID, skinSelectedID)
  TR_GAMEDATA_FIELD(int, RescueSkinID, rescueSkinID)
  TR_GAMEDATA_FIELD(int, LastSelectedSkin, trySkinSelectedID)
  TR_GAMEDATA_FIELD(float, StartAngleSpin, StartAngleSpin)
  TR_GAMEDATA_FIELD(std::string, TimeSpin, TimeSpin)
  TR_GAMEDATA_FIELD(int, IndexOfDayDaily, indexOfDayDaily)
  TR_GAMEDATA_FIELD(int, DayClamReward, dayClamReward)
  TR_GAMEDATA_FIELD(int, Day, day)
  TR_GAMEDATA_FIELD(int, FirstDay, firstDay)
#undef TR_GAMEDATA_FIELD

  int maxReachedLevel() const { return Data.maxReachedLevel; }
  void SetMaxReachedLevel(int v) {
    Data.maxReachedLevel = v;
    Save();
  }
  /// Highest level entered; stores the smaller of `v` and TotalLevel().
  int LevelUnlocked() const { return Data.LevelUnlocked; }
  void SetLevelUnlocked(int v);

  // Skin and gift lists: nothing is saved when the list does not change.
  void UnlockSkin(int id);
  void UnlockSkinPremium(int id);
  void LockSkin(int id);
  void LockSkinPremium(int id);
  bool CheckSkinUnlock(int id) const;
  bool CheckSkinUnlockPremium(int id) const;
  bool CheckSkinSelected(int id) const { return id == Data.skinSelectedID; }
  void SetOpenGift(int id);
  bool GetOpenGift(int id) const;
};
