/*
 * Takes a coin by one of two paths that end in Collect: a character's touch does so at once, while
 * a magnet's touch only records the magnet and lets Update pull the coin in. The taken_ flag
 * closes both paths for good.
 */
#include "gameplay/pickups/CoinPickup.h"

#include "gameplay/GameplayServices.h"
#include "gameplay/pickups/GroupCoin.h"
#include "gameplay/level/LevelManager.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void CoinPickup::Visit(FieldVisitor& v) {
  v.Field("circleTrigger", circleTrigger);
  v.Field("child", child);
  v.Field("numberOfCoins", numberOfCoins);
}

void CoinPickup::Awake() {
  if (!circleTrigger) circleTrigger.Reset(GetComponent<Collider2D>());
}

void CoinPickup::OnTriggerEnter2D(Collider2D* other) {
  if (!other || taken_) return;
  if (other->CompareTag("Player")) {
    if (!isCollect) Collect();
  } else if (other->CompareTag("Magnet")) {
    player.Reset(other->object());
    isCollect = true;
  }
}

void CoinPickup::Update() {
  if (!isCollect || taken_) return;
  Object* magnet = player.get();
  // If the magnet object goes away in mid-pull, the coin stays where it is and can be touched or
  // pulled again.
  if (!magnet) {
    isCollect = false;
    return;
  }
  Vec2 goal = magnet->transform().position().xy();
  // At 60 frames per second one step is about 1.67 units, far more than kPullReach. MoveTowards
  // stops at the goal instead of passing it, so the distance test below still succeeds.
  Vec2 p = Vec2::MoveTowards(transform().position().xy(), goal, kPullSpeed * engine().time().deltaTime);
  transform().SetPosition(p);
  if (Vec2::Distance(p, goal) < kPullReach) {
    Collect();
    isCollect = false;
  }
}

void CoinPickup::Collect() {
  // Both characters (or a character and the magnet) may reach the coin in the same step.
  if (taken_) return;
  taken_ = true;
  gameplay::PlaySound("star");
  if (Object* c = child.get()) c->SetActive(false);
  if (Collider2D* t = circleTrigger.get()) t->SetEnabled(false);
  if (LevelManager* lm = LevelManager::Find()) lm->AddPoints(numberOfCoins);
  gameplay::Vibrate(HapticType::LightImpact);
  Object* fx = gameplay::GetPooled(PoolKind::EffPickCoin, transform().position());
  if (fx) {
    fx->transform().SetPosition(transform().position());
    gameplay::DisablePooled(fx, kEffectLifetime);
  }
  if (GroupCoin* group = GetComponentInParent<GroupCoin>()) group->SubtractCoin();
}

TWINROLL_COMPONENT(CoinPickup);
