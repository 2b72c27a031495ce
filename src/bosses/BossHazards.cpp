/*
 * Supplies the harmful and warning pieces that boss attacks are built from. Contact hazards and
 * beams find a character in different ways, by physics callbacks or by a distance test, but both
 * pass it to HarmCharacter, which applies the cooldown, damage and knock-back. A spike burst
 * creates its pieces once, in Start, and gives each a contact hazard of its own. Cooldown times
 * live in the hazard or beam, separately for the two characters, so being hit by one source does
 * not shield a character from another.
 */
#include "bosses/BossHazards.h"

#include <cmath>

#include "bosses/BossCommon.h"
#include "gameplay/character/HealthManager.h"
#include "gameplay/character/PlayerController.h"
#include "gameplay/level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/DrawList.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace bosses {
namespace {

// The controller may sit on the collider's own object or, when the collider is on a child, on the
// object of the body it is attached to. Anything else gives null, which HarmCharacter ignores.
PlayerController* CharacterOf(Collider2D* c) {
  if (!c) return nullptr;
  if (auto* pc = c->object()->GetComponent<PlayerController>()) return pc;
  if (Rigidbody2D* rb = c->attachedRigidbody()) return rb->object()->GetComponent<PlayerController>();
  return nullptr;
}

// Harms `pc` by `damage` with knock-back away from `from`, unless `next` (per character)
// says it is still cooling down.
bool HarmCharacter(PlayerController* pc, int damage, Vec2 from, bool knock, double& nextRed, double& nextBlue,
                   float cooldown, const Object* source) {
  if (!pc || damage <= 0 || pc->isCheckDead) return false;
  double now = pc->engine().time().time;
  // A reference into the caller's state, so the new time persists between calls. With a cooldown
  // of 0.8, a hit at 10.0 blocks this source until 10.8, and the other character can still be hit
  // meanwhile.
  double& next = pc->typePlayer == TypePlayer::Red ? nextRed : nextBlue;
  if (now < next) return false;
  next = now + cooldown;
  Sound("dameSfx");
  if (HealthManager* hm = HealthManager::Find()) hm->HurtPlayer(static_cast<float>(damage), pc->typePlayer, source);
  if (knock) {
    pc->knockbackCounter = pc->knockbackLength;
    // True when the character stands to the left of the source, so the push goes left.
    pc->knockFromRight = pc->transform().position().x < from.x;
  }
  return true;
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Projects p onto the line and clamps the result to the segment. For a (0,0), b (10,0) and p
// (13,4), t is 1.3, clamped to 1, so the nearest point is b and the distance 5. A segment of zero
// length is treated as the point a.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? Clamp01(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2) : 0.f;
  Vec2 q = a + ab * t;
  return std::hypot(p.x - q.x, p.y - q.y);
}

}  // namespace

// ---- contact harm

void BossHazardHurt::Visit(FieldVisitor& v) {
  v.Field("damageToGive", damageToGive);
  v.Field("cooldown", cooldown);
  v.Field("knockback", knockback);
}

bool BossHazardHurt::Hurt(PlayerController* pc) {
  return HarmCharacter(pc, damageToGive, transform().position().xy(), knockback, nextRed_, nextBlue_, cooldown, object());
}

void BossHazardHurt::OnTriggerEnter2D(Collider2D* other) { Hurt(CharacterOf(other)); }
void BossHazardHurt::OnTriggerStay2D(Collider2D* other) { Hurt(CharacterOf(other)); }
void BossHazardHurt::OnCollisionEnter2D(const Collision2D& c) { Hurt(CharacterOf(c.collider)); }

// ---- warning

void BossWarning::Visit(FieldVisitor& v) {
  v.Field("lifetime", lifetime);
  v.Field("pulse", pulse);
}

// Restarts the pulse and the lifetime, so the same warning object can be shown again after it
// hides itself.
void BossWarning::OnEnable() { t_ = 0; }

