#include "app/ReportSections.h"

#include <cmath>
#include <variant>

#include "foundation/GameData.h"
#include "foundation/Haptics.h"
#include "foundation/ToastMgr.h"
#include "foundation/UIManager.h"
#include "services/API.h"

namespace app {

namespace {
double Round(double v) { return std::round(v * 1e4) / 1e4; }
}  // namespace

void AddReportSections(engine::Engine& e, nlohmann::ordered_json& report) {
  (void)e;
  nlohmann::ordered_json haptics = nlohmann::ordered_json::array();
  for (const auto& h : Haptics::Records()) haptics.push_back({{"type", static_cast<int>(h.type)}, {"t", Round(h.time)}});
  report["haptics"] = haptics;
  nlohmann::ordered_json pages = nlohmann::ordered_json::array();
  for (const auto& p : GameTool::UIManager::PageRecords()) pages.push_back({{"page", p.page}, {"t", Round(p.time)}});
  report["pages"] = pages;
  nlohmann::ordered_json toasts = nlohmann::ordered_json::array();
  for (const auto& t : ToastMgr::ToastRecords()) toasts.push_back({{"text", t.text}, {"t", Round(t.time)}});
  report["toasts"] = toasts;
  nlohmann::ordered_json analytics = nlohmann::ordered_json::array();
  for (const auto& r : TrackingManager::Recorded()) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [k, v] : r.params)
      std::visit([&params, &key = k](const auto& x) { params[key] = x; }, v);
    analytics.push_back({{"name", r.name}, {"t", Round(r.time)}, {"params", params}});
  }
  report["analytics"] = analytics;
  if (GameData* gd = GameData::I()) report["save"] = gd->ToJson();
  else report["save"] = nullptr;
}

}  // namespace app
