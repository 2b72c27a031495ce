// What every boss movement component shares: the fields the level data gives each of them
// (speed, turning marks, effects, skeleton, body), the boss sounds switch that follows the
// ActiveAudio event, and the small moves (roll a step, turn upright, slam dust).
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "bosses/BossCommon.h"
#include "bosses/BossParts.h"
#include "foundation/EventDispatcher.h"
#include "foundation/SceneSingleton.h"
#include "gameplay/level/LevelManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tweens.h"

namespace bosses {

/// The live instance of a scene singleton, or null (never makes one).
template <class T>
T* FindSingleton() {
  if (T::Exists()) return T::Instance();
  if (!engine::Engine::HasCurrent()) return nullptr;
  return engine::Engine::Current().FindObjectOfType<T>();
}

/// Turns `t` to `degrees` over `seconds` the short way round (the rolling body's angle
/// has wound up many turns).
void TurnUpright(engine::Transform& t, engine::Rigidbody2D* rb, float degrees, float seconds);

/// Spawns the slam dust `prefab` as a child of `boss`, `below` units under its centre.
engine::Object* SpawnSmoke(const std::string& who, const std::string& prefab, engine::Transform& boss, float below);

template <class Self>
class BossMovement : public AFramework::SceneSingleton<Self>, public BossMotion {
 public:
  /// Rolling speed in degrees per second, and the signed speed in force.
  int moveSpeed = 120;
  int speed = 0;
  engine::Ref<engine::Object> point1, point2;
  /// Slam dust prefab; appearance effect.
  std::string smoke;
  engine::Ref<engine::Object> SpawnEff;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Vec2 moveDirection{};
  // Level data the fight does not use.
  float ForceToApply = 0, goreForce = 0, JumpEnemyHeight = 0, minJumptime = 0, maxJumptime = 0;
  int jumpCount = 0;
  engine::Ref<engine::Object> player;

  static Self* Find() { return FindSingleton<Self>(); }

  void VisitCommon(engine::FieldVisitor& v) {
    v.Field("moveSpeed", moveSpeed);
    v.Field("speed", speed);
    v.Field("canMove", canMove);
    v.Field("canAction", canAction);
    v.Field("isEndGame", isEndGame);
    v.Field("check", check);
    v.Field("point1", point1);
    v.Field("point2", point2);
    v.Field("smoke", smoke);
    v.Field("SpawnEff", SpawnEff);
    v.Field("skeletonAnimation", skeletonAnimation);
    v.Field("rb", rb);
    v.Field("moveDirection", moveDirection);
    v.Field("ForceToApply", ForceToApply);
    v.Field("goreForce", goreForce);
    v.Field("JumpEnemyHeight", JumpEnemyHeight);
    v.Field("minJumptime", minJumptime);
    v.Field("maxJumptime", maxJumptime);
    v.Field("jumpCount", jumpCount);
    v.Field("player", player);
  }

  void OnEnable() override {
    GameTool::EventDispatcher::RegisterListener(GameTool::EventID::ActiveAudio,
                                                GameTool::EventCallback(this, &BossMovement::OnActiveAudio));
  }
  void OnDisable() override {
    GameTool::EventDispatcher::RemoveListener(GameTool::EventID::ActiveAudio,
                                              GameTool::EventCallback(this, &BossMovement::OnActiveAudio));
  }

 protected:
  /// Whether this load carries a boss health over (read on creation, before the health
  /// manager's first frame consumes it).
  bool carriedOver_ = false;
  void ReadCarriedOver() { carriedOver_ = LevelManager::headBossSave() != 0; }

