// The health manager's operations (BossParts.h), included by the source of each boss
// whose class instantiates them.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bosses/BossCommon.h"
#include "bosses/BossParts.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/hud/ScoreManager.h"
#include "gameplay/level/LevelManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tweens.h"

namespace bosses {

template <class Self>
void BossHealth<Self>::Awake() {
  this->CheckInstance();
}

template <class Self>
void BossHealth<Self>::Start() {
  // Puts the run-time state back to a fresh fight before any carried health is looked at, so
  // values loaded from the level data for these three fields do not count.
  wasSet = false;
  isEnd = false;
  startHeath = enemyHealth;
  float saved = LevelManager::headBossSave();
  // The second boss takes a carried-over health only when it is above 0, the others when
  // it is not 0.
  bool carried = kind_ == BossKind::Second ? saved > 0 : saved != 0;
  if (carried) {
    // The saved value is taken once and cleared, so a later start gets full health unless
    // SaveMyHeath stores a new one. startHeath must be set before BarValue is read. With
    // enemyHealth 20 and 8 saved, the bar is 0.4, so wasSet is latched here and UpdateBar below
    // does not start HalfHealth again.
    startHeath = saved;
    LevelManager::headBossSave() = 0;
    if (BarValue() <= 0.5f) wasSet = true;
  }
  LogHealth();
  UpdateBar();
}

template <class Self>
void BossHealth<Self>::UpdateBar() {
  float value = BarValue();
  if (engine::Slider* s = slider.get()) s->SetValue(value, false);
  // Exactly half counts: 10 of 20 gives 0.5 and starts HalfHealth. wasSet is latched first, so
  // later hits in the lower half only move the bar. The slider is optional and the threshold works
  // without it.
  if (value <= 0.5f && !wasSet) {
    wasSet = true;
    this->StartSequence(HalfHealth());
  }
}

template <class Self>
engine::Sequence BossHealth<Self>::HalfHealth() {
  co_await engine::Wait(0.5);
  SetHurt(true);
  if (kind_ == BossKind::First) {
    RevealPlayerChild5();
    SetActive(coinHalf, true);
  }
}

template <class Self>
void BossHealth<Self>::GiveDamage(int d) {
  BossMotion* m = Motion();
  // The first boss takes hits at any time; the others need a motion part that is resting, and a
  // missing one refuses the hit.
  if (kind_ != BossKind::First && !(m && m->isResting)) return;
  VibrateOnce();
  // Health is not clamped, so a hard hit can leave it below 0. Death is not handled here:
  // FixedUpdate notices it on a later physics step. A hit with `d` of 0 changes no health but
  // still goes through the reactions below.
  startHeath -= static_cast<float>(d);
  if (d != 0) LogHealth();
  BossHurtState* h = Hurter();
  // A missing hurter counts as unable to hurt, so the hit sounds still play.
  bool cannotHurt = !h || !h->canHurtPlayer;
  if (d > 0) {
    if (engine::Object* skin = Child(this->object(), 0))
      HitFlash(skin->template GetComponent<engine::SkeletonAnimation>());
  }
  if (kind_ == BossKind::First) {
    if (cannotHurt) {
      Sound("boss_gethit");
      if (m && !m->canMove) m->HurtMe();
    }
    UpdateBar();
    return;
  }
  if (cannotHurt) {
    Sound("boss_gethit");
    Sound("yeah");
  }
  UpdateBar();
  // HurtMe is left out while the boss can move. UpdateBar has already run, so a half-health
  // sequence may be under way beside the hurt sequence started here.
  if (m && !m->canMove) {
    m->HurtMe();
    if (kind_ == BossKind::Fifth || kind_ == BossKind::Eleventh) this->StartSequence(HurtSequence());
  }
}

template <class Self>
void BossHealth<Self>::LogHealth() const {
  char line[96];
  snprintf(line, sizeof line, ": health %g of %g", static_cast<double>(startHeath), static_cast<double>(enemyHealth));
  engine::Log::Info(std::string(this->TypeName()) + line);
}

template <class Self>
engine::Sequence BossHealth<Self>::HurtSequence() {
  // Counted from the hit, the steps fall at 0.1 s, 1.1 s and 2.1 s. The motion part is looked up
  // after the last wait instead of being held across it.
  co_await engine::Wait(0.1);
  SetHurt(true);
  co_await engine::Wait(1);
  SetCanAttackMe(false);
  co_await engine::Wait(1);
  if (BossMotion* m = Motion()) m->canMove = true;
}

template <class Self>
void BossHealth<Self>::FixedUpdate() {
  // Polling with `<=` also catches health that skipped past 0, such as 2 - 5 = -3. isEnd lets
  // DeathShow start once, and isEndGame stops BossMovement's clip changes and the hurter's contact
  // harm from this step on.
  if (startHeath <= 0 && !isEnd) {
    isEnd = true;
    if (BossMotion* m = Motion()) m->isEndGame = true;
    this->StartSequence(DeathShow());
  }
  if (TraceRest()) {
    BossMotion* m = Motion();
    bool resting = m && m->isResting;
    // Logs changes of the resting state only, not every physics step.
    if (resting != lastResting_) {
      engine::Vec3 p = this->transform().position();
      std::string who = TraceCharacters();
      engine::Log::Info(std::string(this->TypeName()) + (resting ? ": rests at x " : ": stops resting at x ") +
                        std::to_string(p.x) + " y " + std::to_string(p.y) + who);
    }
    lastResting_ = resting;
  }
}

template <class Self>
std::string BossHealth<Self>::TraceCharacters() {
  std::string who;
  // Instance is asked for only after Exists. Without a level manager the text stays empty;
  // otherwise a character that is absent is left out.
  if (!LevelManager::Exists()) return who;
  LevelManager* lm = LevelManager::Instance();
  if (PlayerController* r = lm->playerRed.get()) who += " red " + std::to_string(r->transform().position().x);
  if (PlayerController* b = lm->playerBlue.get()) who += " blue " + std::to_string(b->transform().position().x);
  return who;
}

template <class Self>
void BossHealth<Self>::EndBossLevel() {
  // Gives the same coins and door as DeathShow, without the death steps.
  RevealFinalCoins();
  RevealDoor(DoorDelay(kind_));
}

template <class Self>
void BossHealth<Self>::RevealFinalCoins() {
  if (kind_ == BossKind::First) RevealPlayerChild5();
  SetActive(coinEnd, true);
}

template <class Self>
void BossHealth<Self>::RevealDoor(float delay) {
  engine::Object* group = doorNext.get();
  engine::Object* door = Child(group, 0);
  engine::Object* mark = Child(group, 1);
  // Both children are checked before the group is shown, so a badly set up door stays as it was
  // and only logs a warning.
  if (!door || !mark) {
    engine::Log::Warning(std::string(this->TypeName()) + ": doorNext needs the door as child 0 and its place as child 1");
    return;
  }
  SetActive(group, true);
  // The name is copied because the tween outlives the boss: for the first boss the door arrives
  // after 3 + 0.8 = 3.8 s, while DeathShow destroys the boss 0.2 s after starting it.
  std::string who = this->TypeName();
  engine::DOMove(door->transform(), mark->transform().position(), 0.8f)
      .SetDelay(delay)
      .OnComplete([who] { engine::Log::Info(who + ": the exit door is in place"); });
}

template <class Self>
engine::Sequence BossHealth<Self>::Dying() {
  // Until the explosion the boss is beaten and shows it: dazed (its "stun" clip, which the
  // movement no longer replaces once the boss is dying), flushing red in pulses that come
  // faster and faster, and trembling harder as the explosion nears.
  engine::Object* skin = Child(this->object(), 0);
  if (!skin) co_return;
  engine::Ref<engine::Object> skinRef(skin);
  auto* sa = skin->template GetComponent<engine::SkeletonAnimation>();
  engine::Ref<engine::SkeletonAnimation> saRef(sa);
  engine::KillTweens(skin);
  Loop(sa, "stun");
  // Every tremble offset is added to this one position, so the skin does not drift; it is read
  // after the skin's tweens are killed.
  const engine::Vec3 rest = skin->transform().localPosition();
  const engine::Color hot = engine::Color::Rgb(255, 90, 80);
  float t = 0, phase = 0;
  // DeathShow ends this loop by setting exploding_. The skin is fetched again through its
  // reference after each frame, since it may be gone by then.
  while (!exploding_) {
    co_await engine::NextFrame();
    engine::Object* o = skinRef.get();
    if (!o) co_return;
    float dt = this->engine().time().deltaTime;
    t += dt;
    float k = std::min(t / kDyingRamp, 1.f);
    // The phase is summed frame by frame because the pulse rate changes; multiplying the current
    // rate by `t` would make the colour jump. The last factor is one full turn in radians.
    phase += dt * (kDyingPulseFrom + (kDyingPulseTo - kDyingPulseFrom) * k) * 6.2831853f;
    // Phase 0 gives 0 (white), half a turn gives 1 (full red).
    if (engine::SkeletonAnimation* a = saRef.get())
      a->color = engine::Color::Lerp(engine::Color::White(), hot, 0.5f - 0.5f * std::cos(phase));
    // Grows from a quarter of kDyingTremble to all of it when `t` reaches kDyingRamp.
    float amp = kDyingTremble * (0.25f + 0.75f * k);
    o->transform().SetLocalPosition(
        engine::Vec3(rest.x + amp * std::sin(t * 71.f), rest.y + amp * std::sin(t * 53.f + 1.3f), rest.z));
  }
  if (engine::Object* o = skinRef.get()) o->transform().SetLocalPosition(rest);
  if (engine::SkeletonAnimation* a = saRef.get()) a->color = engine::Color::White();
}

template <class Self>
engine::Sequence BossHealth<Self>::DeathShow() {
  using engine::Wait;
  engine::Transform& boss = this->transform();
  SetActive(gamePanel, false);
  SetActive(bossHeathbar, false);
  SetCanAttackMe(false);
  // Must be cleared before Dying starts, or its loop would end at once.
  exploding_ = false;
  this->StartSequence(Dying());
  co_await Wait(0.3);
  SetHurt(false);
  if (kind_ == BossKind::Eleventh) {
    Sound("BossDeath");
    co_await Wait(1);
  } else {
    co_await Wait(kind_ == BossKind::Second ? 3.7 : 1.7);
  }
  // The explosion.
  exploding_ = true;
  switch (kind_) {
    case BossKind::First: Sound("enemyDeath"); break;
    case BossKind::Second: Sound("boss_gethit"); break;
    case BossKind::Fifth: Sound("BossDeath"); break;
    case BossKind::Eleventh: Sound("bossJump"); break;
    case BossKind::TwentyFirst: Sound("enemyDeath"); break;
  }
  Sound("yeah");
  if (kind_ == BossKind::First) SetActive(message, false);
  SpawnPrefab(this->TypeName(), firstEff, boss.position(), boss.rotation());
  Shake("LargeExplosion");
  SetActive(Child(this->object(), 0), false);
  if (kind_ == BossKind::First) SetActive(Child(this->object(), 1), false);
  auto* box = this->template GetComponent<engine::BoxCollider2D>();
  auto* circle = this->template GetComponent<engine::CircleCollider2D>();
  // The fifth boss uses its box if it has one, else its circle; the second and twenty-first use
  // the circle.
  bool useBox = kind_ == BossKind::First || kind_ == BossKind::Eleventh || (kind_ == BossKind::Fifth && box);
  if (useBox && box) box->SetEnabled(false);
  else if (!useBox && circle) circle->SetEnabled(false);
  if (kind_ != BossKind::Second) co_await Wait(0.5);
  SpawnPrefab(this->TypeName(), deathEffect, boss.position(), 0);
  ScoreManager::AddPoints(pointsOnDeath);
  RevealFinalCoins();
  RevealDoor(DoorDelay(kind_));
  // The first boss is left out because RevealFinalCoins has already revealed its child 5.
  if (kind_ == BossKind::Second) {
    co_await Wait(0.5);
    RevealPlayerChild5();
  } else if (kind_ != BossKind::First) {
    co_await Wait(0.5);
    RevealPlayerChild5();
  }
  co_await Wait(0.2);
  SetActive(gamePanel, true);
  // Repeated because HalfHealth may have switched it on since: a blow from above half straight to
  // 0 starts that sequence, whose SetHurt(true) comes at 0.5 s, after the call at 0.3 s.
  SetHurt(false);
  BossJournal::Current().defeated.push_back(this->TypeName());
  engine::Log::Info(std::string(this->TypeName()) + ": the boss is defeated" + (TraceRest() ? TraceCharacters() : ""));
  // Comes last, as the steps above still use this object.
  engine::Object::Destroy(this->object());
}

}  // namespace bosses
