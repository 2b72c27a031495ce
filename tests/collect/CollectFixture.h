// A small level built in code for the camera, pickup and door tests: two characters
// floating without gravity (so a test puts them where it wants), the level controller
// with its key display, the level set-up, the saved record and a follow camera.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/GameData.h"
#include "foundation/SaveGameManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/data/KeyValueStore.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"
#include "data/TempDir.h"

namespace collect_test {

using namespace engine;

/// One data folder for the whole test program, removed when it exits.
inline std::string DataDirForTests() {
  // Created by the first call. As the function is inline, all the test sources that include this
  // header share this one folder.
  static testutil::TempDir dir;
  return dir.path();
}

// Builds a round body of radius 0.5 with its controller. The caller places it and connects it to
// the level controller.
inline PlayerController* MakeCharacter(Scene& s, const std::string& name, TypePlayer type, Vec2 pos) {
  Object* o = s.CreateObject(name);
  o->SetTag("Player");
  o->SetLayer(8);
  o->transform().SetPosition(pos);
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  o->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  Object* probe = s.CreateObject(name + "GroundCheck", &o->transform());
  // 0.8 below the centre puts the ground probe 0.3 under the circle's edge. As a child it moves
  // along with the character.
  probe->transform().SetLocalPosition(Vec2{0, -0.8f});
  auto* pc = o->AddComponent<PlayerController>();
  pc->typePlayer = type;
  pc->GroundCheck.Reset(probe);
  return pc;
}

// Derived fixtures get a running LEVEL_1 with both characters. The raw pointers are borrowed from
// the engine's scenes and are valid only as long as those objects live.
class CollectTest : public ::testing::Test {
 protected:
  static constexpr Vec2 kRedStart{-20, 0};
  static constexpr Vec2 kBlueStart{20, 0};

  // The order matters: the environment and an emptied data folder first, then the engine, then the
  // saved record, and the level last, because it is built and looked up with all of those in
  // place.
  void SetUp() override {
    setenv("TWINROLL_DATA_DIR", DataDirForTests().c_str(), 1);
    setenv("TWINROLL_DEVICE_ID", "collect-test", 1);
    std::error_code ec;
    // Leftovers of an earlier test are deleted before the store is reloaded, otherwise its saved
    // values would leak into this one. With the error code, a folder that can't be opened gives an
    // empty loop instead of an exception.
    for (auto& entry : std::filesystem::directory_iterator(DataDirForTests(), ec))
      std::filesystem::remove_all(entry.path(), ec);
    KeyValueStore::Reload();
    Log::Clear();
    Screen::width = 1920;
    Screen::height = 1080;
    // A fixed seed makes random choices repeat from run to run.
    Random::Seed(11);

    e = std::make_unique<Engine>();
    // Callers' tests answer every advert at once (the engine's own service hub).
    API::Instance()->rewardAnswer = true;
    e->scenes().SetBuildList({{"Splash", ""}, {"Home", ""}, {"LEVEL_1", ""}, {"LEVEL_2", ""}, {"LEVEL_3", ""}});
    auto empty = [](Scene&, const BuildEntry&, std::string&) { return true; };
    e->scenes().RegisterBuilder("Splash", empty);
    e->scenes().RegisterBuilder("Home", empty);
    for (const char* n : {"LEVEL_1", "LEVEL_2", "LEVEL_3"})
      e->scenes().RegisterBuilder(n, [this](Scene& s, const BuildEntry&, std::string&) {
        // Runs on every load of a level and resets cam and follow each time. The pointers scene,
        // lm, setup, red and blue are taken only once in SetUp, so a test that loads another level
        // has to fetch them again.
        BuildLevel(s);
        return true;
      });
    // An empty first scene gives the GameData object a place to be created before any level
    // exists.
    e->scenes().LoadScene("Splash");
    Object* gdObj = e->scenes().activeScene()->CreateObject("GameData");
    gd = gdObj->AddComponent<GameData>();
    // Without this the record would go away with Splash when LEVEL_1 loads.
    DontDestroyOnLoad(gdObj);
    gd->SetCurrentLevel(1);
    gd->SetHeart(3);
    e->scenes().LoadScene("LEVEL_1");
    // Read straight after the load, with no frame in between: the builder has already created the
    // level controller and the set-up by then.
    scene = e->scenes().activeScene();
    lm = LevelManager::Find();
    setup = SetupLevel::Find();
    red = lm->GetPlayerRed();
    blue = lm->GetPlayerBlue();
  }

