// Kinds of pooled objects.
#pragma once
#include "platform/core/EnumNames.h"
#include <string>

enum class PoolKind : int {
  None = 0,
  EffPickCoin = 1,
  EffCoinFly = 2,
  SpikeFall = 3,
  IceDestroyFx = 4,
  BulletJungle = 5,
  BulletFactory = 6,
  BulletFire = 7,
  BulletIce = 8,
  FxDestroyBulletJungle = 9,
  FxDestroyBulletFactory = 10,
  FxDestroyBulletLava = 11,
  FxDestroyBulletIce = 12,
};
TWINROLL_ENUM_NAMES(PoolKind, None, EffPickCoin, EffCoinFly, SpikeFall, IceDestroyFx, BulletJungle, BulletFactory, BulletFire,
                    BulletIce, FxDestroyBulletJungle, FxDestroyBulletFactory, FxDestroyBulletLava, FxDestroyBulletIce)

/// "EffPickCoin", ...; the number in decimal for a value outside the set.
std::string PoolKindName(PoolKind kind);
