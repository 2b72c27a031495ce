// Every hazard prefab builds in a level and runs for a few seconds without an error line
// (its references resolve, its components and fields exist, its sprites and skeletons load).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "HazardFixture.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/data/Prefabs.h"

namespace hazards_test {
namespace {

using PrefabsTest = HazardTest;

/// The prefabs tools/levels/make_hazard_prefabs.py writes (named in its write() calls).
std::vector<std::string> HazardPrefabs() {
  std::ifstream in(std::string(TWINROLL_SOURCE_DIR) + "/tools/levels/make_hazard_prefabs.py");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  for (const char* dir : {"level"}) {
    for (auto& entry : std::filesystem::directory_iterator(std::string(TWINROLL_SOURCE_DIR) + "/assets/prefabs/" + dir)) {
      std::string name = entry.path().stem().string();
      if (text.find("\"" + name + "\"") != std::string::npos) names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PrefabsTest, EveryHazardPrefabBuildsAndRunsWithoutErrors) {
  std::vector<std::string> names = HazardPrefabs();
  ASSERT_GE(names.size(), 40u);
  e->Module<AudioModule>().UseNullDevice();  // the boat's hum needs no sound card
  hm->currentHealth = 1e6f;
  Log::Clear();
  float x = 20;
  for (const std::string& n : names) {
    Object* o = Prefabs::Instantiate(*e, "level/" + n, *scene, nullptr, {x, 0.5f});
    EXPECT_NE(o, nullptr) << n;
    x += 8;
  }
  Run(3.0);
  std::string errors;
  for (const auto& l : Log::Lines())
    if (l.level >= LogLevel::Error) errors += l.text + "\n";
  EXPECT_TRUE(errors.empty()) << errors;
}

}  // namespace
}  // namespace hazards_test
