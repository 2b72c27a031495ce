// The scene loader, the toolkit loader, level names and the splash start-up on the shipped
// splash scene.
#include <gmock/gmock.h>

#include "Env.h"
#include "app/Game.h"
#include "foundation/GameConfiguration.h"
#include "foundation/AudioManager.h"
#include "foundation/GameData.h"
#include "platform/audio/AudioSource.h"
#include "foundation/LoadingSceneManager.h"
#include "foundation/SceneLoadManager.h"
#include "foundation/ServiceStandIns.h"
#include "foundation/SplashController.h"
#include "foundation/Ultil.h"
#include "foundation/UIManager.h"
#include "platform/audio/AudioModule.h"

using namespace GameTool;

namespace {

// Builds nothing and reports success, for tests where just the name of the active scene matters.
bool Empty(engine::Scene&, const engine::BuildEntry&, std::string&) { return true; }

class LoaderTest : public f2::Test {
 protected:
  void SetUp() override {
    f2::Test::SetUp();
    auto& s = engine().scenes();
    // The position in this list is the build index: Main 0, Home 1, LEVEL_1 2, LEVEL_2 3. Main was
    // already loaded by the base set-up, before it had an index.
    s.SetBuildList({{"Main", "scenes/Main.json"}, {"Home", "scenes/Home.json"}, {"LEVEL_1", "scenes/Level1.json"},
                    {"LEVEL_2", "levels/Level2.json"}});
    for (const char* n : {"Home", "LEVEL_1", "LEVEL_2"}) s.RegisterBuilder(n, Empty);
    engine::Object* o = Make("Loader");
    // The loader has to outlive the scenes it replaces; left in Main it would go with the first
    // load, in the middle of its own sequence.
    engine::DontDestroyOnLoad(o);
    loader = o->AddComponent<SceneLoadManager>();
  }
  std::string Active() { return engine().scenes().activeScene()->name(); }
  SceneLoadManager* loader = nullptr;
};

TEST_F(LoaderTest, LoadsAfterHalfASecondOfRealTimeAndWaitsAgain) {
  engine().time().timeScale = 0;  // real time still runs
  loader->LoadSceneWithName("Home");
  EXPECT_TRUE(loader->isLoading);
  EXPECT_TRUE(engine::Log::Contains("Scene Home is loading..."));
  // 27 frames make 0.45 s, just short of the half-second wait; the next 9 bring the total to 0.6
  // s, and the scene has changed.
  f2::Run(engine(), 0.45);
  EXPECT_EQ(Active(), "Main");
  f2::Run(engine(), 0.15);
  EXPECT_EQ(Active(), "Home");
  EXPECT_FALSE(loader->isLoading);
  EXPECT_EQ(engine().sequences().Count(), 1u) << "the loader waits 0.5 s more";
  f2::Run(engine(), 0.55);
  EXPECT_EQ(engine().sequences().Count(), 0u);
}

TEST_F(LoaderTest, IndexLoadsNameTheLoaderAndLevelNamesResolve) {
  loader->LoadSceneWithIndex(2);
  // A load by index logs the name of the loader's object, here "Loader", and not that of the
  // scene.
  EXPECT_TRUE(engine::Log::Contains("Scene Loader is loading..."));
  // After 0.7 s the first load is still in its closing wait, which ends at about 1 s. The next
  // load does not queue behind it: its scene is there 0.7 s after the request, where queueing
  // would take about 0.8 s.
  f2::Run(engine(), 0.7);
  EXPECT_EQ(Active(), "LEVEL_1");
  loader->LoadSceneWithName("Level_2");
  f2::Run(engine(), 0.7);
  EXPECT_EQ(Active(), "LEVEL_2");
  // This manager has no half-second wait: the scene is active after a single frame. A name that is
  // not in the build list is refused with false.
  EXPECT_TRUE(LoadingSceneManager::LoadScene("LEVEL_1"));
  EXPECT_EQ(LoadingSceneManager::sceneToLoad(), "LEVEL_1");
  EXPECT_TRUE(LoadingSceneManager::highLoadingPriority());
  engine().Frame(1.f / 60.f);
  EXPECT_EQ(Active(), "LEVEL_1");
  EXPECT_FALSE(LoadingSceneManager::LoadScene("Level_9"));
  loader->UnloadSceneWithName("LEVEL_1", [] { engine::Log::Info("unload callback"); });
  f2::Run(engine(), 0.1);
  EXPECT_FALSE(loader->isUnloading);
  EXPECT_TRUE(engine::Log::Contains("unload callback"));
  EXPECT_TRUE(engine::Log::Contains("Scene LEVEL_1 is unloaded!!!"));
}

TEST_F(LoaderTest, UltilMapsLevelsToBuildIndices) {
  // Level ids start at 0 and the levels start at build index 2, after Main and Home, so index 2 is
  // id 0, and id 0 leads back to LEVEL_1.
  EXPECT_EQ(Ultil::GetLevelID(2), 0);
  EXPECT_EQ(Ultil::GetSceneName(0), "LEVEL_1");
  EXPECT_EQ(Ultil::GetSceneNameByBuildIndex(1), "Home");
  EXPECT_EQ(Ultil::GetSceneNameByBuildIndex(9), "");
  EXPECT_EQ(Ultil::GetNextSceneName(), "") << "Main was loaded before it was in the build list";
  // Loading Main again by index gives the active scene a place in the list, so there is now a next
  // one, at index 1.
  engine().scenes().LoadScene(0);
  EXPECT_EQ(Ultil::GetNextSceneName(), "Home");
  engine().scenes().LoadScene(3);
  EXPECT_EQ(Ultil::GetNextSceneName(), "") << "the last scene";
  EXPECT_EQ(Ultil::GetSceneNameFromScenePath("Assets/Scenes/Level_12.unity"), "Level_12");
  // The dot belongs to the folder, so the extension must be looked for after the last slash;
  // cutting at that dot would leave "a".
  EXPECT_EQ(Ultil::GetSceneNameFromScenePath("a.b/c"), "c");
  EXPECT_EQ(Ultil::BuildIndexOfScene("LEVEL_2"), 3);
  // Letter case is ignored, but the whole name must match an entry, so Level_3 and Level_x give
  // -1.
  EXPECT_EQ(Ultil::BuildIndexOfScene("Level_1"), 2);
  EXPECT_EQ(Ultil::BuildIndexOfScene("Level_3"), -1);
  EXPECT_EQ(Ultil::BuildIndexOfScene("Level_x"), -1);
}

constexpr int kLastBuiltChapterTwoLevel = 25;
// The levels whose scenes the build list holds today: chapter 1's first five and the
// finished start of chapter 2.
bool ShippedLevelIsBuilt(int n) { return n <= 5 || (n >= 16 && n <= kLastBuiltChapterTwoLevel); }

TEST(LevelList, ShippedListHoldsEveryLevelInChaptersOfFifteenWithTheBuiltCoinLevelsMarked) {
  LevelProgressData d;
  std::string error;
  ASSERT_TRUE(d.LoadFile("levels.json", error)) << error;
  ASSERT_EQ(d.Count(), 75);
  for (int n = 1; n <= d.Count(); ++n) {
    const auto* e = d.Level(n);
    EXPECT_EQ(e->scene, "LEVEL_" + std::to_string(n));
    EXPECT_EQ(e->inBuild, ShippedLevelIsBuilt(n)) << n;
    if (ShippedLevelIsBuilt(n)) {
      EXPECT_EQ(e->levelType, LevelProgressData::LevelType::Coin);
    }
    // Compares two truth values, so it works both ways: levels 15, 30, 45, 60 and 75 must be
    // bosses and no other level may be. None of these is built, so this does not clash with the
    // Coin check above.
    EXPECT_EQ(e->levelType == LevelProgressData::LevelType::Boss, n % 15 == 0) << n;
  }
  // A wrong value type is reported with the index of the entry, and a misspelt field is an error
  // and not silently skipped.
  EXPECT_FALSE(d.FromJson(R"({"levels":[{"scene":1}]})", error));
  EXPECT_THAT(error, testing::HasSubstr("levels[0]"));
  EXPECT_FALSE(d.FromJson(R"({"levels":[{"sceen":"x"}]})", error));
  EXPECT_THAT(error, testing::HasSubstr("unknown field 'sceen'"));
}

// The shipped splash scene in the headless game.
class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f2::RegisterTypes();
    f2::ResetWorld();
  }
  void Start() {
    app::GameOptions o;
    o.headless = true;
    o.startScene = "0";
    o.standInServices = true;
    ASSERT_TRUE(game.Init(o));
  }
  engine::Engine& e() { return game.engine(); }
  void Run(double s) {
    // Steps the whole game, not just the engine, in frames of 1/60 s with the count rounded: 2.9 s
    // is 174 steps.
    int frames = static_cast<int>(s * 60 + 0.5);
    for (int i = 0; i < frames; ++i) game.Step(1.f / 60.f);
  }
  std::string Active() { return e().scenes().activeScene()->name(); }
  // Time of the first start of "BG", whichever of the two event kinds reports it. -1 means it has
  // not started, which is why the test checks for a value below 0.
  double MusicStart() {
    for (auto& ev : e().Module<engine::AudioModule>().device().events())
      if ((ev.kind == engine::AudioEventKind::Play || ev.kind == engine::AudioEventKind::Music) && ev.name == "BG")
        return ev.realTime;
    return -1;
  }
  app::Game game;
};

