// An engine with the saved record, the service layer answering adverts at once, and a build
// list of a splash, the home scene and five plain level scenes.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/GameData.h"
#include "foundation/SaveGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/KeyValueStore.h"
#include "platform/services/WallClock.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"
#include "data/TempDir.h"

namespace meta_test {

/// One data folder for the whole test program, removed when it exits.
inline std::string DataDirForTests() {
  static testutil::TempDir dir;
  return dir.path();
}

class MetaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TWINROLL_DATA_DIR", DataDirForTests().c_str(), 1);
    setenv("TWINROLL_DEVICE_ID", "meta-test", 1);
    unsetenv("TWINROLL_TIME_URL");
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(DataDirForTests(), ec))
      std::filesystem::remove_all(entry.path(), ec);
    AFramework::SaveGameManager::I().ResetCache();
    engine::KeyValueStore::Reload();
    engine::Log::Clear();
    engine::Random::Seed(11);
    // 2027-01-01 10:00:00 UTC
    engine::services::SetSimulatedWallClock(1798797600.0);
    e = std::make_unique<engine::Engine>();
    API::Instance()->rewardAnswer = true;
    std::vector<engine::BuildEntry> list = {{"Splash", ""}, {"Home", ""}};
    for (int i = 1; i <= 5; ++i) list.push_back({"LEVEL_" + std::to_string(i), ""});
    e->scenes().SetBuildList(list);
    auto empty = [](engine::Scene&, const engine::BuildEntry&, std::string&) { return true; };
    for (auto& b : list) e->scenes().RegisterBuilder(b.name, empty);
    e->scenes().LoadScene("Home");
    engine::Object* gdObj = scene().CreateObject("GameData");
    gd = gdObj->AddComponent<GameData>();
    engine::DontDestroyOnLoad(gdObj);
    // The service layer takes its built-in values on its first frame.
    Run(1.f / 60.f);
  }
  void TearDown() override { e.reset(); }
  engine::Scene& scene() { return *e->scenes().activeScene(); }
  FirebaseRemote& remote() { return *FirebaseRemote::Instance(); }
  void Run(double seconds, float dt = 1.f / 60.f) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) e->Frame(dt);
  }
  void Advert(bool watched) { API::Instance()->rewardAnswer = watched; }

  std::unique_ptr<engine::Engine> e;
  GameData* gd = nullptr;
};

}  // namespace meta_test
