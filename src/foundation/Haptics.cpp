/*
 * Writes each haptic request to the log and appends it with its time to a list in the current game
 * session. The list is made on first use, so reading or clearing it works before anything was
 * played.
 */
#include "foundation/Haptics.h"

#include <string>

#include "foundation/GameSession.h"
#include "platform/core/Engine.h"

namespace {
// The haptics played, a part of the engine's session.
struct HapticsPart {
  std::vector<HapticRecord> records;
};
std::vector<HapticRecord>& Store() { return GameSession::Current().Part<HapticsPart>().records; }
}  // namespace

const char* HapticTypeName(HapticType t) {
  switch (t) {
    case HapticType::Selection: return "Selection";
    case HapticType::Success: return "Success";
    case HapticType::Warning: return "Warning";
    case HapticType::Failure: return "Failure";
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
    case HapticType::HeavyImpact: return "HeavyImpact";
    case HapticType::RigidImpact: return "RigidImpact";
    case HapticType::SoftImpact: return "SoftImpact";
    case HapticType::None: return "None";
  }
  // Reached only by a value outside the enumerators, such as a cast 12.
  return "None";
}

void Haptics::Play(HapticType type) {
  // Without an engine there is no clock, so the request is stamped 0.
  double t = engine::Engine::HasCurrent() ? engine::Engine::Current().time().unscaledTime : 0.0;
  auto& store = Store();
  // Kept for tests and the report; a long session keeps only the most recent requests.
  if (store.size() >= 10000) store.erase(store.begin(), store.begin() + 1000);
  // After a trim 9000 entries remain and this one is number 9001, so the costly shift of the whole
  // list comes once per 1000 requests.
  store.push_back({t, type});
  engine::Log::Info(std::string("haptic: ") + HapticTypeName(type));
}

const std::vector<HapticRecord>& Haptics::Records() { return Store(); }
void Haptics::Clear() { Store().clear(); }