  engine::SkeletonAnimation* Skel() const { return skeletonAnimation.get(); }
  // Once the boss is dying its health manager shows the beaten face until the explosion:
  // sequences still running (a hit reaction, a rest) change the clip no more.
  void Once(const std::string& clip) {
    if (!isEndGame) PlayOnce(Skel(), clip);
  }
  void Looped(const std::string& clip) {
    if (!isEndGame) Loop(Skel(), clip);
  }
  float X() const { return this->transform().position().x; }
  float Point1X() const { return point1 ? point1->transform().position().x : -1e9f; }
  float Point2X() const { return point2 ? point2->transform().position().x : 1e9f; }
  /// Rolls the body one physics step at `speed` degrees per second. A body turned by
  /// MoveRotation keeps its own velocity through the step, so the ground's friction alone
  /// barely carries it (half a unit a second): a boss that rolls along the ground is also
  /// moved the distance its circle covers rolling without slipping, and stops where its
  /// rolling stops.
  void RollStep() {
    engine::Rigidbody2D* b = rb.get();
    if (!b) return;
    float dt = this->engine().time().fixedDeltaTime;
    b->MoveRotation(b->rotation() + dt * speed);
    if (!RollsAlong() || b->bodyType() != engine::RigidbodyType2D::Dynamic) return;
    auto* circle = this->template GetComponent<engine::CircleCollider2D>();
    if (!circle) return;
    float r = circle->radius() * std::abs(this->transform().lossyScale().x);
    float vx = std::clamp(-speed * engine::kDeg2Rad * r, -kMaxRollSpeed, kMaxRollSpeed);
    engine::Vec2 p = b->position();
    b->MovePosition({p.x + vx * dt, p.y + b->velocity().y * dt});
  }
  /// Whether rolling carries this boss along the ground (the jumper and the hoverer only
  /// turn on the spot).
  virtual bool RollsAlong() const { return true; }
  /// Ground speed cap, units per second: a spinning charge races but stays on the arena.
  static constexpr float kMaxRollSpeed = 14.f;
  void Gravity(float g) {
    if (engine::Rigidbody2D* b = rb.get()) b->SetGravityScale(g);
  }
  void StopBody() {
    if (engine::Rigidbody2D* b = rb.get()) {
      b->SetVelocity({0, 0});
      b->SetAngularVelocity(0);
    }
  }
  void Upright(float degrees, float seconds) { TurnUpright(this->transform(), rb.get(), degrees, seconds); }
  void Smoke(float below) { SpawnSmoke(this->TypeName(), smoke, this->transform(), below); }

  /// How a boss enters. The first time it grows from nothing to `scale` in its effect, then
  /// drops; a boss whose health was carried over only drops. "BossAppear" sounds as the
  /// effect shows, or with `soundAlways` at once on every entry (the carried-over one too).
  struct Entrance {
    float scale = 1.f;
    bool soundAlways = false;
  };
  /// The entrance steps; `then` runs at their end (the boss's own clip, letting it move).
  engine::Sequence EntranceSteps(Entrance e, std::function<void()> then) {
    if (e.soundAlways) Sound("BossAppear");
    canMove = false;
    if (!carriedOver_) {
      this->transform().SetLocalScale(0);
      co_await engine::Wait(2);
      if (!e.soundAlways) Sound("BossAppear");
      SetActive(SpawnEff, true);
      co_await engine::Wait(1);
      engine::DOScale(this->transform(), e.scale, 1);
      co_await engine::Wait(1);
      Gravity(4);
      co_await engine::Wait(1);
      SetActive(SpawnEff, false);
    } else {
      SetActive(SpawnEff, false);
      Gravity(4);
      co_await engine::Wait(2);
    }
    if (then) then();
  }

  /// Rolls between the turning marks. At point1 or left of it (while the boss may move)
  /// `arrive(-1)` turns it, at point2 or right of it `arrive(1)`; a boss held still at point2
  /// neither turns nor rolls this step.
  template <class Arrive>
  void RollBetweenMarks(Arrive&& arrive) {
    if (X() <= Point1X() && canMove) arrive(-1);
    if (X() >= Point2X()) {
      if (!canMove) return;
      arrive(1);
    }
    if (canMove) RollStep();
  }
  /// The usual turn at a mark: face `side` and roll that way, unless a charge keeps its speed.
  void TurnTo(int side, bool keepSpeed) {
    moveDirection = {static_cast<float>(side), 0};
    if (!keepSpeed) speed = side * moveSpeed;
  }

  /// Whether the boss can be hit now (the damage taker `Give` on the boss itself) and
  /// whether touching it hurts (the scene's `Hurt`).
  template <class Give>
  void CanAttackMeOn(bool on) {
    if (auto* g = this->template GetComponent<Give>()) g->SetCanAttackMe(on);
  }
  template <class Hurt>
  static void HurtOn(bool on) {
    if (auto* h = FindSingleton<Hurt>()) h->canHurtPlayer = on;
  }

 private:
  void OnActiveAudio(const GameTool::EventParam& p) { check = p.AsBool(check); }
};

}  // namespace bosses
