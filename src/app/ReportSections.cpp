/*
 * Copies what the running game has recorded into a JSON report, one key per kind of record. The
 * lists are built in local arrays and then assigned, so a key is present even when nothing was
 * recorded. Haptics, pages, toasts and analytics come from static accessors; hurts, deaths,
 * adverts, notifications and remote settings are reached through the engine, and the save through
 * GameData's own instance. The report is ordered JSON, so new keys appear in the order they are
 * assigned here.
 */
#include "app/ReportSections.h"

#include <cmath>
#include <variant>

#include "foundation/GameData.h"
#include "foundation/Haptics.h"
#include "foundation/ToastMgr.h"
#include "foundation/UIManager.h"
#include "gameplay/GameplaySession.h"
#include "platform/services/LocalNotifications.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"
#include "services/RecordJson.h"
#include "services/ServiceHub.h"

namespace app {

namespace {
// Keeps four decimals, so 1.23456 becomes 1.2346.
double Round(double v) { return std::round(v * 1e4) / 1e4; }
}  // namespace

void AddReportSections(engine::Engine& e, nlohmann::ordered_json& report) {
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
    // Each value is a variant: visit passes on the alternative it holds, so the JSON value is made
    // from that type instead of from text. The key is captured through an initialiser because
    // C++17 lambdas cannot capture a structured binding by name.
    for (const auto& [k, v] : r.params)
      std::visit([&params, &key = k](const auto& x) { params[key] = x; }, v);
    analytics.push_back({{"name", r.name}, {"t", Round(r.time)}, {"backend", r.backend}, {"params", params}});
  }
  report["analytics"] = analytics;
  // Harm as the health pool took it: who, how much, asked by which object; and the deaths.
  const gameplay::Journal& journal = GameplaySession::Of(e).journal;
  nlohmann::ordered_json hurts = nlohmann::ordered_json::array();
  // Index 0 is written as Red and any other index as Blue; the deaths below follow the same rule.
  for (const auto& h : journal.hurts)
    hurts.push_back({{"t", Round(h.t)}, {"player", h.player == 0 ? "Red" : "Blue"}, {"damage", Round(h.damage)}, {"by", h.by}});
  report["hurts"] = hurts;
  nlohmann::ordered_json deaths = nlohmann::ordered_json::array();
  for (const auto& d : journal.deaths) deaths.push_back({{"t", Round(d.t)}, {"player", d.player == 0 ? "Red" : "Blue"}});
  report["deaths"] = deaths;
  nlohmann::ordered_json adverts = nlohmann::ordered_json::array();
  nlohmann::ordered_json remote = nlohmann::ordered_json::object();
  // Without a hub both locals keep their initial form, so the report still gets an empty adverts
  // array and an empty remote object.
  if (::services::ServiceHub* hub = ::services::ServiceHub::Find(e)) {
    for (const auto& a : hub->adverts)
      adverts.push_back({{"t", Round(a.t)}, {"placement", a.placement}, {"kind", a.kind}, {"answer", a.answer}});
    auto& fr = hub->remote();
    remote["GameRemote"] = ::services::recordjson::Object(fr.gameRemote);
    remote["Spin"] = ::services::recordjson::Object(fr.spin);
    remote["Skin"] = ::services::recordjson::Object(fr.skin);
    remote["api_infor"] = ::services::recordjson::Object(hub->api().ApiInfor);
    std::string more = fr.GetStringValue("moregameInfor");
    // The setting is itself JSON text. With exceptions switched off, malformed text yields a
    // discarded value, which is written as null.
    auto parsed = nlohmann::ordered_json::parse(more, nullptr, false);
    remote["moregameInfor"] = parsed.is_discarded() ? nlohmann::ordered_json() : parsed;
  }
  report["adverts"] = adverts;
  nlohmann::ordered_json notes = nlohmann::ordered_json::array();
  if (auto* n = e.FindModule<engine::services::LocalNotifications>())
    for (const auto& r : n->records())
      notes.push_back({{"t", Round(r.t)}, {"what", r.what}, {"title", r.title}, {"fireAt", r.fireAt}, {"repeatSeconds", r.repeatSeconds}});
  report["notifications"] = notes;
  report["remote"] = remote;
  // The save key is written either way; null means there was no GameData instance to read.
  if (GameData* gd = GameData::I()) report["save"] = gd->ToJson();
  else report["save"] = nullptr;
}

}  // namespace app