void BossWarning::Update() {
  t_ += engine().time().deltaTime;
  // Alpha swings between 0.1 and 1, starting at 1, with pulse as the number of cycles per second.
  float a = 0.55f + 0.45f * std::cos(t_ * pulse * 6.2831853f);
  for (auto* s : object()->GetComponentsInChildren<ShapeRenderer>()) s->fillColor.a = a;
  for (auto* s : object()->GetComponentsInChildren<SpriteRenderer>()) s->color.a = a;
  // A lifetime of 0 or less leaves the warning up until something else hides it.
  if (lifetime > 0 && t_ >= lifetime) object()->SetActive(false);
}

// ---- spike burst / bullet fan

void BossSpikeBurst::Visit(FieldVisitor& v) {
  v.Field("count", count);
  v.Field("speed", speed);
  v.Field("arcFrom", arcFrom);
  v.Field("arcTo", arcTo);
  v.Field("aimAtPlayer", aimAtPlayer);
  v.Field("aimSpread", aimSpread);
  v.Field("gravity", gravity);
  v.Field("look", look);
  v.Field("size", size);
  v.Field("color", color);
  v.Field("outline", outline);
  v.Field("damageToGive", damageToGive);
}

void BossSpikeBurst::Start() {
  int n = std::max(0, std::min(count, kMaxPieces));
  Vec2 origin = transform().position().xy();
  float from = arcFrom, to = arcTo;
  if (aimAtPlayer) {
    // Around the direction to the nearer character.
    Vec2 target = origin + Vec2{0, -1};
    // Larger than any distance expected in a level, so the first living character is taken. With
    // none, the target stays one unit below the origin and the burst aims straight down.
    float best = 1e30f;
    if (LevelManager* lm = LevelManager::Find())
      for (PlayerController* pc : {lm->GetPlayerRed(), lm->GetPlayerBlue()}) {
        if (!pc || pc->isCheckDead) continue;
        Vec2 p = pc->transform().position().xy();
        float d = std::hypot(p.x - origin.x, p.y - origin.y);
        if (d < best) best = d, target = p;
      }
    float aim = std::atan2(target.y - origin.y, target.x - origin.x) * 57.29578f;
    // An aim of -90 with a spread of 40 gives an arc from -110 to -70, replacing arcFrom and
    // arcTo.
    from = aim - aimSpread * 0.5f;
    to = aim + aimSpread * 0.5f;
  }
  for (int i = 0; i < n; ++i) {
    // Both ends of the arc get a piece: three pieces from -110 to -70 fly at -110, -90 and -70. A
    // single piece takes the middle, which also avoids dividing by n - 1 = 0. In an arc of 360
    // degrees the first and last piece share a direction.
    float deg = n == 1 ? (from + to) * 0.5f : from + (to - from) * static_cast<float>(i) / static_cast<float>(n - 1);
    float rad = deg / 57.29578f;
    Vec2 dir{std::cos(rad), std::sin(rad)};
    Object* piece = object()->scene()->CreateObject(name() + "Piece" + std::to_string(i), &transform());
    piece->transform().SetPosition(Vec3(origin + dir * 0.8f, transform().position().z));
    // The polygon below has its tip on +x, so this rotation points it along its flight; the frozen
    // rotation keeps it there.
    piece->transform().SetRotation(deg);
    auto* shape = piece->AddComponent<ShapeRenderer>();
    shape->sortingLayerName = "Player";
    shape->sortingOrder = 20;
    shape->fillColor = color;
    shape->outlineColor = outline;
    shape->outlineWidth = size * 0.14f;
    if (look == "orb") {
      shape->shape = ShapeType::Circle;
      shape->radius = size * 0.5f;
    } else {
      shape->shape = ShapeType::Polygon;
      shape->points = {{size * 0.9f, 0}, {-size * 0.5f, size * 0.32f}, {-size * 0.3f, 0}, {-size * 0.5f, -size * 0.32f}};
    }
    auto* rb = piece->AddComponent<Rigidbody2D>();
    // The body takes a multiple of world gravity, counted here as 9.81, so a gravity of 4.905
    // gives a scale of 0.5.
    rb->SetGravityScale(gravity / 9.81f);
    rb->SetVelocity(dir * speed);
    rb->SetFreezeRotation(true);
    auto* col = piece->AddComponent<CircleCollider2D>();
    // Slightly smaller than the drawn orb, whose radius is size * 0.5, so a graze at the edge does
    // no harm.
    col->SetRadius(size * 0.4f);
    // As a trigger the piece does not push what it meets; its BossHazardHurt gets the trigger
    // callbacks instead.
    col->SetTrigger(true);
    auto* harm = piece->AddComponent<BossHazardHurt>();
    harm->damageToGive = damageToGive;
  }
}

