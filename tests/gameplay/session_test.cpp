// One game per engine: the values the game keeps class-wide live in the engine's session,
// so a second engine in the same process starts from the defaults and never sees the
// first one's values, and a fresh engine after a finished one is a fresh game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/AudioManager.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameConfiguration.h"
#include "foundation/GameData.h"
#include "foundation/LoadingSceneManager.h"
#include "foundation/SaveGameManager.h"
#include "foundation/ToastMgr.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/controls/UIController.h"
#include "gameplay/hud/ScoreManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/core/Engine.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"

namespace {

// One class-wide value: how a game changes it, and whether it still has its default.
struct Value {
  // Printed with every failed check, since the loops over the table would otherwise not tell which
  // row broke.
  const char* name;
  // Must leave a value that isDefault rejects: the first test asserts this right after the call.
  // Neither callback names an engine. Both go through class-wide accessors, so they act on
  // whichever engine is running at the moment of the call.
  std::function<void()> change;
  std::function<bool()> isDefault;
};

// The table is built once and serves every engine, which works because the lambdas capture nothing
// and look their value up afresh on each call. A new class-wide value gets a row here and is then
// covered by all stages of the first test.
const std::vector<Value>& Values() {
  static const std::vector<Value> values = {
      {"LevelManager.coinReward", [] { LevelManager::coinReward() = 300; }, [] { return LevelManager::coinReward() == 0; }},
      {"LevelManager.currentPosRed", [] { LevelManager::currentPosRed() = {4, 5, 0}; },
       [] { return LevelManager::currentPosRed() == engine::Vec3{}; }},
      {"LevelManager.headBossSave", [] { LevelManager::headBossSave() = 12; }, [] { return LevelManager::headBossSave() == 0; }},
      {"LevelManager.getLevel", [] { LevelManager::getLevel() = 7; }, [] { return LevelManager::getLevel() == 0; }},
      {"VictoryPanel.isLose", [] { VictoryPanelValues::isLose() = true; }, [] { return !VictoryPanelValues::isLose(); }},
      {"SetupLevel.isRevive", [] { SetupLevel::isRevive() = true; }, [] { return !SetupLevel::isRevive(); }},
      {"PlayerController.canMovePlayer", [] { PlayerController::canMovePlayer() = false; },
       [] { return PlayerController::canMovePlayer(); }},
      {"CameraController.isZoom", [] { CameraController::isZoom() = true; }, [] { return !CameraController::isZoom(); }},
      {"UIController.PageOpen", [] { UIController::PageOpen() = "ShopPage"; }, [] { return UIController::PageOpen().empty(); }},
      {"ScoreManager.score", [] { ScoreManager::AddPoints(100); }, [] { return ScoreManager::score() == 0; }},
      {"LoadingSceneManager.sceneToLoad", [] { GameTool::LoadingSceneManager::sceneToLoad() = "Home"; },
       [] { return GameTool::LoadingSceneManager::sceneToLoad().empty(); }},
      {"GameConfiguration.TotalLevel", [] { GameConfiguration::TotalLevel() = 5; }, [] { return GameData::TotalLevel() == 41; }},
      {"GameData.HeathPlayer", [] { GameData::HeathPlayer() = 1; }, [] { return GameData::HeathPlayer() == 3; }},
      {"AudioManager.mixBuffer", [] { GameTool::AudioManager::mixBuffer().push_back("jump"); },
       [] { return GameTool::AudioManager::mixBuffer().empty(); }},
      {"toast queue", [] { ToastMgr::Post("hello"); }, [] { return ToastMgr::Pending() == 0; }},
      {"API.IsBannerShowing", [] { API::IsBannerShowing() = true; }, [] { return !API::IsBannerShowing(); }},
      {"analytics", [] { TrackingManager::Instance()->TrackEvent("Lv_Com1"); },
       [] { return TrackingManager::Recorded().empty(); }},
      {"remote values", [] { FirebaseRemote::Instance()->gameRemote.mergeLevel = 9; },
       [] { return FirebaseRemote::Instance()->gameRemote.mergeLevel == 3; }},
      {"journal", [] { gameplay::PlaySound("jump"); }, [] { return gameplay::Journal::Current().sounds.empty(); }},
      {"event listeners",
       [] {
         // Static so that its address stays valid: the listener remains registered under this
         // owner after the lambda has returned.
         static int owner = 0;
         GameTool::EventDispatcher::RegisterListener(
             GameTool::EventID::UpdateData,
             GameTool::EventCallback(&owner, "session", [](engine::Component*, const GameTool::EventParam&) {}));
       },
       [] { return !GameTool::EventDispatcher::HasListeners(GameTool::EventID::UpdateData); }},
  };
  return values;
}

// Uses EXPECT rather than ASSERT, so one run reports all the rows that are off. It checks the
// running engine, so where it is called decides which engine is tested.
void ExpectAllDefault(const char* when) {
  for (const Value& v : Values()) EXPECT_TRUE(v.isDefault()) << v.name << " " << when;
}

// Held by pointer so that the first engine can be destroyed by hand before the third is built. The
// second lives in an inner block, which ends while the first still exists.
TEST(GameSession, TwoEnginesNeverShareAValueAndAFreshEngineIsAFreshGame) {
  auto first = std::make_unique<engine::Engine>();
  ExpectAllDefault("in a new engine");
  // The assertion straight after the change guards the rest of the test: a row whose change did
  // nothing would pass the later default checks without proving anything.
  for (const Value& v : Values()) {
    v.change();
    ASSERT_FALSE(v.isDefault()) << v.name << " did not change";
  }
  // Kept only to compare addresses. Inside the block the same call must give another object, and
  // after it this one again.
  AFramework::SaveGameManager* firstSaves = &AFramework::SaveGameManager::I();
  {
    engine::Engine second;  // now the running engine
    ExpectAllDefault("in a second engine beside the first");
    EXPECT_NE(&AFramework::SaveGameManager::I(), firstSaves);
    // Gives the second engine changed values of its own before it is destroyed. If its end reset
    // storage shared with the first, the loop after the block would find defaults there.
    for (const Value& v : Values()) v.change();
  }
  // The first engine runs again, its values as it left them.
  for (const Value& v : Values()) EXPECT_FALSE(v.isDefault()) << v.name << " was lost by the first engine";
  // An exact value, stronger than "not default": 300 was set before the second engine existed.
  EXPECT_EQ(LevelManager::coinReward(), 300);
  EXPECT_EQ(&AFramework::SaveGameManager::I(), firstSaves);
  // Without this the third engine would merely be another one beside the first. Here no engine is
  // left when it is built, so it also shows that nothing outlives the last one.
  first.reset();
  engine::Engine third;
  ExpectAllDefault("in an engine made after the first was gone");
}

// Covers singletons that are components in a scene, which exist only once something creates them,
// unlike the values in the table above.
TEST(GameSession, SingletonInstancesBelongToTheirEngine) {
  engine::Engine first;
  // The builder adds nothing and reports success, so "Main" loads as an empty scene and the
  // GameData made below is the only one. It has to be registered before LoadScene asks for that
  // name.
  first.scenes().RegisterBuilder("Main", [](engine::Scene&, const engine::BuildEntry&, std::string&) { return true; });
  first.scenes().LoadScene("Main");
  GameData* gd = first.scenes().activeScene()->CreateObject("GameData")->AddComponent<GameData>();
  ASSERT_EQ(GameData::I(), gd);
  {
    // No scene is loaded and no GameData is made here, so a non-null result could only be the
    // first engine's object.
    engine::Engine second;
    EXPECT_EQ(GameData::I(), nullptr) << "the manual singleton of another engine";
    EXPECT_FALSE(LevelManager::Exists());
  }
  EXPECT_EQ(GameData::I(), gd);
}

}  // namespace
