/*
 * Static entry points for physics queries and layer settings, plus the process-wide table of layer
 * names. Each physics call looks up the world of the current engine and forwards to it, so nothing
 * about the simulation is stored here. Overlap queries first build a temporary Box2D shape on the
 * stack and place it with a transform, then collect colliders into a local vector. Layer names are
 * separate from any engine and can be set or read without one.
 */
#include "platform/physics/Physics2D.h"

#include <array>

namespace engine {

namespace {
// Built on first use, so it is ready even for calls made during static initialisation. Returned by
// reference because SetLayerName writes into it.
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

// With the default names, {"Default", "Water"} sets bits 0 and 4, giving 17. No known names gives
// an empty mask, which selects no layer.
LayerMask LayerMask::GetMask(std::initializer_list<std::string> names) {
  uint32_t m = 0;
  for (auto& n : names)
    if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
  return LayerMask(m);
}

// Unnamed slots hold empty strings, so an empty name is refused; otherwise it would match the
// first free slot, 3 by default. If two layers share a name, the lowest index wins.
int LayerMask::NameToLayer(const std::string& name) {
  auto& t = LayerNames();
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && t[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? LayerNames()[layer] : std::string(); }

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32) LayerNames()[layer] = name;
}

PhysicsWorld& Physics2D::world() { return Engine::Current().Module<PhysicsWorld>(); }

Vec2 Physics2D::gravity() { return world().gravity(); }
void Physics2D::SetGravity(Vec2 g) { world().SetGravity(g); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { world().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return world().GetIgnoreLayerCollision(a, b); }
uint32_t Physics2D::GetLayerCollisionMask(int layer) { return world().LayerCollisionMask(layer); }
void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) { world().IgnoreCollision(a, b, ignore); }
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) { return world().GetIgnoreCollision(a, b); }

RaycastHit2D Physics2D::Raycast(Vec2 o, Vec2 d, float dist, LayerMask mask, bool triggers) {
  return world().Raycast(o, d, dist, mask.value, triggers);
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 o, Vec2 d, float dist, LayerMask mask, bool triggers) {
  return world().RaycastAll(o, d, dist, mask.value, triggers);
}
// The length is passed separately from the direction: (0,0) to (3,4) casts along (3,4) over a
// distance of 5.
RaycastHit2D Physics2D::Linecast(Vec2 from, Vec2 to, LayerMask mask, bool triggers) {
  return world().Raycast(from, to - from, (to - from).Length(), mask.value, triggers);
}

namespace {
b2CircleShape Circle(float r) {
  b2CircleShape s;
  s.m_radius = r;
  return s;
}
b2PolygonShape Box(Vec2 size) {
  b2PolygonShape s;
  // SetAsBox takes half extents. The floor keeps a flat or negative size from making a degenerate
  // polygon: size (2, 0) becomes half extents 1 and 0.0001.
  s.SetAsBox(std::max(size.x * 0.5f, 1e-4f), std::max(size.y * 0.5f, 1e-4f));
  // Box2D gives polygons a thin skin by default; zero makes the query test the box at its exact
  // size.
  s.m_radius = 0;
  return s;
}
}  // namespace

// The single-result overlaps pass true where the All forms pass false, and return the front entry
// or null when nothing was found.
Collider2D* Physics2D::OverlapCircle(Vec2 c, float r, LayerMask mask, bool triggers) {
  std::vector<Collider2D*> out;
  b2CircleShape s = Circle(r);
  world().OverlapShape(s, b2Transform(b2Vec2(c.x, c.y), b2Rot(0)), mask.value, triggers, true, out);
  return out.empty() ? nullptr : out.front();
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 c, float r, LayerMask mask, bool triggers) {
  std::vector<Collider2D*> out;
  b2CircleShape s = Circle(r);
  world().OverlapShape(s, b2Transform(b2Vec2(c.x, c.y), b2Rot(0)), mask.value, triggers, false, out);
  return out;
}
Collider2D* Physics2D::OverlapPoint(Vec2 p, LayerMask mask, bool triggers) {
  std::vector<Collider2D*> out;
  world().OverlapPoint(p, mask.value, triggers, true, out);
  return out.empty() ? nullptr : out.front();
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p, LayerMask mask, bool triggers) {
  std::vector<Collider2D*> out;
  world().OverlapPoint(p, mask.value, triggers, false, out);
  return out;
}
// The angle is in degrees and turns the box about its centre c; b2Rot needs radians, so 90 becomes
// about 1.571.
Collider2D* Physics2D::OverlapBox(Vec2 c, Vec2 size, float angle, LayerMask mask, bool triggers) {
  std::vector<Collider2D*> out;
  b2PolygonShape s = Box(size);
  world().OverlapShape(s, b2Transform(b2Vec2(c.x, c.y), b2Rot(angle * kDeg2Rad)), mask.value, triggers, true, out);
  return out.empty() ? nullptr : out.front();
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 c, Vec2 size, float angle, LayerMask mask, bool triggers) {
  std::vector<Collider2D*> out;
  b2PolygonShape s = Box(size);
  world().OverlapShape(s, b2Transform(b2Vec2(c.x, c.y), b2Rot(angle * kDeg2Rad)), mask.value, triggers, false, out);
  return out;
}

}  // namespace engine
