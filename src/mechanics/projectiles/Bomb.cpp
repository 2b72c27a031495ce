/*
 * Runs two kinds of bomb and the trigger that wakes one of them. The first is a chain of timed
 * sequences: arm, blink, explode, destroy. The second counts down in Update while a parallel
 * sequence blinks, then pushes nearby bodies and hurts the character it chose on waking. In both,
 * one exploded flag ends the blinking. The trigger switches on the bomb's components by type name,
 * which starts the second kind's countdown if it was disabled.
 */
#include "mechanics/projectiles/Bomb.h"

#include <cmath>
#include <string_view>

#include "gameplay/GameplayServices.h"
#include "gameplay/hud/ScoreManager.h"
#include "gameplay/level/LevelManager.h"
#include "mechanics/Effects.h"
#include "mechanics/Harm.h"
#include "platform/anim/FrameAnimator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

// ---- Bomb ----------------------------------------------------------------------------

void Bomb::Visit(FieldVisitor& v) {
  v.Field("circle", circle);
  v.Field("bombEffect", bombEffect);
}

void Bomb::Start() { StartSequence(Countdown()); }

Sequence Bomb::Countdown() {
  co_await Wait(kArmDelay);
  // Started as its own sequence, not awaited, so the blinking runs alongside the fuse below.
  StartSequence(Blink());
  // The upper bound is excluded for whole numbers, so the fuse lasts 3 or 4 seconds.
  co_await Wait(Random::Range(3, 5));
  co_await Explode();
}

Sequence Bomb::Blink() {
  while (!exploded_) {
    gameplay::PlaySound("blink");
    co_await Wait(kBlinkInterval);
  }
}

Sequence Bomb::Explode() {
  // Set before the first wait, so the blink loop ends at its next check.
  exploded_ = true;
  // Hides the bomb and its first child at once, while the object itself must live on for the two
  // waits below.
  if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite.clear();
  if (Transform* child = transform().GetChild(0))
    if (auto* sr = child->object()->GetComponent<SpriteRenderer>()) sr->sprite.clear();
  co_await Wait(0.1);
  // The circle is enabled only now and goes with the object after the next wait, so it is live for
  // about 0.1 s.
  if (Collider2D* c = circle.get()) c->SetEnabled(true);
  mechanics::SpawnEffect(bombEffect, transform().position(), transform().rotation(), 2.f);
  gameplay::PlaySound("boom");
  co_await Wait(0.1);
  Object::Destroy(object());
}

// ---- Bomb_Count_Down -----------------------------------------------------------------

void Bomb_Count_Down::Visit(FieldVisitor& v) {
  v.Field("Power", Power);
  v.Field("check", check);
  v.Field("timeLeft", timeLeft);
  v.Field("deathEffect", deathEffect);
  v.Field("Player", Player);
  v.Field("pointsOnDeath", pointsOnDeath);
  v.Field("damageToGive", damageToGive);
  v.Field("distanceToBomb", distanceToBomb);
}

void Bomb_Count_Down::OnEnable() {
  GameTool::EventDispatcher::RegisterListener(GameTool::EventID::ActiveAudio,
                                              GameTool::EventCallback(this, &Bomb_Count_Down::OnActiveAudio));
  // The listener is added on each enabling to match its removal in OnDisable, but the target
  // choice and the blink sequence must happen only once.
  if (woken_) return;
  woken_ = true;
  // Aim at the nearer character; on a tie, Blue.
  if (LevelManager* lm = LevelManager::Find()) {
    PlayerController* red = lm->GetPlayerRed();
    PlayerController* blue = lm->GetPlayerBlue();
    Vec2 p = transform().position().xy();
    if (red && blue) {
      float dr = Vec2::Distance(p, red->transform().position().xy());
      float db = Vec2::Distance(p, blue->transform().position().xy());
      Player.Reset(dr < db ? red : blue);
    } else {
      // With one character missing, the other becomes the target; with both missing, it stays
      // empty.
      Player.Reset(red ? red : blue);
    }
  }
  StartSequence(BlinkSequence());
}

void Bomb_Count_Down::OnDisable() {
  GameTool::EventDispatcher::RemoveListener(GameTool::EventID::ActiveAudio,
                                            GameTool::EventCallback(this, &Bomb_Count_Down::OnActiveAudio));
}

