/*
 * Casts a ray along the object's x axis in each LateUpdate and keeps the result in hit_ and end_,
 * which the listener notice and the drawing then share. Origin and direction are read fresh from
 * the transform, so Draw starts at the present position but ends where the latest cast ended.
 * cast_ tells Draw whether there is a cast to show; when there is none, it makes one itself.
 */
#include "platform/laser/LaserBeam.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Physics2D.h"

namespace engine {

void LaserBeam::Visit(FieldVisitor& v) {
  v.Field("isOn", isOn);
  v.Field("maxDistance", maxDistance);
  // The mask goes through a local int that is stored back after the visit, so a visitor that
  // writes the field changes the layer mask.
  int mask = static_cast<int>(layerMask.value);
  v.Field("layerMask", mask);
  layerMask = LayerMask(static_cast<uint32_t>(mask));
  v.Field("hitTriggers", hitTriggers);
  v.Field("width", width);
  v.Field("coreColor", coreColor);
  v.Field("glowColor", glowColor);
  v.Field("pulsePeriod", pulsePeriod);
  v.Field("hitInterval", hitInterval);
  VisitSorting(v);
}

void LaserBeam::SetOn(bool on) {
  isOn = on;
  // Switching off clears the stored hit at once, so lastHit and endPoint report nothing old.
  // Switching on casts nothing by itself; the next LateUpdate or Draw does.
  if (!on) {
    hit_ = {};
    end_ = Origin();
    cast_ = false;
  }
}

Vec2 LaserBeam::Origin() const { return transform().position().xy(); }
Vec2 LaserBeam::Direction() const { return transform().right().Normalized(); }

const RaycastHit2D& LaserBeam::Cast() {
  cast_ = true;
  Vec2 o = Origin();
  if (!isOn) {
    hit_ = {};
    end_ = o;
    return hit_;
  }
  Vec2 d = Direction();
  // A negative maxDistance counts as zero, which keeps the far end from landing behind the origin.
  float reach = maxDistance > 0 ? maxDistance : 0;
  hit_ = Physics2D::Raycast(o, d, reach, layerMask, hitTriggers);
  end_ = hit_ ? hit_.point : o + d * reach;
  return hit_;
}

void LaserBeam::LateUpdate() {
  Cast();
  NotifyHit();
}

int LaserBeam::AddHitListener(HitListener f) {
  listeners_.emplace_back(++nextListener_, std::move(f));
  return nextListener_;
}

void LaserBeam::RemoveHitListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void LaserBeam::NotifyHit() {
  if (!isOn || !hit_ || listeners_.empty()) return;
  double now = engine().time().time;
  // lastNotice_ starts far in the past, so the first hit passes. With the default 0.1 s, a notice
  // at 2.00 s holds back others until 2.10 s, even if the laser is switched off and on in between.
  if (now - lastNotice_ < hitInterval) return;
  lastNotice_ = now;
  ++hits_;
  // Copied because a listener may call Cast or SetOn, which overwrite hit_ while later listeners
  // still need it.
  RaycastHit2D hit = hit_;
  auto copy = listeners_;  // a listener may switch the laser off or unsubscribe
  for (auto& [id, f] : copy) {
    if (!f) continue;
    try {
      f(hit);
    } catch (const std::exception& ex) {
      Log::Error("LaserBeam " + object()->name() + ": a hit listener failed: " + ex.what());
    }
  }
}

// Spans the full reach and not the end of the latest cast, so the box does not depend on a cast
// having been made.
Rect LaserBeam::WorldBounds() const {
  Vec2 a = Origin();
  Vec2 b = isOn ? a + Direction() * maxDistance : a;
  float pad = width * 2;
  return {std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::fabs(a.x - b.x) + 2 * pad,
          std::fabs(a.y - b.y) + 2 * pad};
}

void LaserBeam::Draw(DrawList& out) {
  if (!isOn) return;
  if (!cast_) Cast();
  Vec2 a = Origin();
  Vec2 b = end_;
  if ((b - a).SqrLength() < 1e-6f) return;
  int layer = sortingLayerIndex();
  float pulse = 1;
  if (pulsePeriod > 0) {
    double t = engine().time().time;
    // Swings between 0.70 and 1.00 once per pulsePeriod.
    pulse = 0.85f + 0.15f * static_cast<float>(std::sin(t * 2 * kPi / pulsePeriod));
  }
  std::vector<Vec2> pts{a, b};
  Color glowSoft = glowColor;
  glowSoft.a *= 0.5f;
  // Only the glows pulse. At the default width 0.22 and full pulse this line is 0.99 wide, the
  // core stays 0.22 and the centre about 0.08.
  out.Line(Space::World, layer, sortingOrder, pts, width * 4.5f * pulse, glowSoft);
  out.Line(Space::World, layer, sortingOrder, pts, width * 2.6f * pulse, glowColor);
  out.Line(Space::World, layer, sortingOrder + 1, pts, width, coreColor);
  out.Line(Space::World, layer, sortingOrder + 2, pts, width * 0.38f, Color::Rgb(255, 245, 235));
  // Flares at the emitter and where the beam lands.
  out.Circle(Space::World, layer, sortingOrder + 1, a, width * 1.1f, coreColor, 20);
  out.Circle(Space::World, layer, sortingOrder, b, width * 2.4f * pulse, glowColor, 24);
  out.Circle(Space::World, layer, sortingOrder + 2, b, width * 0.9f, Color::Rgb(255, 240, 230), 20);
}

LaserBeam* LaserBeam::FindIn(Object* o) { return o ? o->GetComponentInChildren<LaserBeam>(true) : nullptr; }

bool LaserBeam::Switch(Object* o, bool on) {
  LaserBeam* l = FindIn(o);
  if (!l) return false;
  if (l->isOn != on) l->SetOn(on);
  return true;
}

TWINROLL_COMPONENT(LaserBeam);

}  // namespace engine
