// Drives the camera package once a frame after LateUpdate: for each camera object with
// a FollowCamera, CameraCinematics or CameraShake it works out the centre (cinematics,
// else following, inside the NumericBoundaries), the zoom of trigger zones, and adds
// the shake. A camera moved by other code between frames is followed from where it was put.
#pragma once
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class ZoomTrigger;

class CameraModule : public EngineModule {
 public:
  explicit CameraModule(Engine& e) : EngineModule(e) {}
  int order() const override { return 500; }
  void AfterLateUpdate() override;
  void ObjectDestroyed(Object* o) override;

  /// Registers a camera object (the package's components do it when enabled).
  void Track(Object* cameraObject);
  void AddZone(ZoomTrigger* z);
  void RemoveZone(ZoomTrigger* z);
  const std::vector<ZoomTrigger*>& zones() const { return zones_; }

  /// Runs the camera step for one object now (tests call it; the frame does too).
  void Step(Object* cameraObject, float dt);
  /// The camera centre before the shake.
  Vec2 BasePosition(const Object* cameraObject) const;

 private:
  struct Rig {
    bool written = false;
    Vec2 lastWritten{};
    Vec2 base{};
  };
  std::vector<Ref<Object>> rigs_;
  std::unordered_map<const Object*, Rig> state_;
  std::vector<ZoomTrigger*> zones_;
};

}  // namespace engine
