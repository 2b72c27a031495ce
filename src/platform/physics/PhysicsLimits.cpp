/*
 * Clamps floats that Box2D could not digest and logs each change with the owning object's path.
 * The results feed the body, mass, shape and joint setup.
 */
#include <cmath>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace engine::physics_detail {

namespace {
std::string Num(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
std::string NameOf(const Object* o) { return o ? o->Path() : std::string("?"); }
}  // namespace

float Limit(float v, float lo, float hi, const char* what, const Object* o) {
  float r = v;
  if (std::isnan(v)) r = lo > 0 ? lo : (hi < 0 ? hi : 0.f);
  else if (v < lo) r = lo;
  else if (v > hi) r = hi;
  // Written as !(r == v) so that NaN, which equals nothing, is logged as well. A NaN mass with lo
  // = 1e-4 becomes 1e-4.
  if (!(r == v)) Log::Warning("physics: '" + NameOf(o) + "': " + what + " " + Num(v) + " clamped to " + Num(r));
  return r;
}

Vec2 LimitVec(Vec2 v, float bound, bool& clamped) {
  auto one = [&](float x) {
    if (std::isnan(x)) { clamped = true; return 0.f; }
    if (x > bound) { clamped = true; return bound; }
    if (x < -bound) { clamped = true; return -bound; }
    return x;
  };
  return {one(v.x), one(v.y)};
}

b2Vec2 SafePosition(Vec2 p, const Object* o) {
  bool clamped = false;
  Vec2 r = LimitVec(p, kMaxCoordinate, clamped);
  if (clamped)
    Log::Warning("physics: '" + NameOf(o) + "': position (" + Num(p.x) + ", " + Num(p.y) + ") clamped to (" + Num(r.x) +
                 ", " + Num(r.y) + ")");
  return {r.x, r.y};
}

float SafeAngle(float degrees, const Object* o) {
  // Angles up to 1e7 degrees pass unchanged. Larger ones lose their whole turns without a log
  // line: 1e8 becomes 280.
  if (std::isfinite(degrees)) return std::fabs(degrees) <= 1e7f ? degrees : std::fmod(degrees, 360.f);
  Log::Warning("physics: '" + NameOf(o) + "': rotation " + Num(degrees) + " clamped to 0");
  return 0.f;
}

}  // namespace engine::physics_detail
