#include "bosses/BossMovement.h"

#include <cmath>

using namespace engine;

namespace bosses {

void TurnUpright(Transform& t, Rigidbody2D* rb, float degrees, float seconds) {
  if (rb) rb->SetAngularVelocity(0);
  // Bring the wound-up angle within half a turn of the target, then turn the short way.
  float r = t.rotation();
  float wrapped = degrees + std::remainder(r - degrees, 360.f);
  t.SetRotation(wrapped);
  DORotate(t, degrees, seconds);
}

Object* SpawnSmoke(const std::string& who, const std::string& prefab, Transform& boss, float below) {
  Vec3 p = boss.position();
  return SpawnPrefab(who, prefab, Vec3(p.x, p.y - below, p.z), 0, &boss);
}

}  // namespace bosses
