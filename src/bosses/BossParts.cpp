/*
 * Turns contacts with a boss into damage in both directions and holds the health figures behind
 * them. A stomp by a player or a touch by a "Dangers" object passes Accepts, and Deal then sends
 * the current amount to the boss's IBossHealth. That amount is 0 from Start until SetCanAttackMe
 * switches it on. The hurter works the other way, harming the player on contact unless the motion
 * part says the fight is ending. SaveMyHeath hands the remaining health to the next load through
 * LevelManager.
 */
#include "bosses/BossParts.h"

#include "bosses/BossCommon.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/LevelManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

namespace bosses {

float DoorDelay(BossKind kind) {
  // RevealDoor waits this long before its 0.8 s move, so the door is in place after 3.8 s or 1.8
  // s.
  return kind == BossKind::First || kind == BossKind::TwentyFirst ? 3.f : 1.f;
}

// ---- damage giver

void BossDamageGiver::Visit(FieldVisitor& v) {
  v.Field("damageToGiveToEnemy", damageToGiveToEnemy);
  v.Field("damageStart", damageStart);
  v.Field("bounceOnEnemy", bounceOnEnemy);
  v.Field("RoundEnemyPosX", RoundEnemyPosX);
  v.Field("RoundEnemyPosY", RoundEnemyPosY);
  v.Field("hitPoint", hitPoint);
  v.Field("player", player);
  v.Field("damageToGiveToPlayer", damageToGiveToPlayer);
}

void BossDamageGiver::Start() {
  // Keeps the configured amount and starts switched off: a setting of 3 becomes damageStart 3 and
  // a live amount of 0, and SetCanAttackMe(true) brings back the 3.
  damageStart = damageToGiveToEnemy;
  damageToGiveToEnemy = 0;
  if (LevelManager* lm = LevelManager::Find()) player.Reset(lm->GetPlayerRed());
}

void BossDamageGiver::FixedUpdate() {
  Vec3 p = transform().position();
  // Copied unrounded each physics step; the stomp test measures height from the Y value.
  RoundEnemyPosX = p.x;
  RoundEnemyPosY = p.y;
}

void BossDamageGiver::SetCanAttackMe(bool canAtt) { damageToGiveToEnemy = canAtt ? damageStart : 0; }

bool BossDamageGiver::Accepts() const {
  if (kind_ == BossKind::First) return true;
  const BossMotion* m = Motion();
  // Without a motion part these bosses refuse every hit.
  return m && m->isResting;
}

void BossDamageGiver::Deal() {
  // Read before GiveDamage, so the shake follows the amount sent even if the call changes it. A 0
  // is still passed on.
  bool damaging = damageToGiveToEnemy > 0;
  if (IBossHealth* h = Health()) h->GiveDamage(damageToGiveToEnemy);
  if (damaging && (kind_ == BossKind::Eleventh || kind_ == BossKind::TwentyFirst)) Shake("SmallExplosion");
}

void BossDamageGiver::OnCollisionEnter2D(const Collision2D& c) {
  Object* other = c.gameObject();
  if (!other) return;
  if (other->CompareTag("Player")) {
    if (!Accepts()) return;
    for (const ContactPoint2D& cp : c.contacts) {
      hitPoint = cp.point;
      // A point exactly kStompHeight above the boss's position counts as a stomp; lower ones are
      // side touches and deal nothing.
      if (cp.point.y - RoundEnemyPosY < kStompHeight) continue;
      Deal();
      if (PlayerController* red = player.get())
        if (Rigidbody2D* rb = red->rigidBody.get()) rb->SetVelocity({rb->velocity().x, static_cast<float>(bounceOnEnemy)});
    }
  } else if (other->CompareTag("Dangers")) {
    // No height test here: a danger object counts from any side.
    if (Accepts()) Deal();
  }
}

// ---- hurter

void BossHurterBase::HurtOnContact(Component& self, const Collision2D& c, const BossMotion* motion) {
  Object* other = c.gameObject();
  if (!other || !other->CompareTag("Player")) return;
  // A missing motion part does not block the harm.
  if (!canHurtPlayer || (motion && motion->isEndGame)) return;
  Sound("dameSfx");
  if (HealthManager* hm = HealthManager::Find())
    hm->HurtPlayer(static_cast<float>(damageToGive), TypePlayer::Red, self.object());
  PlayerController* pc = other->GetComponent<PlayerController>();
  if (!pc) pc = other->GetComponentInParent<PlayerController>();
  if (pc) {
    pc->knockbackCounter = pc->knockbackLength;
    // True when the character is left of the boss: at x 2 against a boss at 5, the blow comes from
    // the right.
    pc->knockFromRight = pc->transform().position().x < self.transform().position().x;
  }
}

// ---- health manager

void BossHealthCore::VisitCore(FieldVisitor& v) {
  v.Field("enemyHealth", enemyHealth);
  v.Field("startHeath", startHeath);
  v.Field("wasSet", wasSet);
  v.Field("isEnd", isEnd);
  v.Field("slider", slider);
  v.Field("bossHeathbar", bossHeathbar);
  v.Field("gamePanel", gamePanel);
  v.Field("message", message);
  v.Field("coinHalf", coinHalf);
  v.Field("coinEnd", coinEnd);
  v.Field("doorNext", doorNext);
  v.Field("firstEff", firstEff);
  v.Field("deathEffect", deathEffect);
  v.Field("pointsOnDeath", pointsOnDeath);
  v.Field("player", player);
}

void BossHealthCore::SaveMyHeath() { LevelManager::headBossSave() = startHeath; }

// Guards the division; a maximum of 0 reads as an empty bar. The result can be negative, as -2 of
// 20 gives -0.1.
float BossHealthCore::BarValue() const { return enemyHealth != 0 ? startHeath / enemyHealth : 0.f; }

}  // namespace bosses
