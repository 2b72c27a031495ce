// The player's whole progress: one plain record, stored as the JSON object of its fields
// under their names, in the order Visit lists them (the order of the stored text). That one
// list serves writing and reading (foundation/RecordJson.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class FieldVisitor;
}

struct GameDataSave {
  bool FirstOpen = false;
  bool Rated = false;
  bool isTutSwap = false;
  bool isTutDrag = false;
  int32_t Coin = 0;
  int32_t Diamond = 0;
  int32_t Heart = 2;
  float MagnetTime = 0;
  int32_t GetFreeHeart = -1;
  int32_t GetFreeMagnet = -1;
  int32_t CurrentLevel = 1;
  int32_t maxReachedLevel = 0;
  int32_t LevelUnlocked = -1;
  int32_t MaxUnlocked = 0;
  bool MuteAll = false;
  bool Music = true;
  bool SoundFX = true;
  bool Vibrate = true;
  float MasterVolume = 1;
  float MusicVolume = 1;
  float SoundFXVolume = 1;
  int32_t skinSelectedID = 1;
  int32_t trySkinSelectedID = 100;
  int32_t rescueSkinID = -1;
  std::vector<int32_t> listSkinUnlocked{0, 1};
  std::vector<int32_t> listSkinPremiumUnlocked{0};
  std::vector<int32_t> listOpenGift;
  float StartAngleSpin = 0;
  std::string TimeSpin;
  int32_t indexOfDayDaily = 0;
  int32_t dayClamReward = 0;
  int32_t day = 0;
  int32_t firstDay = 0;
  int32_t adsCountGift = 0;

  /// Every stored field under its stored name, in the stored order.
  void Visit(engine::FieldVisitor& v);

  /// The record as a JSON object, fields in the order of Visit.
  nlohmann::ordered_json ToJson() const;
  /// The stored text of the record (compact JSON).
  std::string ToJsonText() const;
  /// Reads a record from JSON text. Fields absent from the text keep their defaults and
  /// unknown fields are ignored. Text that is not a JSON object, or a field of the wrong
  /// type, fails: `out` is then untouched and `error` says why.
  static bool FromJsonText(const std::string& text, GameDataSave& out, std::string& error);

  bool operator==(const GameDataSave&) const = default;
};
