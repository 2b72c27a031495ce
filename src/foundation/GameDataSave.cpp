/*
 * Converts the player's record to JSON text and back through a single list of fields. Writing
 * passes that list to a visitor that builds an ordered object; reading parses the text, fills a
 * fresh record through the same list and hands it over only when every step has succeeded.
 */
#include "foundation/GameDataSave.h"

#include "foundation/RecordJson.h"
#include "platform/core/FieldVisitor.h"

// A member missing from this list is neither saved nor loaded. The strings are the stored keys:
// after a rename, old saves no longer match and the field falls back to its default.
void GameDataSave::Visit(engine::FieldVisitor& v) {
  v.Field("FirstOpen", FirstOpen);
  v.Field("Rated", Rated);
  v.Field("isTutSwap", isTutSwap);
  v.Field("isTutDrag", isTutDrag);
  v.Field("Coin", Coin);
  v.Field("Diamond", Diamond);
  v.Field("Heart", Heart);
  v.Field("MagnetTime", MagnetTime);
  v.Field("GetFreeHeart", GetFreeHeart);
  v.Field("GetFreeMagnet", GetFreeMagnet);
  v.Field("CurrentLevel", CurrentLevel);
  v.Field("maxReachedLevel", maxReachedLevel);
  v.Field("LevelUnlocked", LevelUnlocked);
  v.Field("MaxUnlocked", MaxUnlocked);
  v.Field("MuteAll", MuteAll);
  v.Field("Music", Music);
  v.Field("SoundFX", SoundFX);
  v.Field("Vibrate", Vibrate);
  v.Field("MasterVolume", MasterVolume);
  v.Field("MusicVolume", MusicVolume);
  v.Field("SoundFXVolume", SoundFXVolume);
  v.Field("skinSelectedID", skinSelectedID);
  v.Field("trySkinSelectedID", trySkinSelectedID);
  v.Field("rescueSkinID", rescueSkinID);
  v.Field("listSkinUnlocked", listSkinUnlocked);
  v.Field("listSkinPremiumUnlocked", listSkinPremiumUnlocked);
  v.Field("listOpenGift", listOpenGift);
  v.Field("StartAngleSpin", StartAngleSpin);
  v.Field("TimeSpin", TimeSpin);
  v.Field("indexOfDayDaily", indexOfDayDaily);
  v.Field("dayClamReward", dayClamReward);
  v.Field("day", day);
  v.Field("firstDay", firstDay);
  v.Field("adsCountGift", adsCountGift);
}

nlohmann::ordered_json GameDataSave::ToJson() const {
  // The writer only reads the fields; Visit is not const because the reader shares it.
  return AFramework::RecordToJson([this](engine::FieldVisitor& v) { const_cast<GameDataSave*>(this)->Visit(v); });
}

std::string GameDataSave::ToJsonText() const {
  // A time stamp string with broken UTF-8 must not stop the save: such bytes become U+FFFD.
  return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool GameDataSave::FromJsonText(const std::string& text, GameDataSave& out, std::string& error) {
  // The last argument turns exceptions off, so a syntax error yields a discarded value instead of
  // a throw.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "the record is not valid JSON";
    return false;
  }
  // Text such as [1] or 5 parses well but has no named fields.
  if (!j.is_object()) {
    error = "the record is not a JSON object";
    return false;
  }
  // Starts from the defaults, so {"Coin": 5} gives Coin 5 and leaves Heart at 2. Filling a local
  // record keeps a half-read one away from the caller.
  GameDataSave d;
  if (!AFramework::RecordFromJson(j, [&d](engine::FieldVisitor& v) { d.Visit(v); }, error)) return false;
  out = std::move(d);
  return true;
}
