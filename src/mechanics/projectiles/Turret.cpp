/*
 * Turns a character in range into pooled shots by way of a skeleton animation. Awake picks the
 * body and its look, then Start picks the pool kind and begins the idle loop. After that Update
 * tests range and cooldown and starts the shoot animation, whose event calls Fire, and whose end
 * leads back to idle. curenAnimation links these steps: while it names the shoot animation, no new
 * one is started.
 */
#include "mechanics/projectiles/Turret.h"

#include "gameplay/GameplayServices.h"
#include "mechanics/Effects.h"
#include "mechanics/projectiles/Arrow.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Physics2D.h"

using namespace engine;

void Turret::Visit(FieldVisitor& v) {
  v.Field("listSkeleton", listSkeleton);
  v.Field("skelectionAnimation", skelectionAnimation);
  v.Enum("typeMap", typeMap);
  v.Enum("typeArrow", typeArrow);
  v.Field("playerRange", playerRange);
  // The mask passes through a local int and is stored back after the visit, so a value written by
  // the visitor takes effect.
  int mask = static_cast<int>(playerLayer.value);
  v.Field("playerLayer", mask);
  playerLayer = LayerMask(static_cast<uint32_t>(mask));
  v.Field("firePoint", firePoint);
  v.Field("timeBetweenShots", timeBetweenShots);
  v.Enum("bulletPool", bulletPool);
  v.Field("isLevelBoss", isLevelBoss);
  v.Field("animShoot", animShoot);
  v.Field("animIdle", animIdle);
}

void Turret::Awake() {
  if (typeMap == TypeMap::Jungle) {
    if (!listSkeleton.empty()) skelectionAnimation = listSkeleton[0];
  } else if (listSkeleton.size() > 1) {
    skelectionAnimation = listSkeleton[1];
  }
  // The body must be chosen first, because SetSkin applies the skin to skelectionAnimation.
  SetSkin();
  if (SkeletonAnimation* sa = skelectionAnimation.get()) {
    sa->Initialize();
    sa->SetToSetupPose();
  }
}

void Turret::SetSkin() {
  auto show = [this](size_t i, bool on) {
    if (i < listSkeleton.size())
      if (SkeletonAnimation* sa = listSkeleton[i].get()) sa->object()->SetActive(on);
  };
  std::string skin;
  switch (typeMap) {
    case TypeMap::Jungle:
      show(0, true), show(1, false);
      skin = "default";
      animIdle = "idle";
      animShoot = "shoot";
      break;
    case TypeMap::Factory:
    case TypeMap::Fire:
      show(0, false), show(1, true);
      skin = typeMap == TypeMap::Factory ? "S1" : "S2";
      animIdle = "Idle";
      animShoot = "Shoot";
      break;
    case TypeMap::Ice:
      show(0, false), show(1, true);
      skin = "S3";
      animIdle = "Idle";
      animShoot = (typeArrow == TypeArrow::Up || typeArrow == TypeArrow::Down) ? "Shoot_UD" : "Shoot";
      break;
    case TypeMap::Boss:
      // Boss turrets leave early and keep the visibility, skin and animation names they were
      // loaded with; the other maps overwrite the names.
      return;
  }
  if (SkeletonAnimation* sa = skelectionAnimation.get()) {
    sa->Initialize();
    if (skin != "default") sa->SetSkin(skin);
  }
}

void Turret::Start() {
  int map = static_cast<int>(typeMap);
  // Relies on PoolKind listing the bullet kinds in the order of TypeMap: Ice (3) becomes
  // BulletJungle + 3. Boss (4) is outside the range and keeps the loaded kind.
  if (map >= 0 && map <= 3) bulletPool = static_cast<PoolKind>(map + static_cast<int>(PoolKind::BulletJungle));
  PlayIdle();
}

void Turret::Listen(SkeletonAnimation* sa) {
  // Both PlayIdle and PlayShoot call this. Without the check, handlers would pile up on the same
  // skeleton and one "shoot" event would fire several bullets.
  if (!sa || listened_ == sa || !sa->valid()) return;
  listened_ = sa;
  // The handlers look the turret up through this Ref at each event and do nothing when it gives
  // null, instead of relying on a raw `this`.
  Ref<Turret> self(this);
  sa->state().Event += [self](TrackEntry& entry, const engine::Event& ev) {
    if (Turret* t = self.get(); t && ev.name == "shoot" && entry.animationName() == t->animShoot) t->Fire();
  };
  sa->state().Complete += [self](TrackEntry& entry) {
    if (Turret* t = self.get(); t && entry.animationName() == t->animShoot) t->PlayIdle();
  };
}

void Turret::PlayIdle() {
  curenAnimation = animIdle;
  SkeletonAnimation* sa = skelectionAnimation.get();
  if (!sa || !sa->valid()) return;
  Listen(sa);
  if (sa->HasAnimation(animIdle)) sa->SetAnimation(0, animIdle, true);
}

void Turret::PlayShoot() {
  // Update calls this every frame while its conditions hold, so without this test the animation
  // would restart before reaching its event. PlayIdle lifts the block when the animation
  // completes.
  if (curenAnimation == animShoot) return;  // already shooting
  SkeletonAnimation* sa = skelectionAnimation.get();
  if (!sa || !sa->valid() || !sa->HasAnimation(animShoot)) {
    // A turret without a shoot animation fires at once.
    Fire();
    return;
  }
  Listen(sa);
  curenAnimation = animShoot;
  sa->SetAnimation(0, animShoot, false);
}

void Turret::Update() {
  playerInRange = Physics2D::OverlapCircle(transform().position().xy(), playerRange, playerLayer) != nullptr;
  // The cooldown runs from the last Fire, not from the start of the animation: after a shot at 4.0
  // s with a gap of 1, the next animation may begin at 5.0 s and its bullet leaves at the event.
  if (engine().time().time >= timestamp && playerInRange && !isLevelBoss) PlayShoot();
}

void Turret::ShootBoss() { PlayShoot(); }

void Turret::Fire() {
  if (isBecameVisible) gameplay::PlaySound("ShootBullet");
  Transform& at = firePoint ? firePoint->transform() : transform();
  Arrow::Direction dir = Arrow::Direction::Left;
  switch (typeArrow) {
    case TypeArrow::Left: quaternion = 90, dir = Arrow::Direction::Left; break;
    case TypeArrow::Right: quaternion = -90, dir = Arrow::Direction::Right; break;
    case TypeArrow::Up: quaternion = 180, dir = Arrow::Direction::Up; break;
    case TypeArrow::Down: quaternion = 0, dir = Arrow::Direction::Down; break;
  }
  // Set before the bullet is taken, so a shot for which the pool gives nothing still uses up the
  // cooldown.
  timestamp = static_cast<float>(engine().time().time) + timeBetweenShots;
  Object* bullet = mechanics::TakePooled(bulletPool, at.position(), quaternion);
  if (!bullet) return;
  if (Arrow* arrow = bullet->GetComponent<Arrow>()) {
    arrow->ChangeDirection(dir);
    arrow->ChangeGravity();
  }
}

TWINROLL_COMPONENT(Turret);
