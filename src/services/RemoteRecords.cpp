/*
 * Turns remote JSON texts into typed records and back, and splits a fetched document into its
 * key-value texts. Each ParseRecord overload hands a zeroed record to the shared field-list
 * parser, while ToJson uses the matching writer. ParseRemoteDocument works one level above: it
 * checks keys and sizes but does not look inside the values.
 */
#include "services/RemoteRecords.h"

#include "services/RecordJson.h"

namespace Pelmor::FirebaseService {

// The struct's initialisers hold built-in defaults, so each must be cleared here: {"coinReward":5}
// then gives mergeLevel 0, not 3. A new field needs a line here too.
template <>
GameRemote Zeroed<GameRemote>() {
  GameRemote r;
  r.levelShowDaily = r.mergeLevel = r.coinReward = r.heartReward = r.startInterLv = 0;
  r.alwayDisabledInertia = r.hasHealth = r.useAdmix = false;
  return r;
}
template <>
Spin Zeroed<Spin>() {
  Spin r;
  r.listValueSpin.reset();
  r.listTypeSpin.reset();
  r.listPercentSpin.reset();
  r.skinValueSpin = 0;
  return r;
}
template <>
Skin Zeroed<Skin>() {
  Skin r;
  r.Premium.reset();
  r.Rescue.reset();
  r.Coin.reset();
  r.LevelRescue.reset();
  r.CoinBuySkin.reset();
  return r;
}

// The Zeroed specialisations must stay declared before these calls use them.
bool ParseRecord(std::string_view json, GameRemote& out, std::string& error) {
  return services::recordjson::Parse(json, out, error, Zeroed<GameRemote>());
}
bool ParseRecord(std::string_view json, Spin& out, std::string& error) {
  return services::recordjson::Parse(json, out, error, Zeroed<Spin>());
}
bool ParseRecord(std::string_view json, Skin& out, std::string& error) {
  return services::recordjson::Parse(json, out, error, Zeroed<Skin>());
}
std::string ToJson(const GameRemote& r) { return services::recordjson::Dump(r); }
std::string ToJson(const Spin& r) { return services::recordjson::Dump(r); }
std::string ToJson(const Skin& r) { return services::recordjson::Dump(r); }

bool ParseRemoteDocument(std::string_view body, std::map<std::string, std::string>& out, std::string& error,
                         std::vector<std::string>* skipped) {
  // Cleared first, so a refused document leaves an empty map.
  out.clear();
  if (body.size() > kMaxDocumentBytes) {
    error = "document larger than " + std::to_string(kMaxDocumentBytes) + " bytes";
    return false;
  }
  auto doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (doc.is_discarded()) {
    error = "document is not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = "document is not a JSON object";
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    bool keyOk = !key.empty() && key.size() <= 64;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and look
    // like control characters.
    for (char c : key)
      if (static_cast<unsigned char>(c) < 0x20) keyOk = false;
    // The parsed object iterates in key order, so with 70 valid keys the last 6 by sorting are
    // dropped, whatever their place in the text.
    if (!keyOk || !it->is_string() || it->get_ref<const std::string&>().size() > kMaxRecordChars ||
        out.size() >= kMaxDocumentKeys) {
      if (skipped && skipped->size() < kMaxDocumentKeys) skipped->push_back(key.substr(0, 64));
      continue;
    }
    out[key] = it->get<std::string>();
  }
  return true;
}

}  // namespace Pelmor::FirebaseService
