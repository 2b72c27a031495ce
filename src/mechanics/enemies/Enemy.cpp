/*
 * Runs the rolling enemies: their health and death, the stomp rule, and two ways of moving. A
 * stomp lowers the health; when it runs out, the health manager hands the final step of the death
 * to the mover through actionEnemyDeath, and the mover calls it back once the hit animation
 * completes. Without a mover's hook the death finishes at once. The movers must therefore install
 * their hook before the first fatal blow. The patroller turns its body and lets friction carry it,
 * while the chaser pushes itself towards a target picked by its trigger.
 */
#include "mechanics/enemies/Enemy.h"

#include "gameplay/GameplayServices.h"
#include "gameplay/character/CharacterState.h"
#include "gameplay/level/LevelManager.h"
#include "mechanics/Effects.h"
#include "mechanics/Harm.h"
#include "mechanics/projectiles/Bomb.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"

using namespace engine;

// ---- EnemyHealthManager --------------------------------------------------------------

void EnemyHealthManager::Visit(FieldVisitor& v) {
  v.Field("enemyHealth", enemyHealth);
  v.Field("Posted", Posted);
  v.Field("deathEffect", deathEffect);
  v.Field("gift", gift);
}

void EnemyHealthManager::Start() {
  if (LevelManager* lm = LevelManager::Find()) {
    playerRed.Reset(lm->GetPlayerRed());
    playerBlue.Reset(lm->GetPlayerBlue());
  }
}

// Health may drop below zero: 4 less a damage of 5 leaves -1, which counts as dead just as 0 does.
void EnemyHealthManager::giveDamage(int damage, TypePlayer attacker) {
  enemyHealth -= damage;
  CheckHeath(attacker);
}

void EnemyHealthManager::CheckHeath(TypePlayer attacker) {
  if (enemyHealth > 0 || Posted) return;
  // Set before anything else happens, because the enemy stays active while its hit animation plays
  // and further blows in that time must not score or start the death again.
  Posted = true;
  gameplay::PlaySound("yeah");
  PlayerController* who = attacker == TypePlayer::Red ? playerRed.get() : attacker == TypePlayer::Blue ? playerBlue.get() : nullptr;
  // The references taken in Start can be empty, for instance if the level manager was not there
  // yet, so the character is looked up again.
  if (!who)
    if (LevelManager* lm = LevelManager::Find()) who = lm->GetPlayer(attacker);
  if (who) who->SwitchAnimation(CharacterState::Laugh, 1);
  if (LevelManager* lm = LevelManager::Find()) lm->AddPoints(kPoints);
  // The mover may call back much later, after the animation, so the closure holds a reference it
  // can test and not a bare pointer.
  Ref<EnemyHealthManager> self(this);
  if (actionEnemyDeath)
    actionEnemyDeath([self] {
      if (EnemyHealthManager* h = self.get()) h->Death();
    });
  else
    Death();
}

void EnemyHealthManager::Death() {
  gameplay::Vibrate(HapticType::Failure);
  mechanics::SpawnEffect(deathEffect, transform().position(), 0, kEffectLifetime);
  // The object is switched off, not destroyed, so references to it still resolve.
  object()->SetActive(false);
}

// ---- RoudEnemy_Hurt ------------------------------------------------------------------

void RoudEnemy_Hurt::Visit(FieldVisitor& v) {
  v.Field("damageToGiveToEnemy", damageToGiveToEnemy);
  v.Field("damageToGiveToPlayer", damageToGiveToPlayer);
  v.Field("bounceOnEnemy", bounceOnEnemy);
  v.Field("bonusEnemy", bonusEnemy);
}

void RoudEnemy_Hurt::OnCollisionEnter2D(const Collision2D& c) {
  Object* o = c.gameObject();
  if (!o || !o->CompareTag("Player") || mechanics::VictoryShown()) return;
  PlayerController* pc = mechanics::PlayerOf(c.collider);
  if (!pc) return;
  EnemyHealthManager* health = GetComponent<EnemyHealthManager>();
  // The health may sit on a parent, with the collider on a child object.
  if (!health) health = object()->GetComponentInParent<EnemyHealthManager>();
  float centre = transform().position().y;
  // Each contact point is judged by itself, so a collision with two points can deal damage twice.
  // With the centre at y = 2, a point at 2.9 is a stomp and one at 2.5 harms the character.
  // hitPoint ends up holding the last point.
  for (const ContactPoint2D& p : c.contacts) {
    hitPoint = p.point;
    if (p.point.y >= centre + kStompHeight) {
      if (health) health->giveDamage(damageToGiveToEnemy, pc->typePlayer);
      // Replaces only the vertical speed, so the character keeps its run; the bounce happens even
      // when no health manager was found.
      if (pc->rigidBody) pc->rigidBody->SetVelocity({pc->rigidBody->velocity().x, bounceOnEnemy});
    } else if (!bonusEnemy) {
      gameplay::PlaySound("dameSfx");
      mechanics::HurtWithKnockback(pc, static_cast<float>(damageToGiveToPlayer), object());
    }
  }
}

