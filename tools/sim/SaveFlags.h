// --save FIELD=VALUE: the saved progress a run starts from.
//
// Each assignment names a field of the saved record (GameDataSave, by its stored name:
// "CurrentLevel", "Coin", "listSkinUnlocked", ...) and a value written as on a command line:
// true/false, an integer, a number, a text, or integers separated by commas for a list.
// The assignments are checked against the record's own fields and types, then written into
// the save file of the data folder before the game starts, so the first scene already loads
// them, exactly as if the player had played there.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

/// One "FIELD=VALUE" applied to `record` (the record's JSON, as GameDataSave::ToJson gives
/// it). False with a message naming the field and the value when the field is unknown or
/// the value does not fit its type.
bool ApplySaveAssignment(nlohmann::ordered_json& record, const std::string& assignment, std::string& error);

/// Reads the saved record of the data folder (defaults when there is none), applies every
/// assignment and writes it back. False with a message (nothing written) on the first bad one.
bool WriteSaveOverrides(const std::vector<std::string>& assignments, std::string& error);

}  // namespace sim
