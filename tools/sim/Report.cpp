#include "Report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/ReportSections.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"

namespace sim {

using nlohmann::ordered_json;

namespace {
// Rounded so that reports stay byte-identical and readable.
double Round(double v, double q = 1e-4) { return std::round(v / q) * q; }
}  // namespace

std::string BuildReport(app::Game& game, int64_t frames, double seconds) {
  engine::Engine& e = game.engine();
  ordered_json r;
  r["frames"] = frames;
  r["seconds"] = Round(seconds);
  engine::Scene* s = e.scenes().activeScene();
  r["scene"] = s ? s->name() : "";
  ordered_json log = ordered_json::array();
  for (const auto& l : engine::Log::Lines())
    log.push_back({{"t", Round(l.time)}, {"level", engine::Log::LevelName(l.level)}, {"text", l.text}});
  r["log"] = log;
  ordered_json sounds = ordered_json::array();
  if (auto* a = e.FindModule<engine::AudioModule>()) {
    for (const auto& ev : a->device().events()) {
      if (ev.kind != engine::AudioEventKind::Play && ev.kind != engine::AudioEventKind::Music) continue;
      sounds.push_back({{"name", ev.name}, {"t", Round(ev.time)}, {"music", ev.kind == engine::AudioEventKind::Music || ev.group == "Music"}});
    }
  }
  r["sounds"] = sounds;
  app::AddReportSections(e, r);
  // Log lines and names may hold bytes that are not UTF-8 (a file path in another encoding,
  // say): they become U+FFFD rather than stopping the report.
  return r.dump(1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace sim
