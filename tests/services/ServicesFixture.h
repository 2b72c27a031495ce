// A bare engine with the service layer, a fresh data folder and a loopback server.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "LoopbackServer.h"
#include "foundation/SaveGameManager.h"
#include "platform/core/Engine.h"
#include "platform/data/KeyValueStore.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlOpener.h"
#include "platform/services/Reachability.h"
#include "platform/services/WallClock.h"
#include "services/ServiceHub.h"

// Gives each test a clean starting state and an engine that the test drives by hand. SetUp empties
// a folder named after the process id, clears the service variables and cached saves, fixes the
// wall clock and records URL launches instead of performing them. A test then sets its own
// variables and server answers, calls MakeEngine, and runs frames with Step or RunFor.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    dir = (fs::temp_directory_path() / ("twinroll-services-" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("TWINROLL_DATA_DIR", dir.c_str(), 1);
    setenv("TWINROLL_DEVICE_ID", "services-test", 1);
    for (const char* v : {"TWINROLL_REMOTE_CONFIG_URL", "TWINROLL_ANALYTICS_URL", "TWINROLL_TIME_URL", "TWINROLL_ADS",
                          "TWINROLL_OFFLINE", "TWINROLL_MOREGAMES_BUTTON_URL"})
      unsetenv(v);
    // These objects outlive a single test, so without the resets a value cached earlier would
    // still be read after its folder was deleted.
    AFramework::SaveGameManager::I().ResetCache();
    engine::KeyValueStore::Reload();
    engine::Log::Clear();
    engine::services::SetSimulatedWallClock(1767225600.0);
    engine::services::Reachability::SetOverride(true);
    opened.clear();
    // The lambda holds `this`, so TearDown has to take it out before the fixture dies.
    engine::net::UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv);
      return true;
    });
  }
  void TearDown() override {
    e.reset();
    engine::net::UrlOpener::SetLauncher(nullptr);
    engine::services::Reachability::SetOverride(std::nullopt);
    std::error_code ec;  // a save flushed off the frame may still be renaming its temporary file
    std::filesystem::remove_all(dir, ec);
  }
  /// Makes the engine (after the environment is set) with deterministic network answers.
  void MakeEngine() {
    // Destroys the old engine first; assignment alone would construct the new one while the old
    // one still exists.
    e.reset();
    e = std::make_unique<engine::Engine>();
    e->Module<engine::net::HttpClient>().SetDeterministic(true);
  }
  services::ServiceHub& Hub() { return services::ServiceHub::Current(); }
  void Step(int frames = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) e->Frame(dt);
  }
  // Rounds to the nearest frame: the float 1/60 is slightly too large, so 1 s would truncate to 59
  // frames instead of 60.
  void RunFor(double seconds, float dt = 1.f / 60.f) { Step(static_cast<int>(seconds / dt + 0.5), dt); }

  std::string dir;
  std::unique_ptr<engine::Engine> e;
  std::vector<std::vector<std::string>> opened;
  testsrv::LoopbackServer server;
};
