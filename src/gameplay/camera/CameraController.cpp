/*
 * Runs the zoom-out mode by steering the follow camera between the selected character and a
 * look-around object. A zoom request arrives through `CameraHooks` or directly, sets the mode
 * flags in `ButtonZoomSetCameraSize`, then passes through `OnButtonCameraSizeClick` to
 * `GoToTarget`, which picks the follow target and starts the size animation. While `isIncrease`
 * holds, `Update` moves the look-around object with the joystick. `Awake` must have run first,
 * since it reads the normal size and creates that object.
 */
#include "gameplay/camera/CameraController.h"

#include <cmath>

#include "gameplay/level/LevelManager.h"
#include "gameplay/character/PlayerController.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void CameraController::Visit(FieldVisitor& v) {
  v.Field("_numericBoundaries", _numericBoundaries);
  v.Field("amountOfChangeCameraSize", amountOfChangeCameraSize);
  v.Field("canSetCam", canSetCam);
  v.Field("duration", duration);
  v.Field("enabledTriggerZoom", enabledTriggerZoom);
  v.Field("isBackSize", isBackSize);
  v.Field("isEndBack", isEndBack);
  v.Field("isIncrease", isIncrease);
  v.Field("moveCamZoom", moveCamZoom);
  v.Field("offsetHorizontal", offsetHorizontal);
  v.Field("offsetVertical", offsetVertical);
  v.Field("followCamera", followCamera);
  v.Field("triggerZoomZone", triggerZoomZone);
  v.Field("forwardFocus", forwardFocus);
  v.Field("singleJoystick", singleJoystick);
  v.Field("smoothnessCam", smoothnessCam);
  v.Field("speedMove", speedMove);
  v.Field("TargetTransform", TargetTransform);
}

Camera* CameraController::camera() const {
  if (FollowCamera* f = followCamera.get())
    if (Camera* c = f->GetComponent<Camera>()) return c;
  return Camera::main();
}

void CameraController::Awake() {
  if (!CheckInstance()) return;
  if (Camera* cam = camera()) primitiveCameraSize = cam->orthographicSize;
  if (!_numericBoundaries) _numericBoundaries.Reset(engine().FindObjectOfType<NumericBoundaries>());
  Object* follow = object()->scene()->CreateObject(kFollowObjectName);
  go.Reset(follow);
  if (LevelManager* lm = LevelManager::Find())
    if (PlayerController* blue = lm->GetPlayerBlue()) follow->transform().SetPosition(blue->transform().position());

  // The hooks are class-wide and can be called from other components, so they hold a reference
  // that is tested on use instead of a bare `this`.
  Ref<CameraController> self(this);
  CameraHooks::ButtonZoomSetCameraSize() = [self](bool v) {
    if (self) self->ButtonZoomSetCameraSize(v);
  };
  CameraHooks::SetForwardFocus() = [self](bool v) {
    if (self) self->ActiveForwardFocus(v);
  };
  CameraHooks::isFirstClickCamZoom() = [self] { return self && self->isFirstClickCamZoom; };
}

void CameraController::OnDestroy() {
  // A duplicate that goes away must not clear the hooks installed by the live instance.
  if (Exists() && Instance() != this) return;
  CameraHooks::ButtonZoomSetCameraSize() = nullptr;
  CameraHooks::SetForwardFocus() = nullptr;
  CameraHooks::isFirstClickCamZoom() = nullptr;
}

void CameraController::ActiveForwardFocus(bool value) {
  ForwardFocus* focus = forwardFocus.get();
  if (!focus)
    if (FollowCamera* f = followCamera.get()) focus = f->GetComponent<ForwardFocus>();
  if (focus) focus->SetEnabled(value);
}

