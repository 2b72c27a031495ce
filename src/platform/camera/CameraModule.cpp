/*
 * Runs the camera components of each tracked object in a fixed order: a playing cinematic or else
 * following sets the base centre, then the shake is added on top. The base is stored apart from
 * the written position, so the shake never feeds back into following. Comparing the transform with
 * the last written position reveals moves made elsewhere.
 */
#include "platform/camera/CameraModule.h"

#include <algorithm>

#include "platform/camera/CameraCinematics.h"
#include "platform/camera/CameraShake.h"
#include "platform/camera/FollowCamera.h"
#include "platform/camera/ZoomTrigger.h"
#include "platform/render/Camera.h"

namespace engine {

void CameraModule::Track(Object* o) {
  if (!o) return;
  for (auto& r : rigs_)
    if (r.get() == o) return;
  rigs_.emplace_back(o);
}

void CameraModule::AddZone(ZoomTrigger* z) {
  if (std::find(zones_.begin(), zones_.end(), z) == zones_.end()) zones_.push_back(z);
}

void CameraModule::RemoveZone(ZoomTrigger* z) { std::erase(zones_, z); }

void CameraModule::ObjectDestroyed(Object* o) {
  state_.erase(o);
  std::erase_if(rigs_, [&](const Ref<Object>& r) { return r.raw() == o || !r; });
  std::erase_if(zones_, [&](ZoomTrigger* z) { return z->object() == o; });
}

Vec2 CameraModule::BasePosition(const Object* o) const {
  auto it = state_.find(o);
  return it != state_.end() ? it->second.base : (o ? o->transform().position().xy() : Vec2{});
}

void CameraModule::Step(Object* o, float dt) {
  if (!o || o->destroying() || !o->activeInHierarchy()) return;
  Rig& rig = state_[o];
  Vec2 now = o->transform().position().xy();
  // Moved by other code since we wrote it (a teleport, a level reset): start from there.
  if (!rig.written || (now - rig.lastWritten).SqrLength() > 1e-10f) rig.base = now;
  Camera* cam = o->GetComponent<Camera>();
  auto* follow = o->GetComponent<FollowCamera>();
  auto* cine = o->GetComponent<CameraCinematics>();
  auto* shake = o->GetComponent<CameraShake>();
  bool following = follow && follow->isActiveAndEnabled();
  if (cine && cine->isActiveAndEnabled() && cine->isPlaying()) {
    Vec2 home = rig.base;
    // A Goal that returns false may have changed home, so it is reset to the current base.
    if (following && !follow->Goal(home)) home = rig.base;
    rig.base = cine->Step(rig.base, home, dt, cam);
  } else if (following) {
    follow->UpdateZoom(cam, dt, zones_);
    rig.base = follow->Follow(rig.base, dt, cam);
  }
  Vec2 off = (shake && shake->isActiveAndEnabled()) ? shake->Step(dt) : Vec2{};
  Vec2 final = rig.base + off;
  o->transform().SetPosition(final);
  // Read back rather than copied from final, so the next comparison uses exactly what the
  // transform holds.
  rig.lastWritten = o->transform().position().xy();
  rig.written = true;
}

void CameraModule::AfterLateUpdate() {
  float dt = engine().time().deltaTime;
  std::erase_if(rigs_, [](const Ref<Object>& r) { return !r; });
  // Iterates a copy because a cinematic's callback, run inside Step, may call Track and grow
  // rigs_, which would invalidate the loop's iterators.
  auto rigs = rigs_;
  for (auto& r : rigs)
    if (Object* o = r.get()) Step(o, dt);
}

}  // namespace engine