void Bomb_Count_Down::OnActiveAudio(const GameTool::EventParam& p) { check = p.AsBool(check); }

Sequence Bomb_Count_Down::BlinkSequence() {
  while (!exploded_) {
    // The wait shrinks with the time left, so the blinking quickens.
    time = timeLeft / 5.f - 2.f * engine().time().deltaTime;
    // With 5 s left and a 0.02 s frame, the wait is 5 / 5 - 0.04 = 0.96 s.
    co_await Wait(time);
    // The bomb may have gone off during the wait; without this check a blink would sound after the
    // boom.
    if (exploded_) break;
    if (check) gameplay::PlaySound("blink");
  }
}

void Bomb_Count_Down::Update() {
  if (exploded_) return;
  timeLeft -= engine().time().deltaTime;
  if (timeLeft < 0) Explode();
}

void Bomb_Count_Down::Explode() {
  exploded_ = true;
  Vec2 c = transform().position().xy();
  if (check) gameplay::PlaySound("boom");
  mechanics::SpawnEffect(deathEffect, transform().position(), 0, 2.f);
  ScoreManager::AddPoints(pointsOnDeath);
  // The push and the rays below still use object(), so they rely on Destroy leaving it usable
  // until this method returns.
  Object::Destroy(object());

  // Push every body around, in its own axes, less the farther it is.
  std::vector<Rigidbody2D*> pushed;
  for (Collider2D* col : Physics2D::OverlapCircleAll(c, distanceToBomb)) {
    Rigidbody2D* rb = col->attachedRigidbody();
    // A body with several colliders turns up once for each, so the list keeps it from being pushed
    // twice. Colliders without a body and the bomb's own body are skipped.
    if (!rb || rb->object() == object() || std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
    pushed.push_back(rb);
    Vec2 d = rb->position() - c;
    float dist = d.Length();
    // The force falls in a straight line to zero at kPushFalloff: with Power 2, a body at half
    // that distance gets 2 * 100 * 0.5 = 100. The max stops bodies farther out from being pulled
    // inwards.
    Vec2 local = d.Normalized() * (Power * 100.f * std::max(0.f, 1.f - dist / kPushFalloff));
    rb->AddForce(Rotate(local, rb->rotation()));
  }

  // The first ray that meets a character hurts the target once.
  for (int k = 0; k < kRayCount; ++k) {
    float a = 5.f * static_cast<float>(k + 1);
    RaycastHit2D hit = Physics2D::Raycast(c, {std::cos(a), std::sin(a)}, distanceToBomb);
    if (hit && hit.collider->CompareTag("Player")) {
      // The one hurt is the target chosen on waking, whichever character the ray met.
      if (PlayerController* target = Player.get()) mechanics::HurtWithKnockback(target, static_cast<float>(damageToGive), object());
      break;
    }
  }
}

// ---- Bomb_Trigger --------------------------------------------------------------------

void Bomb_Trigger::Visit(FieldVisitor& v) {
  v.Field("TheBomb", TheBomb);
  v.Field("BombISon", BombISon);
}

void Bomb_Trigger::OnTriggerEnter2D(Collider2D* other) {
  if (other && other->CompareTag("Player")) BombISon = true;
}

void Bomb_Trigger::Update() {
  // BombISon is not reset here, so this repeats every frame; the bomb's woken_ flag keeps its
  // setup from running again.
  if (BombISon) WakeBomb(TheBomb.get());
}

void Bomb_Trigger::WakeBomb(Object* bomb) {
  if (!bomb) return;
  for (const auto& c : bomb->components()) {
    // Matching is by text, so renaming one of these classes would leave it switched off with no
    // build error.
    std::string_view type = c->TypeName();
    // The way-point mover belongs to the movers family; it is switched on by its name.
    if (type == "MovingPlatform" || type == "FrameAnimator" || type == "Bomb_Count_Down") c->SetEnabled(true);
  }
}

TWINROLL_COMPONENT(Bomb);
TWINROLL_COMPONENT(Bomb_Count_Down);
TWINROLL_COMPONENT(Bomb_Trigger);
