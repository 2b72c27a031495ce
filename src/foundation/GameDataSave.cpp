#include "foundation/GameDataSave.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using ojson = nlohmann::ordered_json;

// A float written as its shortest decimal form (0.1f is stored as 0.1, not 0.100000001).
double ShortestFloat(float f) {
  if (!std::isfinite(f)) return 0.0;  // JSON has no infinities; such a value never comes from the game
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

ojson IntList(const std::vector<int32_t>& v) {
  ojson a = ojson::array();
  for (int32_t x : v) a.push_back(x);
  return a;
}

// Field readers: false with a message when the value has the wrong type.
struct Reader {
  const ojson& obj;
  std::string& error;

  const ojson* Find(const char* name) const {
    auto it = obj.find(name);
    return it == obj.end() ? nullptr : &*it;
  }
  bool Fail(const char* name, const char* what) const {
    error = std::string("field ") + name + ": expected " + what;
    return false;
  }
  static bool ToInt(const ojson& j, int32_t& out) {
    if (j.is_number_integer()) {
      int64_t v = j.get<int64_t>();
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
      out = static_cast<int32_t>(v);
      return true;
    }
    if (j.is_number_unsigned()) {
      uint64_t v = j.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
      out = static_cast<int32_t>(v);
      return true;
    }
    if (j.is_number_float()) {  // 5.0 written by a lenient writer
      double d = j.get<double>();
      if (!(d == std::floor(d)) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
        return false;
      out = static_cast<int32_t>(d);
      return true;
    }
    return false;
  }
  bool Int(const char* name, int32_t& f) const {
    const ojson* j = Find(name);
    if (!j) return true;
    return ToInt(*j, f) || Fail(name, "a 32-bit integer");
  }
  bool Bool(const char* name, bool& f) const {
    const ojson* j = Find(name);
    if (!j) return true;
    if (!j->is_boolean()) return Fail(name, "true or false");
    f = j->get<bool>();
    return true;
  }
  bool Float(const char* name, float& f) const {
    const ojson* j = Find(name);
    if (!j) return true;
    if (!j->is_number()) return Fail(name, "a number");
    double d = j->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return Fail(name, "a float");
    f = static_cast<float>(d);
    return true;
  }
  bool String(const char* name, std::string& f) const {
    const ojson* j = Find(name);
    if (!j) return true;
    if (j->is_null()) {
      f.clear();
      return true;
    }
    if (!j->is_string()) return Fail(name, "a string");
    f = j->get<std::string>();
    return true;
  }
  bool List(const char* name, std::vector<int32_t>& f) const {
    const ojson* j = Find(name);
    if (!j) return true;
    if (!j->is_array()) return Fail(name, "a list of 32-bit integers");
    std::vector<int32_t> v;
    v.reserve(j->size());
    for (const ojson& x : *j) {
      int32_t n;
      if (!ToInt(x, n)) return Fail(name, "a list of 32-bit integers");
      v.push_back(n);
    }
    f = std::move(v);
    return true;
  }
};

}  // namespace

nlohmann::ordered_json GameDataSave::ToJson() const {
  ojson j = ojson::object();
  j["FirstOpen"] = FirstOpen;
  j["Rated"] = Rated;
  j["isTutSwap"] = isTutSwap;
  j["isTutDrag"] = isTutDrag;
  j["Coin"] = Coin;
  j["Diamond"] = Diamond;
  j["Heart"] = Heart;
  j["MagnetTime"] = ShortestFloat(MagnetTime);
  j["GetFreeHeart"] = GetFreeHeart;
  j["GetFreeMagnet"] = GetFreeMagnet;
  j["CurrentLevel"] = CurrentLevel;
  j["maxReachedLevel"] = maxReachedLevel;
  j["LevelUnlocked"] = LevelUnlocked;
  j["MaxUnlocked"] = MaxUnlocked;
  j["MuteAll"] = MuteAll;
  j["Music"] = Music;
  j["SoundFX"] = SoundFX;
  j["Vibrate"] = Vibrate;
  j["MasterVolume"] = ShortestFloat(MasterVolume);
  j["MusicVolume"] = ShortestFloat(MusicVolume);
  j["SoundFXVolume"] = ShortestFloat(SoundFXVolume);
  j["skinSelectedID"] = skinSelectedID;
  j["trySkinSelectedID"] = trySkinSelectedID;
  j["rescueSkinID"] = rescueSkinID;
  j["listSkinUnlocked"] = IntList(listSkinUnlocked);
  j["listSkinPremiumUnlocked"] = IntList(listSkinPremiumUnlocked);
  j["listOpenGift"] = IntList(listOpenGift);
  j["StartAngleSpin"] = ShortestFloat(StartAngleSpin);
  j["TimeSpin"] = TimeSpin;
  j["indexOfDayDaily"] = indexOfDayDaily;
  j["dayClamReward"] = dayClamReward;
  j["day"] = day;
  j["firstDay"] = firstDay;
  j["adsCountGift"] = adsCountGift;
  return j;
}

std::string GameDataSave::ToJsonText() const {
  // A time stamp string with broken UTF-8 must not stop the save: such bytes become U+FFFD.
  return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool GameDataSave::FromJsonText(const std::string& text, GameDataSave& out, std::string& error) {
  ojson j = ojson::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "the record is not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    error = "the record is not a JSON object";
    return false;
  }
  GameDataSave d;
  Reader r{j, error};
  bool ok = r.Bool("FirstOpen", d.FirstOpen) && r.Bool("Rated", d.Rated) && r.Bool("isTutSwap", d.isTutSwap) &&
            r.Bool("isTutDrag", d.isTutDrag) && r.Int("Coin", d.Coin) && r.Int("Diamond", d.Diamond) &&
            r.Int("Heart", d.Heart) && r.Float("MagnetTime", d.MagnetTime) && r.Int("GetFreeHeart", d.GetFreeHeart) &&
            r.Int("GetFreeMagnet", d.GetFreeMagnet) && r.Int("CurrentLevel", d.CurrentLevel) &&
            r.Int("maxReachedLevel", d.maxReachedLevel) && r.Int("LevelUnlocked", d.LevelUnlocked) &&
            r.Int("MaxUnlocked", d.MaxUnlocked) && r.Bool("MuteAll", d.MuteAll) && r.Bool("Music", d.Music) &&
            r.Bool("SoundFX", d.SoundFX) && r.Bool("Vibrate", d.Vibrate) && r.Float("MasterVolume", d.MasterVolume) &&
            r.Float("MusicVolume", d.MusicVolume) && r.Float("SoundFXVolume", d.SoundFXVolume) &&
            r.Int("skinSelectedID", d.skinSelectedID) && r.Int("trySkinSelectedID", d.trySkinSelectedID) &&
            r.Int("rescueSkinID", d.rescueSkinID) && r.List("listSkinUnlocked", d.listSkinUnlocked) &&
            r.List("listSkinPremiumUnlocked", d.listSkinPremiumUnlocked) && r.List("listOpenGift", d.listOpenGift) &&
            r.Float("StartAngleSpin", d.StartAngleSpin) && r.String("TimeSpin", d.TimeSpin) &&
            r.Int("indexOfDayDaily", d.indexOfDayDaily) && r.Int("dayClamReward", d.dayClamReward) &&
            r.Int("day", d.day) && r.Int("firstDay", d.firstDay) && r.Int("adsCountGift", d.adsCountGift);
  if (!ok) return false;
  out = std::move(d);
  return true;
}
