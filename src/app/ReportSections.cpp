#include "app/ReportSections.h"

namespace app {

void AddReportSections(engine::Engine& e, nlohmann::ordered_json& report) {
  (void)e;
  (void)report;
}

}  // namespace app