// ---- movers --------------------------------------------------------------------------

void PlayHitThen(SkeletonAnimation* skeleton, const std::string& getHit, std::function<void()> done) {
  std::shared_ptr<TrackEntry> entry;
  if (skeleton && skeleton->Initialize() && skeleton->HasAnimation(getHit)) entry = skeleton->SetAnimation(0, getHit, false);
  if (!entry) {
    if (done) done();
    return;
  }
  entry->timeScale = 1;
  // Shared through a pointer so that every copy of the handler sees the same flag, and a repeated
  // Complete event does not call `done` twice.
  auto once = std::make_shared<bool>(false);
  entry->Complete += [done, once](TrackEntry&) {
    if (*once) return;
    *once = true;
    if (done) done();
  };
}

void EnemyMovement::Visit(FieldVisitor& v) {
  v.Field("rb", rb);
  v.Field("moveSpeed", moveSpeed);
  v.Field("point1", point1);
  v.Field("point2", point2);
  v.Field("enemyHealth", enemyHealth);
  v.Field("skeleton", skeleton);
  v.Field("getHit", getHit);
  v.Field("idle", idle);
  v.Field("roll", roll);
}

void EnemyMovement::Awake() {
  if (!rb) rb.Reset(GetComponent<Rigidbody2D>());
  if (!enemyHealth) enemyHealth.Reset(GetComponent<EnemyHealthManager>());
  if (EnemyHealthManager* h = enemyHealth.get()) {
    Ref<EnemyMovement> self(this);
    h->actionEnemyDeath = [self](std::function<void()> done) {
      // If the mover has gone, the death still has to finish, hence the direct call in the other
      // branch.
      if (EnemyMovement* m = self.get()) m->SetAnimDeath(std::move(done));
      else if (done) done();
    };
  }
  StartSequence(StartAnimation());
}

Sequence EnemyMovement::StartAnimation() {
  // The skeleton may not be ready at Awake, so the first animation waits for it. Until then
  // `speed` stays 0 unless FixedUpdate finds the enemy beyond a mark.
  co_await Until([this] { return skeleton && skeleton->Initialize(); });
  if (moveSpeed != 0) {
    speed = moveSpeed;
    skeleton->SetAnimation(0, roll, true);
  } else {
    skeleton->SetAnimation(0, idle, true);
  }
}

void EnemyMovement::FixedUpdate() {
  Rigidbody2D* body = rb.get();
  if (moveSpeed == 0 || !body) return;
  float x = transform().position().x;
  // Negative is clockwise, which rolls the enemy to the right. With moveSpeed 180 and the left
  // mark at x = 3, an enemy at 2.9 gets -180 and heads back; between the marks the last sign is
  // kept.
  if (point1 && x < point1->transform().position().x) speed = -moveSpeed;
  if (point2 && x > point2->transform().position().x) speed = moveSpeed;
  // Turned at `speed` by the physics engine (its rotation + speed x step time after the
  // step); its friction on the ground rolls it along.
  body->SetAngularVelocity(static_cast<float>(speed));
}

void EnemyMovement::SetAnimDeath(std::function<void()> callback) {
  // Copied before the move below, which would leave nothing to copy.
  completed = callback;
  PlayHitThen(skeleton.get(), getHit, std::move(callback));
}

void RoundEnemyMove::Visit(FieldVisitor& v) {
  v.Field("enemyHealth", enemyHealth);
  v.Field("skeleton", skeleton);
  v.Field("getHit", getHit);
  v.Field("idle", idle);
  v.Field("roll", roll);
  v.Field("DistanceToPlayer", DistanceToPlayer);
  v.Field("ForceToApply", ForceToApply);
  v.Field("JumpEnemyHeight", JumpEnemyHeight);
  v.Field("IsaBomb", IsaBomb);
  v.Field("myRigidbody", myRigidbody);
}