// Running time at the checks: 2.9 s no music yet, 3.1 s music started, 4.9 s still in the advert
// wait, 5.2 s more-games list shown and load requested, 5.9 s level active after the loader's half
// second.
TEST_F(SplashTest, FirstRunGoesIntoLevelOneAfterTheWaits) {
  Start();
  ASSERT_EQ(Active(), "Splash");
  ASSERT_NE(GameData::I(), nullptr);
  EXPECT_EQ(GameData::I()->CurrentLevel(), 1);
  EXPECT_EQ(GameConfiguration::TotalLevel(), 75);
  Run(2.9);
  EXPECT_EQ(FoundationServices::AdsStandIn()->initCalls, 1);
  EXPECT_LT(MusicStart(), 0);
  Run(0.2);
  EXPECT_GE(MusicStart(), 3.0);
  // 2 s more for the app-open advert (never shown by the stand-in), then the more-games list.
  Run(1.8);
  EXPECT_EQ(FoundationServices::MoreGamesStandIn()->shown, 0);
  Run(0.3);
  EXPECT_EQ(FoundationServices::MoreGamesStandIn()->shown, 1);
  EXPECT_EQ(FoundationServices::TrackingPromptStandIn()->asked, 1);
  EXPECT_TRUE(engine::Log::Contains("Scene GameManagers is loading..."));
  Run(0.7);
  EXPECT_EQ(Active(), "LEVEL_1");
  EXPECT_EQ(e().scenes().activeScene()->buildIndex(), 2);
  EXPECT_NE(e().Find("GameManagers"), nullptr) << "the managers persist";
  ASSERT_NE(GameTool::AudioManager::Instance(), nullptr);
  EXPECT_TRUE(GameTool::AudioManager::Instance()->music->isPlaying()) << "the music goes on in the level";
  EXPECT_EQ(GameTool::AudioManager::Instance()->music->clip, "BG");
}

