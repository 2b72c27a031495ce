#include "app/ReportSections.h"

#include <cmath>
#include <variant>

#include "foundation/GameData.h"
#include "services/API.h"

namespace app {

namespace {
double Round(double v) { return std::round(v * 1e4) / 1e4; }
}  // namespace

void AddReportSections(engine::Engine& e, nlohmann::ordered_json& report) {
  (void)e;
  nlohmann::ordered_json analytics = nlohmann::ordered_json::array();
  for (const auto& r : TrackingManager::Recorded()) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [k, v] : r.params)
      std::visit([&](const auto& x) { params[k] = x; }, v);
    analytics.push_back({{"name", r.name}, {"t", Round(r.time)}, {"params", params}});
  }
  report["analytics"] = analytics;
  if (GameData* gd = GameData::I()) report["save"] = gd->ToJson();
  else report["save"] = nullptr;
}

}  // namespace app
