// Fixed keys of the values kept directly in the engine's key-value store
// (engine::KeyValueStore), beside the saved record. Integers unless noted.
#pragma once
#include <string>

namespace SaveKeys {

/// Levels won while not yet rated (default 0).
inline constexpr const char* WinCount = "WinCount";
/// 1 once the store review flow was launched.
inline constexpr const char* IsRated = "IsRated";
/// 1 once the page switcher opened the store page.
inline constexpr const char* RateUs = "RateUs";
/// Set to 1 on the first run; nothing reads it.
inline constexpr const char* FirtGameRun = "FirtGameRun";
/// Set to 1 on the first start of the app; its absence marks the first start.
inline constexpr const char* FirstOpenMoreGame = "FirstOpenMoreGame";
/// The free magnet was taken.
inline constexpr const char* GetFreeMagnet = "GetFreeMagnet";
/// Daily-gift state ("timneDaily" is a string).
inline constexpr const char* GotoDaily = "GotoDaily";
inline constexpr const char* ReawardReady = "ReawardReady";
inline constexpr const char* DailyGift3 = "3";
inline constexpr const char* timneDaily = "timneDaily";
/// Tutorial progress (further keys are named after tutorial objects).
inline constexpr const char* tutorial = "tutorial";
inline constexpr const char* TutorialsKillEnemy = "TutorialsKillEnemy";
/// Level number read by the level-loader component.
inline constexpr const char* CurrentLevel = "CurrentLevel";
/// Sound and music switches of the audio widgets.
inline constexpr const char* sound_on = "sound_on";
inline constexpr const char* music_on = "music_on";
/// Avatar parts shown by the flag display.
inline constexpr const char* body = "body";
inline constexpr const char* eyes = "eyes";
inline constexpr const char* mouth = "mouth";

/// Skin-shop ownership mark of a skin: the id in decimal ("0", "12", ...).
inline std::string SkinKey(int skinId) { return std::to_string(skinId); }

}  // namespace SaveKeys
