// Screen fitting on a UI canvas: picks the camera size and the canvas's width-height
// match for the screen's aspect ratio from a table of device rows (ascending aspect),
// interpolating between neighbouring rows.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

/// One row of the fit table.
struct ResolutionInfor {
  std::string Name;
  float Aspect = 0;
  /// Orthographic size.
  float CamSize = 0;
  /// Field of view in degrees (for a perspective camera).
  float PerspectiveSize = 60;
  /// The canvas's width-height match: 0 follows the width, 1 the height.
  float Scaler = 0;
  void Visit(engine::FieldVisitor& v) {
    v.Field("Name", Name);
    v.Field("Aspect", Aspect);
    v.Field("CamSize", CamSize);
    v.Field("PerspectiveSize", PerspectiveSize);
    v.Field("Scaler", Scaler);
  }
};

class CanvasFollowDevice : public engine::Component {
 public:
  TR_COMPONENT(CanvasFollowDevice)
  /// The aspect ratio used by the last fit.
  float Aspect = 0;
  /// Use height / width instead of width / height.
  bool IsInvert = false;
  /// The fit also sets the camera.
  bool changeCamSize = false;
  /// The camera size recorded when no row applied.
  float CurCamSize = 0;
  /// Rows in ascending Aspect.
  std::vector<ResolutionInfor> Resolutions = DefaultResolutions();
  /// The canvas scaler (the canvas on this object when unset).
  engine::Ref<engine::Canvas> canvasScaler;
  engine::Ref<engine::Camera> camera;

  /// The six device rows with their aspects; sizes 0, field of view 60, match 0.
  static std::vector<ResolutionInfor> DefaultResolutions();
  /// Equal within floating-point tolerance.
  static bool Approximately(float a, float b);

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  /// Fits the camera size and the canvas match to the screen (nothing while disabled).
  void FixCamSizeFollowScreen();

 private:
  engine::Canvas* canvas_ = nullptr;
};
