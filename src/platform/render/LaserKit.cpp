/*
 * Casts a beam from the object each update, remembers where it starts, ends and what it met, and
 * tells listeners about hits at a limited rate. Draw and WorldBounds use the stored end points
 * from the last Cast rather than casting again, so they show the beam as it was then.
 */
#include "platform/render/LaserKit.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace engine {

void LaserKit::Visit(FieldVisitor& v) {
  v.Field("laserOn", laserOn);
  v.Field("maxLength", maxLength);
  int mask = static_cast<int>(hitLayers.value);
  v.Field("hitLayers", mask);
  // The mask travels through the visitor as an int and is written back afterwards, so a value the
  // visitor changed reaches the field.
  hitLayers = LayerMask(static_cast<uint32_t>(mask));
  v.Field("hitInterval", hitInterval);
  v.Field("startOffset", startOffset);
  v.Field("drawBeam", drawBeam);
  v.Field("width", width);
  v.Field("haloWidth", haloWidth);
  v.Field("color", color);
  v.Field("coreColor", coreColor);
  v.Field("endPoint", endPoint);
  VisitSorting(v);
}

void LaserKit::SetLaserOn(bool on) {
  laserOn = on;
  // Only the hit is cleared; beamStart and beamEnd keep the values of the last cast.
  if (!on) hit_ = {};
}

int LaserKit::AddHitListener(HitListener f) {
  listeners_.emplace_back(++nextId_, std::move(f));
  return nextId_;
}

void LaserKit::RemoveHitListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void LaserKit::Update() {
  if (laserOn) Cast();
}

void LaserKit::Cast() {
  Vec2 dir = transform().right();
  start_ = transform().position().xy() + dir * startOffset;
  float length = std::max(maxLength, 0.f);
  RaycastHit2D r = Physics2D::Raycast(start_, dir, length, hitLayers);
  if (r) {
    hit_ = {r.collider, r.point, r.normal, r.distance};
    end_ = r.point;
  } else {
    hit_ = {};
    end_ = start_ + dir * length;
  }
  // Done before the early return below, so the object follows the beam's end on a miss too.
  if (Object* e = endPoint.get()) e->transform().SetPosition(end_);
  if (!hit_.collider) return;
  double now = engine().time().time;
  // With an interval of 0.1, a notice at 5.00 silences a hit at 5.05 and lets one at 5.12 through.
  // Losing contact doesn't restart the wait.
  if (now - lastNotice_ < hitInterval) return;
  lastNotice_ = now;
  ++hits_;
  auto copy = listeners_;  // a listener may switch the laser off or unsubscribe
  // Since the copy is walked, a listener removed during this round is still called once more.
  for (auto& [id, f] : copy) {
    if (!f) continue;
    try {
      f(hit_);
    } catch (const std::exception& ex) {
      Log::Error("LaserKit " + object()->name() + ": a hit listener failed: " + ex.what());
    }
  }
}

void LaserKit::Draw(DrawList& out) {
  if (!laserOn || !drawBeam) return;
  std::vector<Vec2> pts{start_, end_};
  Color halo = color;
  halo.a *= 0.45f;
  // All three lines share layer and order, so submission order stacks them: halo, then colour,
  // then core on top.
  out.Line(Space::World, sortingLayerIndex(), sortingOrder, pts, haloWidth, halo);
  out.Line(Space::World, sortingLayerIndex(), sortingOrder, pts, width * 2.f, color);
  out.Line(Space::World, sortingLayerIndex(), sortingOrder, pts, width, coreColor);
}

Rect LaserKit::WorldBounds() const {
  if (!laserOn) return {};
  float x0 = std::min(start_.x, end_.x), x1 = std::max(start_.x, end_.x);
  float y0 = std::min(start_.y, end_.y), y1 = std::max(start_.y, end_.y);
  float pad = haloWidth;
  return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

}  // namespace engine

TWINROLL_COMPONENT(engine::LaserKit);
