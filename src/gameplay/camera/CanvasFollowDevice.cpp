/*
 * Fits a canvas and, if asked, the camera size to the screen's shape. `Awake` fills in missing
 * references and runs the fit once; the fit measures the aspect, searches the table for a matching
 * row or a pair around it, and writes the result to the canvas scaler and camera.
 */
#include "gameplay/camera/CanvasFollowDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

std::vector<ResolutionInfor> CanvasFollowDevice::DefaultResolutions() {
  auto row = [](const char* name, float aspect) {
    ResolutionInfor r;
    r.Name = name;
    r.Aspect = aspect;
    return r;
  };
  return {row("Fold 2 5G Tablet", 1.2488688f), row("Ipad", 1.333984375f),      row("Iphone 7", 1.7777778f),
          row("Iphone XS Max", 2.1662223f),    row("Redmi", 2.2222223f),        row("Fold2 5G Phone", 2.76875f)};
}

// The tolerance grows with the values, about 2e-6 around 2. The tiny floor lets two zeros compare
// equal, which a purely relative test would refuse.
bool CanvasFollowDevice::Approximately(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8);
}

void CanvasFollowDevice::Visit(FieldVisitor& v) {
  v.Field("Aspect", Aspect);
  v.Field("IsInvert", IsInvert);
  v.Field("changeCamSize", changeCamSize);
  v.Field("CurCamSize", CurCamSize);
  v.Records("Resolutions", Resolutions);
  v.Field("canvasScaler", canvasScaler);
  v.Field("camera", camera);
}

void CanvasFollowDevice::Awake() {
  canvas_ = GetComponent<Canvas>();
  if (!canvasScaler) canvasScaler.Reset(canvas_);
  if (camera)
    if (Camera* main = Camera::main()) camera.Reset(main);
  FixCamSizeFollowScreen();
  Log::Info("Resolution: " + std::to_string(Screen::width) + "/" + std::to_string(Screen::height));
}

void CanvasFollowDevice::FixCamSizeFollowScreen() {
  if (!enabled()) return;
  if (!camera) camera.Reset(engine().FindObjectOfType<Camera>());
  if (!canvasScaler) canvasScaler.Reset(GetComponent<Canvas>());
  Camera* cam = camera.get();
  Canvas* scaler = canvasScaler.get();
  float aspect = cam ? cam->aspect() : Screen::aspect();
  // Inverting turns 1.7778 into 0.5625; a zero aspect stays 0 instead of being divided by.
  Aspect = IsInvert ? (aspect != 0 ? 1.f / aspect : 0.f) : aspect;
  // Written as `i + 1 < size()` because `size() - 1` would wrap around on an empty table.
  for (size_t i = 0; i + 1 < Resolutions.size(); ++i) {
    const ResolutionInfor& a = Resolutions[i];
    const ResolutionInfor& b = Resolutions[i + 1];
    if (Approximately(Aspect, a.Aspect)) {
      if (scaler) scaler->matchWidthOrHeight = Clamp01(a.Scaler);
      // Every camera of the engine is orthographic; PerspectiveSize stays data.
      if (changeCamSize && cam) cam->orthographicSize = a.CamSize;
      return;
    }
    if (a.Aspect < Aspect && Aspect < b.Aspect) {
      // An aspect of 2.0 between rows 1.7778 and 2.1662 gives t of about 0.57. The strict
      // comparisons above keep the divisor positive.
      float t = (Aspect - a.Aspect) / (b.Aspect - a.Aspect);
      if (scaler) scaler->matchWidthOrHeight = Clamp01(a.Scaler + t * (b.Scaler - a.Scaler));
      if (changeCamSize && cam) cam->orthographicSize = a.CamSize + t * (b.CamSize - a.CamSize);
      return;
    }
  }
  if (cam) CurCamSize = cam->orthographicSize;
}

TWINROLL_COMPONENT(CanvasFollowDevice);
