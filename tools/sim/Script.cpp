/*
 * Turns script text into a list of actions ordered by time, or stops at the first bad entry with a
 * message. ParseScript requires a JSON array, then reads from each entry its time, an optional
 * pointer id and the one action field that sets its kind. The closing sort lets a caller play the
 * list with a single forward index. The output is meant for use only when the result is true.
 */
#include "Script.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace sim {

using nlohmann::json;

namespace {
// Names are matched exactly, so "Left" is refused while "left" is accepted.
const std::set<std::string> kKeys = {"left", "right", "up", "down", "escape", "r", "space", "f12", "a", "d", "w", "return", "tab", "s"};

// `i` is the entry's zero-based position in the script as written, so messages refer to the order
// before sorting. `out` is set only on success.
bool Num(const json& e, const char* f, double& out, std::string& err, size_t i) {
  if (!e.contains(f)) { err = "entry " + std::to_string(i) + ": missing field '" + f + "'"; return false; }
  if (!e[f].is_number()) { err = "entry " + std::to_string(i) + ": field '" + f + "' must be a number"; return false; }
  out = e[f].get<double>();
  return true;
}
}  // namespace

bool ParseScript(const std::string& text, std::vector<Action>& out, std::string& error) {
  // The last argument turns exceptions off; malformed text comes back as a discarded value, tested
  // next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) { error = "not valid JSON"; return false; }
  if (!doc.is_array()) { error = "the script must be a JSON array of actions"; return false; }
  // Cleared only once the text is known to be an array. If a later entry fails, the entries before
  // it are still in `out`.
  out.clear();
  for (size_t i = 0; i < doc.size(); ++i) {
    const json& e = doc[i];
    if (!e.is_object()) { error = "entry " + std::to_string(i) + ": must be an object"; return false; }
    Action a;
    if (!Num(e, "t", a.t, error, i)) return false;
    if (a.t < 0) { error = "entry " + std::to_string(i) + ": field 't' must not be negative"; return false; }
    // Call this only after contains(f) has been checked: indexing a const JSON object with a
    // missing key is undefined.
    auto str = [&](const char* f, std::string& dst) {
      if (!e[f].is_string()) { error = "entry " + std::to_string(i) + ": field '" + f + "' must be a string"; return false; }
      dst = e[f].get<std::string>();
      return true;
    };
    // Read whatever the kind of action, so a tap can name a finger as well. Without it the id
    // stays 0, and 1.0 is refused because it is not an integer.
    if (e.contains("pointer")) {
      if (!e["pointer"].is_number_integer()) { error = "entry " + std::to_string(i) + ": field 'pointer' must be an integer"; return false; }
      a.pointer = e["pointer"].get<int>();
    }
    // The order of this chain decides when an entry has several action fields: one with both "key"
    // and "tap" is a key action, and its "tap" is ignored.
    if (e.contains("key")) {
      a.kind = Action::Kind::Key;
      if (!str("key", a.key)) return false;
      if (!kKeys.count(a.key)) { error = "entry " + std::to_string(i) + ": unknown key '" + a.key + "'"; return false; }
      if (!e.contains("down") || !e["down"].is_boolean()) { error = "entry " + std::to_string(i) + ": field 'down' must be true or false"; return false; }
      a.down = e["down"].get<bool>();
    } else if (e.contains("tap")) {
      a.kind = Action::Kind::Tap;
      if (!str("tap", a.target)) return false;
    } else if (e.contains("pointer_down") || e.contains("pointer_move") || e.contains("pointer_up")) {
      const char* f = e.contains("pointer_down") ? "pointer_down" : e.contains("pointer_move") ? "pointer_move" : "pointer_up";
      a.kind = e.contains("pointer_down") ? Action::Kind::PointerDown : e.contains("pointer_move") ? Action::Kind::PointerMove : Action::Kind::PointerUp;
      const json& p = e[f];
      // The size is tested before the elements, so p[0] and p[1] are only read when both exist.
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
        error = "entry " + std::to_string(i) + ": field '" + f + "' must be [x, y] in screen pixels";
        return false;
      }
      a.pos = {p[0].get<float>(), p[1].get<float>()};
    } else if (e.contains("advert")) {
      a.kind = Action::Kind::Advert;
      std::string answer;
      if (!str("advert", answer)) return false;
      if (answer != "watch" && answer != "close") {
        error = "entry " + std::to_string(i) + ": field 'advert' must be \"watch\" or \"close\"";
        return false;
      }
      a.watch = answer == "watch";
    } else if (e.contains("end")) {
      // Only the field's presence counts; its value is not read.
      a.kind = Action::Kind::End;
    } else if (e.contains("shot")) {
      a.kind = Action::Kind::Shot;
      if (!str("shot", a.file)) return false;
    } else {
      error = "entry " + std::to_string(i) + ": needs one of 'key', 'tap', 'pointer_down', 'pointer_move', 'pointer_up', 'advert', 'shot', 'end'";
      return false;
    }
    out.push_back(std::move(a));
  }
  // The sort is stable, so actions with equal times keep their written order: a pointer_down
  // listed before a pointer_up at the same time is still played first.
  std::stable_sort(out.begin(), out.end(), [](const Action& x, const Action& y) { return x.t < y.t; });
  return true;
}

}  // namespace sim
