// The level list: one entry per level (entry k is level k + 1), read from a data file
// (assets/levels.json). Its count is the number of levels everywhere.
//
//   {"icon": "level_icon", "levels": [{"scene": "LEVEL_1", "levelType": "Coin", "iconLevel": "level_icon",
//                                      "customIcon": false, "idSkinRescue": 0, "inBuild": true}, ...]}
//
// `inBuild` marks the entries whose scene is in the build list today. `levelType` is one of
// Rescue, Boss, Coin, Bonus (or its number 0..3, as older lists have it).
#pragma once
#include "platform/core/EnumNames.h"
#include <string>
#include <vector>

struct LevelProgressData {
  /// The level list's level kinds (not the level set-up's).
  enum class LevelType : int { Rescue = 0, Boss = 1, Coin = 2, Bonus = 3 };

  struct LevelProgress {
    std::string scene;
    LevelType levelType = LevelType::Coin;
    /// Picture name of the level's icon.
    std::string iconLevel;
    bool customIcon = false;
    int idSkinRescue = 0;
    bool inBuild = false;
  };

  std::vector<LevelProgress> levels;
  /// Default picture used when the list was made.
  std::string icon;

  int Count() const { return static_cast<int>(levels.size()); }
  /// Entry of level number `level` (1-based), or null.
  const LevelProgress* Level(int level) const;

  /// Parses the JSON text; false with `error` (and the list left empty) when it is not a level list.
  bool FromJson(const std::string& text, std::string& error);
  /// Reads a file relative to the assets folder (or absolute).
  bool LoadFile(const std::string& path, std::string& error);
};
TWINROLL_ENUM_NAMES(LevelProgressData::LevelType, Rescue, Boss, Coin, Bonus)
