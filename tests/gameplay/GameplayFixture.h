// A level built in code: ground, two characters on their start marks, the level
// controller, the level set-up and the health pool, inside a small build list
// (0 "Splash", 1 "Home", 2.. "LEVEL_1".. so the first level has build index 2).
//
// The character values here are the recommended prefab values of the game.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/EventDispatcher.h"
#include "foundation/GameData.h"
#include "foundation/SaveGameManager.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerAnimationController.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/SetupLevel.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/KeyValueStore.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "services/API.h"
#include "services/FirebaseRemote.h"
#include "data/TempDir.h"

namespace gameplay_test {

/// Recommended values of a character prefab.
struct CharacterTuning {
  float radius = 1.0f;         // collider radius (the rig is scaled to it)
  float mass = 1.0f;
  float gravityScale = 5.0f;   // the revive sets 5 as well
  float drag = 2.5f;           // rolling drag of the inertia table
  float angularDrag = 0.6f;
  float friction = 0.6f;       // physics material of the ball
  float bounciness = 0.0f;
  float moveSpeed = 24.0f;
  float JumpHeight = 23.0f;
  float maxjump = 25.0f;
  float groundCheckRadius = 0.3f;
  float knockback = 8.0f;
  float knockbackLength = 0.2f;
};

inline constexpr int kGroundLayer = 12;
inline constexpr int kCharacterLayer = 8;

/// One data folder for the whole test program, removed when it exits.
inline std::string DataDirForTests() {
  static testutil::TempDir dir;
  return dir.path();
}

/// Builds one character object.
inline PlayerController* MakeCharacter(engine::Scene& s, const std::string& name, TypePlayer type, engine::Vec2 pos,
                                       const CharacterTuning& t = {}) {
  using namespace engine;
  Object* o = s.CreateObject(name);
  o->SetTag("Player");
  o->SetLayer(kCharacterLayer);
  o->transform().SetPosition(pos);
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->SetMass(t.mass);
  rb->SetGravityScale(t.gravityScale);
  rb->SetDrag(t.drag);
  rb->SetAngularDrag(t.angularDrag);
  auto* col = o->AddComponent<CircleCollider2D>();
  col->SetRadius(t.radius);
  col->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{t.friction, t.bounciness}));
  Object* skin = s.CreateObject(name + "Skin", &o->transform());
  skin->transform().SetLocalScale(t.radius / 0.72f);
  auto* sa = skin->AddComponent<SkeletonAnimation>();
  sa->dataName = type == TypePlayer::Red ? "red" : "blue";
  auto* anim = o->AddComponent<PlayerAnimationController>();
  anim->typePlayer = type;
  anim->skeletonAnimation.Reset(sa);
  Object* probe = s.CreateObject(name + "GroundCheck", &o->transform());
  probe->transform().SetLocalPosition(Vec2{0, -0.8f});
  Object* arrow = s.CreateObject(name + "Arrow");
  auto* pc = o->AddComponent<PlayerController>();
  pc->typePlayer = type;
  pc->moveSpeed = t.moveSpeed;
  pc->JumpHeight = t.JumpHeight;
  pc->maxjump = t.maxjump;
  pc->groundCheckRadius = t.groundCheckRadius;
  pc->knockback = t.knockback;
  pc->knockbackLength = t.knockbackLength;
  pc->GroundCheck.Reset(probe);
  pc->arrowObj.Reset(arrow);
  pc->animationControl.Reset(anim);
  pc->whatIsGround = LayerMask((1u << 12) | (1u << 21) | (1u << 31));
  return pc;
}

