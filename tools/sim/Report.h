// The simulator's JSON report.
#pragma once
#include <cstdint>
#include <string>

namespace app {
class Game;
}

namespace sim {
/// The report of a run that played `frames` frames (`seconds` of frame time).
std::string BuildReport(app::Game& game, int64_t frames, double seconds);
}  // namespace sim
