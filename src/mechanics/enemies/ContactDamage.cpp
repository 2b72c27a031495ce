/*
 * Turns contact with a character into harm, for plain surfaces, a crushing trunk, a delayed zone
 * and a light that hurts only while red. Callbacks filter on the "Player" tag, look up the
 * controller and hand it to the shared harm helpers, with this component's object as the source.
 * The trunk also listens for "Ground" and keeps flags between callbacks, because its two
 * conditions can arrive in either order.
 */
#include "mechanics/enemies/ContactDamage.h"

#include "gameplay/GameplayServices.h"
#include "gameplay/level/LevelManager.h"
#include "mechanics/Harm.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {
bool IsPlayer(const Collider2D* c) { return c && c->CompareTag("Player"); }
/// Knock-back first, then the harm (a fatal harm then leaves the dead pose's counter at 0).
void KnockAndHurt(PlayerController* pc, int damage, Object* source) {
  if (!pc) return;
  // The source's x position is what tells Knockback where the blow came from.
  mechanics::Knockback(pc, source->transform().position().x);
  mechanics::Hurt(pc, static_cast<float>(damage), source);
}
}  // namespace

// ---- HurtPlayerOnContact -------------------------------------------------------------

void HurtPlayerOnContact::Visit(FieldVisitor& v) { v.Field("damageToGive", damageToGive); }

void HurtPlayerOnContact::OnCollisionEnter2D(const Collision2D& c) {
  if (!IsPlayer(c.collider)) return;
  gameplay::PlaySound("dameSfx");
  KnockAndHurt(mechanics::PlayerOf(c.collider), damageToGive, object());
}

// The same response as for a solid collision, so the component works whether the level gives the
// object a trigger or a solid collider.
void HurtPlayerOnContact::OnTriggerEnter2D(Collider2D* other) {
  if (!IsPlayer(other)) return;
  gameplay::PlaySound("dameSfx");
  KnockAndHurt(mechanics::PlayerOf(other), damageToGive, object());
}

// ---- HurtPlayerOnContactTrigger ------------------------------------------------------

void HurtPlayerOnContactTrigger::Visit(FieldVisitor& v) {
  v.Field("damageToGive", damageToGive);
  v.Field("destroyMe", destroyMe);
}

void HurtPlayerOnContactTrigger::OnTriggerEnter2D(Collider2D* other) {
  if (!IsPlayer(other)) return;
  gameplay::PlaySound("dameSfx");
  mechanics::HurtWithKnockback(mechanics::PlayerOf(other), static_cast<float>(damageToGive), object());
  // Comes last because the harm call above still uses this object as its source.
  if (destroyMe) Object::Destroy(object());
}

// ---- CheckTroncDamePlayer ------------------------------------------------------------

void CheckTroncDamePlayer::Visit(FieldVisitor& v) {
  v.Field("checkPlayer", checkPlayer);
  v.Field("checkBot", checkBot);
  v.Enum("typePlayer1", typePlayer1);
}

void CheckTroncDamePlayer::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  if (IsPlayer(other)) {
    checkPlayer = true;
    // Remembered because a later "Ground" contact carries no character, and Crush must still know
    // whom to harm.
    if (PlayerController* pc = mechanics::PlayerOf(other)) typePlayer1 = pc->typePlayer;
    Crush();
  } else if (other->CompareTag("Ground")) {
    checkBot = true;
    Crush();
  }
}

// Clearing a flag here means that old contacts do not count: a character who left before the trunk
// landed is not crushed.
void CheckTroncDamePlayer::OnTriggerExit2D(Collider2D* other) {
  if (!other) return;
  if (IsPlayer(other)) checkPlayer = false;
  else if (other->CompareTag("Ground")) checkBot = false;
}

// Called after either flag is set, and goes on only when both are. If the trunk meets the ground
// first, that call returns early and the character's entry completes the pair; in the other order
// the ground contact does.
void CheckTroncDamePlayer::Crush() {
  if (!checkPlayer || !checkBot) return;
  gameplay::PlaySound("dameSfx");
  LevelManager* lm = LevelManager::Find();
  PlayerController* pc = lm ? lm->GetPlayer(typePlayer1) : nullptr;
  mechanics::Hurt(pc, kCrush, object());
  // Sets the counter to its full length directly, without going through Knockback, so no side is
  // chosen for the push.
  if (pc) pc->knockbackCounter = pc->knockbackLength;
}

// ---- Screaming -----------------------------------------------------------------------

void Screaming::Visit(FieldVisitor& v) {
  v.Field("damageToGive", damageToGive);
  v.Field("TimeToWait", TimeToWait);
}

void Screaming::OnTriggerEnter2D(Collider2D* other) {
  if (!IsPlayer(other)) return;
  gameplay::PlaySound("screamingZone");
  // Each entry starts its own sequence, so leaving and coming back within the wait leaves two
  // harms pending.
  if (PlayerController* pc = mechanics::PlayerOf(other)) StartSequence(HarmLater(Ref<Object>(pc->object())));
}

Sequence Screaming::HarmLater(Ref<Object> who) {
  co_await Wait(TimeToWait);
  // No check that the character is still in the zone; only its having ceased to exist stops the
  // harm.
  if (Object* o = who.get()) mechanics::Hurt(mechanics::PlayerOf(o), static_cast<float>(damageToGive), object());
}

// ---- RedGreen ------------------------------------------------------------------------

void RedGreen::Visit(FieldVisitor& v) {
  v.Field("damageToGive", damageToGive);
  v.Field("knockBackSfx", knockBackSfx);
  v.Field("knockBackSfxVolume", knockBackSfxVolume);
}

bool RedGreen::IsRed() const {
  const SpriteRenderer* sr = GetComponent<SpriteRenderer>();
  if (!sr) return false;
  // Sprites are named by path ("hazards/Base04_RED"); the texture is the last part.
  const std::string& s = sr->sprite;
  // Keeps what follows the last slash: in "hazards/Base04_RED" the slash is at index 7, so the
  // text from index 8, "Base04_RED", remains. A name without a slash is kept whole.
  std::string texture = s.substr(s.find_last_of('/') == std::string::npos ? 0 : s.find_last_of('/') + 1);
  return texture == kRedTexture;
}

// Runs on the first contact and on every step of a lasting one, so a character already standing
// here is harmed when the light turns red.
void RedGreen::Touch(const Collision2D& c) {
  if (!IsPlayer(c.collider) || !IsRed()) return;
  mechanics::HurtWithKnockback(mechanics::PlayerOf(c.collider), static_cast<float>(damageToGive), object());
}

TWINROLL_COMPONENT(HurtPlayerOnContact);
TWINROLL_COMPONENT(HurtPlayerOnContactTrigger);
TWINROLL_COMPONENT(CheckTroncDamePlayer);
TWINROLL_COMPONENT(Screaming);
TWINROLL_COMPONENT(RedGreen);
