// Plain records stored as JSON objects through their field list: one Visit(FieldVisitor&)
// gives both the writer and the reader, so the two never disagree on names or order.
//
//   struct Progress {
//     int32_t Coin = 0;
//     void Visit(engine::FieldVisitor& v) { v.Field("Coin", Coin); }
//   };
//
// Stored kinds: bool, int (32-bit), float (written as its shortest decimal form), string
// (null reads as ""), list of int and enumerations (as their integer). Other kinds are not
// record fields: writing one logs an error and reading one fails.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/FieldVisitor.h"

namespace AFramework {

using RecordFields = std::function<void(engine::FieldVisitor&)>;

/// The fields as a JSON object, in the order the field list visits them.
nlohmann::ordered_json RecordToJson(const RecordFields& fields);
/// Reads the fields from `obj`: absent fields keep their values and unknown keys are
/// ignored. False at the first field of the wrong kind, with `error` as
/// "field NAME: expected WHAT"; fields before it may have been set.
bool RecordFromJson(const nlohmann::ordered_json& obj, const RecordFields& fields, std::string& error);

}  // namespace AFramework
