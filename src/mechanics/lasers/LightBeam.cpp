/*
 * The beam is rebuilt from nothing each frame: a first ray is cast, mirrors are followed by
 * recursion, and the collected points go to the line renderer at the end. Where the path stops on
 * a collider that is no mirror, the receiver's `move` flag is set or cleared. That flag is the
 * only link between the two components: the receiver reads it in its own update to choose its
 * sprite and which mark the rope heads for.
 */
#include "mechanics/lasers/LightBeam.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

using namespace engine;

namespace {
// The normal `n` must have unit length. Example: d = (1, -1) on a floor with n = (0, 1) has a dot
// product of -1, which gives (1, 1).
Vec2 Reflect(Vec2 d, Vec2 n) { return d - n * (2 * Vec2::Dot(d, n)); }
}  // namespace

void tia::Visit(FieldVisitor& v) {
  v.Field("maxReflections", maxReflections);
  v.Field("direction", direction);
  v.Field("defaultRayDistance", defaultRayDistance);
  v.Field("lr", lr);
  v.Field("dongbang", dongbang);
  v.Field("tanbang", tanbang);
  v.Field("tiaxanh", tiaxanh);
}

void tia::Start() {
  startPoint = transform().position().xy();
  Points.clear();
  if (!lr) lr.Reset(GetComponent<LineRenderer>());
}

void tia::Update() { Trace(); }

void tia::Trace() {
  currentReflections = 0;
  Points.clear();
  Points.push_back(Vec3(startPoint, 0));
  RaycastHit2D hit = Physics2D::Raycast(startPoint, direction, static_cast<float>(defaultRayDistance));
  if (hit) {
    ReflectFurther(startPoint, hit);
  } else {
    // Towards the point `direction`, as the beam was first set up.
    Points.push_back(Vec3(startPoint + (direction - startPoint).Normalized() * kFarDistance, 0));
  }
  if (LineRenderer* l = lr.get()) l->SetPositions(Points);
}

void tia::ReflectFurther(Vec2 origin, const RaycastHit2D& hit) {
  // The first hit counts too. With maxReflections 10, eleven hits become points, and a twelfth
  // ends the recursion without a point and without reaching ProcessLogic.
  if (currentReflections > maxReflections) return;
  Points.push_back(Vec3(hit.point, 0));
  ++currentReflections;
  if (hit.collider && hit.collider->CompareTag("guong")) {
    // The incoming direction is taken from the previous point to this hit, so the same code serves
    // the first ray and every bounced one.
    Vec2 dir = Reflect((hit.point - origin).Normalized(), hit.normal).Normalized();
    // Starting exactly on the mirror could make the new ray hit that same mirror at distance zero,
    // hence the small offset.
    RaycastHit2D next = Physics2D::Raycast(hit.point + dir * kSurfaceOffset, dir, static_cast<float>(defaultRayDistance));
    if (next)
      ReflectFurther(hit.point, next);
    else
      Points.push_back(Vec3(hit.point + dir * static_cast<float>(defaultRayDistance), 0));
    return;
  }
  ProcessLogic(hit);
}

void tia::ProcessLogic(const RaycastHit2D& hit) {
  if (hit.collider && hit.collider->CompareTag("pos")) {
    if (RopeMove* r = hit.collider->object()->GetComponent<RopeMove>()) {
      ropeMove.Reset(r);
      r->move = true;
    }
    return;
  }
  // The beam ended on something else, so the receiver remembered from an earlier trace goes dark.
  if (RopeMove* r = ropeMove.get()) r->move = false;
}

void RopeMove::Visit(FieldVisitor& v) {
  v.Field("Rope", Rope);
  v.Field("pos1", pos1);
  v.Field("pos2", pos2);
  v.Field("move", move);
  v.Field("lightActive", lightActive);
  v.Field("lighDeactive", lighDeactive);
  v.Field("time", time);
  v.Field("spriteRenderer", spriteRenderer);
}

void RopeMove::Start() {
  if (Rope) {
    // The marks are detached so that moving the rope, or another parent they had, cannot drag the
    // goals along with it.
    if (Object* a = pos1.get()) a->transform().SetParent(nullptr, true);
    if (Object* b = pos2.get()) b->transform().SetParent(nullptr, true);
  }
  if (!spriteRenderer) spriteRenderer.Reset(GetComponent<SpriteRenderer>());
}

void RopeMove::Update() {
  Object* rope = Rope.get();
  if (!rope) return;
  SpriteRenderer* sr = spriteRenderer.get();
  Object* goal = move ? pos2.get() : pos1.get();
  const std::string& look = move ? lightActive : lighDeactive;
  // An empty sprite name leaves the present sprite in place.
  if (sr && !look.empty()) sr->sprite = look;
  if (goal)
    rope->transform().SetPosition(Vec2::MoveTowards(rope->transform().position().xy(), goal->transform().position().xy(),
                                                    time * engine().time().deltaTime));
}

TWINROLL_COMPONENT(tia);
TWINROLL_COMPONENT(RopeMove);