// ---- laser beam

void BossLaserBeam::Visit(FieldVisitor& v) {
  v.Field("isOn", isOn);
  v.Field("length", length);
  v.Field("width", width);
  v.Field("color", color);
  v.Field("damageToGive", damageToGive);
  v.Field("blink", blink);
  VisitSorting(v);
}

Vec2 BossLaserBeam::EndPoint() const {
  Vec2 a = transform().position().xy();
  Vec2 dir = transform().right();
  // Only layer 12 stops the beam; without a hit it runs its full length. FixedUpdate and Draw both
  // use this point, so harm and picture end at the same place.
  RaycastHit2D hit = Physics2D::Raycast(a, dir, length, LayerMask(1u << 12));
  return hit.collider ? hit.point : a + dir * length;
}

void BossLaserBeam::FixedUpdate() {
  if (!isOn || damageToGive <= 0) return;
  LevelManager* lm = LevelManager::Find();
  if (!lm) return;
  Vec2 a = transform().position().xy();
  Vec2 b = EndPoint();
  for (PlayerController* pc : {lm->GetPlayerRed(), lm->GetPlayerBlue()}) {
    // The beam is a line test, not a contact: a character taken out of the level is not in it.
    if (!pc || !pc->object()->activeInHierarchy()) continue;
    // Stands in when the character has no collider set. With radius 1 and a beam width of 0.4,
    // harm starts at a distance of 1.2 from the centre line.
    float radius = 1;
    if (auto* c = pc->myCollider.get()) radius = c->radius();
    if (DistanceToSegment(pc->transform().position().xy(), a, b) <= radius + width * 0.5f)
      HarmCharacter(pc, damageToGive, a, true, nextRed_, nextBlue_, 0.8f, object());
  }
}

void BossLaserBeam::Draw(DrawList& out) {
  if (!isOn) return;
  float alpha = 1;
  // Alpha runs between 0 and 0.7, a little under five times per second. Blinking changes the
  // picture only: FixedUpdate does not look at it.
  if (blink) alpha = 0.35f + 0.35f * std::cos(static_cast<float>(engine().time().time) * 30.f);
  Vec2 a = transform().position().xy();
  Vec2 b = EndPoint();
  int layer = sortingLayerIndex();
  Color glow = color;
  glow.a = 0.35f * alpha;
  Color core = Color::Lerp(color, Color::White(), 0.7f);
  core.a = alpha;
  // The wide, faint glow goes one sorting step below the narrow core, so the core stays visible on
  // top.
  out.Line(Space::World, layer, sortingOrder, {a, b}, width * 1.8f, glow);
  out.Line(Space::World, layer, sortingOrder + 1, {a, b}, width * 0.45f, core);
  Color spark = color;
  spark.a = 0.6f * alpha;
  out.Circle(Space::World, layer, sortingOrder + 1, b, width * 0.9f, spark, 16);
  out.Circle(Space::World, layer, sortingOrder + 1, a, width * 0.7f, core, 16);
}

}  // namespace bosses

using bosses::BossHazardHurt;
using bosses::BossLaserBeam;
using bosses::BossSpikeBurst;
using bosses::BossWarning;
// The using lines above let the registrations name these classes without their namespace.
TWINROLL_COMPONENT(BossHazardHurt);
TWINROLL_COMPONENT(BossWarning);
TWINROLL_COMPONENT(BossSpikeBurst);
TWINROLL_COMPONENT(BossLaserBeam);
