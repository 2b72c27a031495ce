// One coin of a level: taken by a character's touch, or pulled in by the coin magnet's
// aura and taken when it arrives. A coin is taken once. A coin inside a coin group
// counts itself off the group when taken.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider2D.h"

class CoinPickup : public engine::Component {
 public:
  TR_COMPONENT(CoinPickup)
  /// Speed of a coin pulled by the magnet, units per second.
  static constexpr float kPullSpeed = 100.f;
  /// Distance at which a pulled coin is taken.
  static constexpr float kPullReach = 0.1f;
  /// Seconds before the pick-up effect goes back to the pool.
  static constexpr float kEffectLifetime = 1.f;

  /// Its trigger (the collider on this object when unset).
  engine::Ref<engine::Collider2D> circleTrigger;
  /// The visible coin.
  engine::Ref<engine::Object> child;
  /// Coins this pickup is worth.
  int numberOfCoins = 1;
  /// Being pulled by a magnet.
  bool isCollect = false;
  /// The magnet object pulling it.
  engine::Ref<engine::Object> player;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  /// Takes the coin: sound, hidden, trigger off, points, haptic, pick-up effect.
  void Collect();
  /// True once the coin has been taken.
  bool taken() const { return taken_; }

 private:
  bool taken_ = false;
};
