// What the game layers add to the simulator's report (haptics, pages, toasts, analytics,
// the saved record ...). Each layer's records are read here so the simulator needs to
// know none of them.
#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace app {
void AddReportSections(engine::Engine& e, nlohmann::ordered_json& report);
}
