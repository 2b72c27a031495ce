/*
 * Parses the level list strictly and looks levels up by their 1-based number. Loading reads the
 * file's text and hands it to the parser, which collects the entries in a local list and installs
 * them only after the last one has passed. Errors name the entry and field, and the file loader
 * puts the path in front.
 */
#include "foundation/LevelProgressData.h"

#include <nlohmann/json.hpp>

#include "platform/data/DataDir.h"
#include "platform/data/SceneLoader.h"

using nlohmann::json;

const LevelProgressData::LevelProgress* LevelProgressData::Level(int level) const {
  // With three levels, 1 to 3 map to entries 0 to 2, while 0 and 4 give null. The pointer returned
  // is good only until the list is loaded again.
  if (level < 1 || level > Count()) return nullptr;
  return &levels[static_cast<size_t>(level - 1)];
}

bool LevelProgressData::FromJson(const std::string& text, std::string& error) {
  // The old list goes first, so every failure below leaves no levels.
  levels.clear();
  icon.clear();
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the level list is not a JSON object";
    return false;
  }
  if (doc.contains("icon")) {
    if (!doc["icon"].is_string()) {
      error = "'icon' must be a string";
      return false;
    }
    icon = doc["icon"].get<std::string>();
  }
  if (!doc.contains("levels") || !doc["levels"].is_array()) {
    error = "'levels' must be a list";
    return false;
  }
  std::vector<LevelProgress> out;
  size_t i = 0;
  for (const json& e : doc["levels"]) {
    std::string where = "levels[" + std::to_string(i++) + "]";
    if (!e.is_object()) {
      error = where + ": not an object";
      return false;
    }
    LevelProgress p;
    // Fields left out keep their defaults, but an unknown key fails the whole list, which catches
    // misspellings.
    for (auto it = e.begin(); it != e.end(); ++it) {
      const std::string& k = it.key();
      const json& v = it.value();
      bool ok = true;
      // The comma expression assigns only after the type check has passed and then yields true, so
      // ok reflects the type alone.
      if (k == "scene") ok = v.is_string() && (p.scene = v.get<std::string>(), true);
      else if (k == "levelType") {
        // By name ("Boss") or, in lists written before the names, by number.
        int n = -1;
        engine::EnumNames names = EnumNamesOf(LevelType{});
        if (v.is_string()) {
          if (!engine::EnumValueOf(names, v.get<std::string>(), n)) {
            error = where + ": unknown levelType " + v.dump() + " (allowed: " + engine::EnumNameList(names) + ")";
            return false;
          }
        } else if (v.is_number_integer()) {
          n = v.get<int>();
        }
        // A value that is neither text nor an integer leaves n at -1, which has no name and is
        // refused, as is 4; 2 passes as Coin.
        ok = !engine::EnumNameOf(names, n).empty();
        if (ok) p.levelType = static_cast<LevelType>(n);
      } else if (k == "iconLevel") ok = v.is_string() && (p.iconLevel = v.get<std::string>(), true);
      else if (k == "customIcon") ok = v.is_boolean() && (p.customIcon = v.get<bool>(), true);
      else if (k == "idSkinRescue") ok = v.is_number_integer() && (p.idSkinRescue = v.get<int>(), true);
      else if (k == "inBuild") ok = v.is_boolean() && (p.inBuild = v.get<bool>(), true);
      else if (k == "comment") ok = true;
      else {
        error = where + ": unknown field '" + k + "'";
        return false;
      }
      if (!ok) {
        error = where + ": bad value for '" + k + "': " + v.dump();
        return false;
      }
    }
    out.push_back(std::move(p));
  }
  levels = std::move(out);
  return true;
}

bool LevelProgressData::LoadFile(const std::string& path, std::string& error) {
  std::string text;
  std::string full = engine::AssetPath(path);
  if (!engine::ReadFileLimited(full, text, 4u << 20)) {
    error = "cannot read " + full;
    // The parser, which empties the list itself, has not run on this path.
    levels.clear();
    return false;
  }
  if (!FromJson(text, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