/// A flat level: ground on layer 12 whose top is y = 0, from x = -40 to 40.
inline void BuildTestLevel(engine::Scene& s, const CharacterTuning& t = {}) {
  using namespace engine;
  Object* ground = s.CreateObject("Ground");
  ground->SetTag("Ground");
  ground->SetLayer(kGroundLayer);
  ground->transform().SetPosition(Vec2{0, -0.5f});
  ground->AddComponent<BoxCollider2D>()->SetSize({80, 1});

  Object* startRed = s.CreateObject("StartRed");
  startRed->transform().SetPosition(Vec2{-3, t.radius});
  Object* startBlue = s.CreateObject("StartBlue");
  startBlue->transform().SetPosition(Vec2{3, t.radius});

  PlayerController* red = MakeCharacter(s, "Red", TypePlayer::Red, {-10, 5}, t);
  PlayerController* blue = MakeCharacter(s, "Blue", TypePlayer::Blue, {10, 5}, t);

  Object* pad = s.CreateObject("ControlPad");
  Object* controllerUI = s.CreateObject("ControllerUI");
  Object* lmObj = s.CreateObject("LevelManager");
  auto* lm = lmObj->AddComponent<LevelManager>();
  lm->playerRed.Reset(red);
  lm->playerBlue.Reset(blue);
  lm->controlUIGameplayObject.Reset(pad);
  auto* hm = s.CreateObject("HealthManager")->AddComponent<HealthManager>();
  hm->controllerUI.Reset(controllerUI);
  auto* setup = s.CreateObject("SetupLevel")->AddComponent<SetupLevel>();
  setup->starPosRed.Reset(startRed);
  setup->starPosBlue.Reset(startBlue);
}

class GameplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TWINROLL_DATA_DIR", DataDirForTests().c_str(), 1);
    setenv("TWINROLL_DEVICE_ID", "gameplay-test", 1);
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(DataDirForTests(), ec))
      std::filesystem::remove_all(entry.path(), ec);
    engine::KeyValueStore::Reload();
    engine::Log::Clear();
    engine::Random::Seed(7);

    e = std::make_unique<engine::Engine>();
    // Callers' tests answer every advert at once (the engine's own service hub).
    API::Instance()->rewardAnswer = true;
    std::vector<engine::BuildEntry> list = {{"Splash", ""}, {"Home", ""}};
    for (int i = 1; i <= 6; ++i) list.push_back({"LEVEL_" + std::to_string(i), ""});
    e->scenes().SetBuildList(list);
    auto empty = [](engine::Scene&, const engine::BuildEntry&, std::string&) { return true; };
    e->scenes().RegisterBuilder("Splash", empty);
    e->scenes().RegisterBuilder("Home", empty);
    for (int i = 1; i <= 6; ++i)
      e->scenes().RegisterBuilder("LEVEL_" + std::to_string(i),
                                  [this](engine::Scene& s, const engine::BuildEntry&, std::string&) {
                                    BuildTestLevel(s, tuning);
                                    return true;
                                  });
    input = &e->Module<engine::Input>().UseScriptedSource();
    e->scenes().LoadScene("Splash");
    engine::Object* gdObj = e->scenes().activeScene()->CreateObject("GameData");
    gd = gdObj->AddComponent<GameData>();
    engine::DontDestroyOnLoad(gdObj);
  }

  void TearDown() override {
    e.reset();
  }

  /// Loads level `level` (build index level + 1) with the saved CurrentLevel set to it.
  void LoadLevel(int level, int hearts = 3) {
    gd->SetCurrentLevel(level);
    gd->SetHeart(hearts);
    e->scenes().LoadScene(level + 1);
    Bind();
  }
  void Bind() {
    lm = LevelManager::Find();
    setup = SetupLevel::Find();
    hm = HealthManager::Find();
    red = lm ? lm->GetPlayerRed() : nullptr;
    blue = lm ? lm->GetPlayerBlue() : nullptr;
  }
  void Run(double seconds, float dt = 1.f / 60.f) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) e->Frame(dt);
  }
  void Key(const std::string& k, bool down) { input->PressKey(k, down); }
  engine::Vec2 Pos(PlayerController* p) const { return p->transform().position().xy(); }
  engine::Vec2 Vel(PlayerController* p) const { return p->rigidBody->velocity(); }
  /// Lets the characters drop onto the ground and come to rest.
  void Settle() { Run(1.0); }

  CharacterTuning tuning;
  std::unique_ptr<engine::Engine> e;
  engine::ScriptedInputSource* input = nullptr;
  GameData* gd = nullptr;
  LevelManager* lm = nullptr;
  SetupLevel* setup = nullptr;
  HealthManager* hm = nullptr;
  PlayerController* red = nullptr;
  PlayerController* blue = nullptr;
};

}  // namespace gameplay_test