void RoundEnemyMove::Awake() {
  if (!myRigidbody) myRigidbody.Reset(GetComponent<Rigidbody2D>());
  if (!enemyHealth) enemyHealth.Reset(GetComponent<EnemyHealthManager>());
}

void RoundEnemyMove::Start() {
  HasSetAnimRoll = false;
  if (EnemyHealthManager* h = enemyHealth.get()) {
    Ref<RoundEnemyMove> self(this);
    h->actionEnemyDeath = [self](std::function<void()> done) {
      if (RoundEnemyMove* m = self.get()) m->SetAnimDeath(std::move(done));
      else if (done) done();
    };
  }
  if (SkeletonAnimation* sa = skeleton.get(); sa && sa->Initialize() && sa->HasAnimation(idle)) sa->SetAnimation(0, idle, true);
}

// Picks the nearer character, with blue winning a tie, or the only one present. Red at distance 3
// and blue at 5 gives red. With neither the target is cleared, but without a level manager the
// previous target stays.
void RoundEnemyMove::PickTarget() {
  LevelManager* lm = LevelManager::Find();
  if (!lm) return;
  PlayerController* red = lm->GetPlayerRed();
  PlayerController* blue = lm->GetPlayerBlue();
  Vec2 p = transform().position().xy();
  PlayerController* nearer = blue;
  if (red && blue)
    nearer = Vec2::Distance(p, red->transform().position().xy()) < Vec2::Distance(p, blue->transform().position().xy()) ? red : blue;
  else if (!blue)
    nearer = red;
  player.Reset(nearer ? nearer->object() : nullptr);
}

void RoundEnemyMove::FixedUpdate() {
  Rigidbody2D* body = myRigidbody.get();
  if (ForceToApply == 0 || !body) return;
  // Must run before moveDirection is cleared, since Jump pushes along the direction found in the
  // previous step.
  if (engine().time().time >= nextJump_) Jump();
  moveDirection = {};
  if (Object* target = player.get()) {
    Vec2 to = target->transform().position().xy() - transform().position().xy();
    float dist = to.Length();
    // With the defaults the enemy pushes between 0.8 and 8 units away. Nearer or farther, the
    // direction stays zero and so does the force below, though a bomb is still woken at close
    // range.
    if (dist < DistanceToPlayer) {
      if (dist > kStopDistance) moveDirection = to.Normalized();
      if (IsaBomb) Bomb_Trigger::WakeBomb(object());
    }
    Vec2 v = body->velocity();
    // Only an enemy rolling on the level draws a wait, and the earliest deadline wins. A draw of 5
    // s at time 10 gives 15; a draw of 3 s at 10.5 brings it forward to 13.5.
    if (v.y == 0 && v.x != 0)
      nextJump_ = std::min(nextJump_, engine().time().time + Random::Range(kJumpMin, kJumpMax));
    body->AddForce({moveDirection.x * ForceToApply, 0});
  }
  if (!HasSetAnimRoll) {
    // Set before the attempt, so the loop is started once and not restarted from its first frame
    // at every step.
    HasSetAnimRoll = true;
    if (SkeletonAnimation* sa = skeleton.get(); sa && sa->Initialize() && sa->HasAnimation(roll)) sa->SetAnimation(0, roll, true);
  }
}

void RoundEnemyMove::Jump() {
  // Clears the deadline first; otherwise it would remain in the past and the enemy would jump
  // again at every step.
  nextJump_ = std::numeric_limits<double>::infinity();
  if (Rigidbody2D* body = myRigidbody.get()) {
    body->AddForce(moveDirection * (2 * ForceToApply));
    // JumpEnemyHeight is used as an upward speed, and it replaces whatever vertical speed the body
    // had.
    body->SetVelocity({body->velocity().x, JumpEnemyHeight});
  }
}

void RoundEnemyMove::SetAnimDeath(std::function<void()> callback) {
  completed = callback;
  PlayHitThen(skeleton.get(), getHit, std::move(callback));
}

TWINROLL_COMPONENT(EnemyHealthManager);
TWINROLL_COMPONENT(RoudEnemy_Hurt);
TWINROLL_COMPONENT(EnemyMovement);
TWINROLL_COMPONENT(RoundEnemyMove);