  void TearDown() override {
    // Destroys the scenes before the fixture itself goes; the raw pointers dangle from here on.
    e.reset();
  }

  // Creates the objects first and then fills in the references by hand, as a scene file would. The
  // characters stand on the same points that SetupLevel gets as start positions.
  void BuildLevel(Scene& s) {
    Object* camObj = s.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;
    follow = camObj->AddComponent<FollowCamera>();
    Object* startRed = s.CreateObject("StartRed");
    startRed->transform().SetPosition(kRedStart);
    Object* startBlue = s.CreateObject("StartBlue");
    startBlue->transform().SetPosition(kBlueStart);
    PlayerController* r = MakeCharacter(s, "Red", TypePlayer::Red, kRedStart);
    PlayerController* b = MakeCharacter(s, "Blue", TypePlayer::Blue, kBlueStart);
    Object* camTarget = s.CreateObject("CameraTarget");
    Object* keyInUI = s.CreateObject("KeyInUI");
    keyInUI->transform().SetPosition(Vec2{0, 8});
    // Each key picture gets an object of its own with just an Image on it.
    auto image = [&s](const char* n) {
      Object* o = s.CreateObject(n);
      return o->AddComponent<Image>();
    };
    auto* lmc = s.CreateObject("LevelManager")->AddComponent<LevelManager>();
    lmc->playerRed.Reset(r);
    lmc->playerBlue.Reset(b);
    lmc->followCamera.Reset(follow);
    lmc->cameratarget.Reset(camTarget);
    lmc->keyInUI.Reset(keyInUI);
    lmc->keyRedUI.Reset(image("KeyRedUI"));
    lmc->keyBlueUI.Reset(image("KeyBlueUI"));
    lmc->keyFullUI.Reset(image("KeyFullUI"));
    lmc->controlUIGameplayObject.Reset(s.CreateObject("ControlPad"));
    auto* su = s.CreateObject("SetupLevel")->AddComponent<SetupLevel>();
    su->starPosRed.Reset(startRed);
    su->starPosBlue.Reset(startBlue);
    // Read while the level is being built, so a derived fixture must change levelType before it
    // calls SetUp.
    su->levelType = levelType;
  }

  /// Frames of one physics step each.
  void Run(double seconds) {
    // Rounds to the nearest frame; 0.5 s gives 25.
    int frames = static_cast<int>(seconds / 0.02 + 0.5);
    for (int i = 0; i < frames; ++i) e->Frame(0.02f);
  }
  // For tests that count exact frames instead of seconds.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) e->Frame(0.02f);
  }
  /// Puts a character somewhere (the physics body follows at the next step).
  void Put(PlayerController* p, Vec2 pos) {
    // The velocity is cleared as well, so that earlier motion doesn't carry the character away
    // from the new place. A controller without a body is only moved.
    p->transform().SetPosition(pos);
    if (p->rigidBody) p->rigidBody->SetVelocity({0, 0});
  }
  Object* Make(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
    Object* o = scene->CreateObject(name, parent);
    // Set after parenting and through SetPosition, not SetLocalPosition, so pos is a world
    // position even under a parent.
    o->transform().SetPosition(pos);
    return o;
  }
  /// A trigger box object.
  Object* TriggerBox(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
    Object* o = Make(name, pos, parent);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    // A trigger reports overlaps without pushing the character away, so a character can be put
    // right inside it.
    box->SetTrigger(true);
    return o;
  }
  int Count(const std::vector<std::string>& v, const std::string& s) const {
    int n = 0;
    // Each comparison adds 0 or 1; only whole names count, not parts of them.
    for (auto& x : v) n += x == s;
    return n;
  }
  int Sounds(const std::string& s) const { return Count(gameplay::Journal::Current().sounds, s); }

  SetupLevel::LevelType levelType = SetupLevel::LevelType::CoinLevel;
  // The engine is the only member that is owned here.
  std::unique_ptr<Engine> e;
  Scene* scene = nullptr;
  GameData* gd = nullptr;
  LevelManager* lm = nullptr;
  SetupLevel* setup = nullptr;
  PlayerController* red = nullptr;
  PlayerController* blue = nullptr;
  Camera* cam = nullptr;
  FollowCamera* follow = nullptr;
};

}  // namespace collect_test
