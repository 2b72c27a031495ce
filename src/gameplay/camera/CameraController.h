// The game's own camera code on top of the follow-camera package: the zoom-out
// (look-around) mode driven by the zoom joystick, the forward-focus switch used around
// deaths and victories, and retargeting the camera on the selected character.
//
// On creation it fills the level controller's CameraHooks, so the death sequence and the
// revive reach the zoom control and the forward focus through it.
#pragma once
#include "gameplay/GameplaySession.h"
#include "foundation/SceneSingleton.h"
#include "gameplay/controls/Controls.h"
#include "platform/camera/FollowCamera.h"
#include "platform/camera/ZoomTrigger.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/Camera.h"

class CameraController : public AFramework::SceneSingleton<CameraController> {
 public:
  TR_COMPONENT(CameraController)

  /// Name of the look-around object made on creation.
  static constexpr const char* kFollowObjectName = "CAM FOLLOW OBJECT";

  engine::Ref<engine::NumericBoundaries> _numericBoundaries;
  /// Camera size (half height) when zoomed out.
  float amountOfChangeCameraSize = 4;
  /// Camera position at the last retarget.
  engine::Vec3 cameraPos{};
  /// The size animation in progress.
  engine::SequenceHandle camSizeCor{};
  /// The zoom-out start size may be recorded.
  bool canSetCam = true;
  /// Length of the size animation, in animation time.
  float duration = 1;
  /// Keep trigger-zoom zones active while zoomed out.
  bool enabledTriggerZoom = false;
  /// The look-around object the camera follows when zoomed out.
  engine::Ref<engine::Object> go;
  /// True while returning to the normal size.
  bool isBackSize = false;
  /// The next zoom-out records lastCamPos.
  bool isEndBack = true;
  /// Zoomed-out (look-around) mode.
  bool isIncrease = true;
  /// Camera position when the player last zoomed out.
  engine::Vec3 lastCamPos{};
  /// Look-around speed, units per second at full joystick.
  float moveCamZoom = 10;
  /// Inset of the look-around area from the left (x) and right (y) boundary.
  engine::Vec2 offsetHorizontal{4, 4};
  /// Inset from the bottom (x) and top (y) boundary.
  engine::Vec2 offsetVertical{4, 4};
  /// The normal camera size (read on creation).
  float primitiveCameraSize = 5;
  engine::Ref<engine::FollowCamera> followCamera;
  engine::Ref<engine::ZoomTrigger> triggerZoomZone;
  engine::Ref<engine::ForwardFocus> forwardFocus;
  /// The zoom joystick, source of the look-around input.
  engine::Ref<SingleJoystick> singleJoystick;
  /// Not used by the behaviour.
  float smoothnessCam = 0.8f;
  /// Speed factor of the size animation.
  float speedMove = 0.1f;
  /// Camera size when the zoom-out began.
  float startZoomCameraSize = 0;
  /// Ends the size animation.
  bool stopCam = false;
  /// The retarget point (the selected character's ground probe).
  engine::Ref<engine::Object> TargetTransform;
  /// The zoom button was used in this level.
  bool isFirstClickCamZoom = false;
  /// Zoomed out (no reader).
  static bool& isZoom() { return GameplaySession::Current().isZoom; }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Enables or disables the forward-focus extension (if present).
  void ActiveForwardFocus(bool value);
  /// The zoom control: true zooms out, false back to the normal size.
  void ButtonZoomSetCameraSize(bool value);
  void OnButtonCameraSizeClick();
  void GoToTarget(bool canSetTarget);
  /// The size animation towards `newSize`.
  engine::Sequence UpdateCameraSize(float newSize);

  /// The camera whose size is animated (the follow camera's, else the main camera).
  engine::Camera* camera() const;
  /// The size the last size animation was started towards.
  float targetSize() const { return targetSize_; }

 private:
  float targetSize_ = 0;
};