void CameraController::ButtonZoomSetCameraSize(bool value) {
  isIncrease = value;
  if (value) {
    isZoom() = true;
    // Zooming back clears `canSetCam`, so zooming out again halfway through the return keeps the
    // earlier start size instead of recording an in-between one.
    if (canSetCam)
      if (Camera* cam = camera()) startZoomCameraSize = cam->orthographicSize;
    stopCam = false;
    ActiveForwardFocus(false);
  } else {
    canSetCam = false;
    isZoom() = false;
    ActiveForwardFocus(true);
  }
  if (ZoomTrigger* zone = triggerZoomZone.get(); zone && !enabledTriggerZoom) zone->object()->SetActive(!value);
  OnButtonCameraSizeClick();
}

void CameraController::OnButtonCameraSizeClick() {
  isFirstClickCamZoom = true;
  if (LevelManager* lm = LevelManager::Find())
    if (PlayerController* p = lm->GetSelectedPlayer()) TargetTransform = p->GroundCheck;
  GoToTarget(true);
}

void CameraController::GoToTarget(bool canSetTarget) {
  Object* target = TargetTransform.get();
  Camera* cam = camera();
  // Placing the look-around object on the character first makes the look-around begin there, not
  // where the last one ended.
  if (Object* g = go.get(); g && target) g->transform().SetPosition(target->transform().position());
  if (cam) cameraPos = cam->transform().position();
  FollowCamera* follow = followCamera.get();
  float size;
  if (isIncrease) {
    if (isEndBack) {
      isEndBack = false;
      if (cam) lastCamPos = cam->transform().position();
    }
    size = amountOfChangeCameraSize;
    isBackSize = false;
    if (canSetTarget && follow && go) follow->SetFirstTarget(&go->transform());
  } else {
    if (follow) {
      follow->horizontalFollowSmoothness = 0.05f;
      follow->verticalFollowSmoothness = 0.05f;
      if (target) follow->SetFirstTarget(&target->transform());
    }
    isBackSize = true;
    size = primitiveCameraSize;
  }
  // Two animations running together would both write the camera size, so the old one ends before
  // another may start.
  if (camSizeCor) StopSequence(camSizeCor);
  camSizeCor = {};
  // Animates only if the zoom-out began within 0.5 of the normal size: with a normal size of 5, a
  // start of 5.4 passes and 6 does not.
  if (std::fabs(primitiveCameraSize - startZoomCameraSize) <= 0.5f) camSizeCor = StartSequence(UpdateCameraSize(size));
}

// Time runs at `speedMove`: with 0.1 and a duration of 1 the loop lasts about 10 seconds. Each
// frame blends from the current size, not the starting one, so the change is not linear.
Sequence CameraController::UpdateCameraSize(float newSize) {
  targetSize_ = newSize;
  float t = 0;
  while (t < duration && !stopCam) {
    t += engine().time().deltaTime * speedMove;
    if (Camera* cam = camera()) {
      cam->orthographicSize = Lerp(cam->orthographicSize, newSize, duration > 0 ? t / duration : 1.f);
      float size = cam->orthographicSize;
      if (size >= newSize - 0.1f && !isBackSize && triggerZoomZone) {
        canSetCam = true;
        stopCam = true;
      }
    }
    co_await NextFrame();
  }
  camSizeCor = {};
}

void CameraController::Update() {
  if (!isIncrease) return;
  Object* g = go.get();
  if (!g) return;
  Vec2 input = singleJoystick ? singleJoystick->GetInput().xy() : Vec2{};
  Vec2 p = g->transform().position().xy() + input * moveCamZoom * engine().time().deltaTime;
  // The insets keep the object off the edges: a left boundary of -20 with an inset of 4 stops it
  // at x = -16. Without boundaries it moves freely.
  if (NumericBoundaries* b = _numericBoundaries.get()) {
    p.x = Clamp(p.x, b->left + offsetHorizontal.x, b->right - offsetHorizontal.y);
    p.y = Clamp(p.y, b->bottom + offsetVertical.x, b->top - offsetVertical.y);
  }
  g->transform().SetPosition(Vec3(p, 0));
}

TWINROLL_COMPONENT(CameraController);
