// The names the game plays sounds and music by. One list, shared by the clip bank (which
// must have a recipe for each), the tests and the game's audio manager.
#pragma once
#include <array>
#include <string_view>

namespace engine {

/// The one music track: a looping background tune.
inline constexpr std::string_view kMusicBG = "BG";

/// Every music track name.
inline constexpr std::array<std::string_view, 1> kMusicNames = {kMusicBG};

/// Every one-shot sound name.
inline constexpr std::array<std::string_view, 71> kSoundNames = {
    "BonusCoin",        "BonusCoin2",        "BossAppear",       "BossDeath",       "BoxWoodFalls",
    "BulletDestroy",    "Click",             "CoinAppear",       "DoorOpen",        "Excellent",
    "Good",             "Great",             "IceBreak",         "IceBulletDestroy", "IceFall",
    "IceFallBreak",     "IceFerHide",        "IceFerShow",       "IceWater",        "KeyCollect",
    "LavaBulletDestroy", "Lever",            "MachineUp",        "MetalBranch",     "MetalGround",
    "MetalHammer",      "NewSkinCage",       "OpenBox",          "OpenCard",        "ShootBullet",
    "SpikesUp",         "Spin",              "StoneFalls",       "SwapBtn",         "Switch",
    "Victory",          "blink",             "blueWin",          "boom",            "bossJump",
    "bossTired",        "boss_attack",       "boss_gethit",      "button",          "checkPoint",
    "dameSfx",          "deadSfx",           "destroyCage",      "destroyCageMetal", "enemyDeath",
    "heartCollect",     "heartShow1",        "heartShow2",       "heartShow3",      "jump",
    "metalButton",      "metalPlatformDown", "metalPlatformUp",  "popupCongrat",    "redWin",
    "rescueSmile",      "screamingZone",     "splat",            "star",            "unlock",
    "water",            "winGame",           "woodButton",       "woodPlatformDown", "woodPlatformUp",
    "yeah",
};

/// True for a name in either list.
constexpr bool IsKnownClipName(std::string_view name) {
  for (auto n : kSoundNames)
    if (n == name) return true;
  for (auto n : kMusicNames)
    if (n == name) return true;
  return false;
}

}  // namespace engine
