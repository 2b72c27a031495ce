// A turret: while a character is within range it plays its shoot animation, whose "shoot"
// event fires one pooled bullet from the fire point, at most once every timeBetweenShots.
// Boss turrets fire only when the boss fight says so (ShootBoss).
#pragma once
#include <string>
#include <vector>

#include "foundation/PoolKind.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"

class Turret : public engine::Component {
 public:
  TR_COMPONENT(Turret)
  enum class TypeMap { Jungle = 0, Factory = 1, Fire = 2, Ice = 3, Boss = 4 };
  enum class TypeArrow { Left = 0, Right = 1, Up = 2, Down = 3 };

  /// Body for the jungle map (0) and for the other maps (1).
  std::vector<engine::Ref<engine::SkeletonAnimation>> listSkeleton;
  /// The body in use.
  engine::Ref<engine::SkeletonAnimation> skelectionAnimation;
  TypeMap typeMap = TypeMap::Jungle;
  TypeArrow typeArrow = TypeArrow::Left;
  /// Detection radius.
  float playerRange = 10.f;
  /// Layers of the characters.
  engine::LayerMask playerLayer = engine::LayerMask::Layer(8);
  bool playerInRange = false;
  /// Where bullets are placed (the turret itself when missing).
  engine::Ref<engine::Object> firePoint;
  /// Least time between shots, and the earliest game time of the next one.
  float timeBetweenShots = 1.f;
  float timestamp = 0;
  /// Pool kind of the turret's bullets (BulletJungle + typeMap for maps 0..3).
  PoolKind bulletPool = PoolKind::BulletJungle;
  /// Rotation (degrees about z) given to the last bullet.
  float quaternion = 0;
  bool isLevelBoss = false;
  std::string animShoot = "Shoot", animIdle = "Idle";
  std::string curenAnimation;
  bool isBecameVisible = false;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBecameVisible() override { isBecameVisible = true; }
  void OnBecameInvisible() override { isBecameVisible = false; }

  /// A boss fight's command: start the shoot animation.
  void ShootBoss();
  /// Applies the look of typeMap (bodies shown and hidden, skin, animation names).
  void SetSkin();
  /// Fires one bullet now (the "shoot" event of the animation).
  void Fire();

 private:
  void PlayShoot();
  void PlayIdle();
  void Listen(engine::SkeletonAnimation* sa);
  engine::SkeletonAnimation* listened_ = nullptr;
};
TWINROLL_ENUM_NAMES(Turret::TypeMap, Jungle, Factory, Fire, Ice, Boss)
TWINROLL_ENUM_NAMES(Turret::TypeArrow, Left, Right, Up, Down)