TEST_F(SplashTest, EveryLevelDoneGoesHome) {
  Start();
  // Level 42 is in the list of 75 but its scene is not in the build, so the splash goes Home. The
  // level is set before the waits run, as the splash picks its target at their end.
  GameData::I()->SetCurrentLevel(42);
  Run(6.5);
  EXPECT_TRUE(engine::Log::Contains("Scene Home is loading..."));
  EXPECT_EQ(Active(), "Home");
  EXPECT_EQ(GameTool::UIManager::PageRecords().empty(), false);
}

TEST_F(SplashTest, OfflineShowsTheNetworkPanelUntilRetryFindsTheInternet) {
  Start();
  // Set after the start but before the first wait of 3 s is over, which is when the connection
  // matters.
  FoundationServices::AdsStandIn()->online = false;
  Run(3.1);
  auto* panel = FoundationServices::NetworkPanelStandIn();
  EXPECT_EQ(panel->shown, 1);
  // Five more seconds show that the panel has no time-out: the splash stays until a retry
  // succeeds.
  Run(5);
  EXPECT_EQ(Active(), "Splash");
  panel->PressRetry();  // still offline: the panel comes back
  Run(0.2);
  EXPECT_EQ(panel->shown, 2);
  FoundationServices::AdsStandIn()->online = true;
  panel->PressRetry();
  Run(0.2);
  EXPECT_EQ(FoundationServices::MoreGamesStandIn()->shown, 0) << "the retry re-enters after the advert wait";
  EXPECT_EQ(FoundationServices::TrackingPromptStandIn()->asked, 1);
  // Together with the 0.2 s above this covers the loader's half-second wait.
  Run(0.7);
  EXPECT_EQ(Active(), "LEVEL_1");
}

}  // namespace
