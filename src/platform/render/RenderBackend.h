// Where draw commands end up: a real window (SdlBackend) or nothing at all (NullBackend).
#pragma once
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace engine {

/// How world commands map to the screen this frame.
struct RenderView {
  bool hasCamera = false;
  Vec2 center{0, 0};        // world point at the screen centre
  float orthographicSize = 5;  // half the view height in world units
  Color background = Color::Black();
  /// World units per pixel for a screen `height` pixels tall.
  float PixelSize(int height) const { return 2.f * orthographicSize / static_cast<float>(height > 0 ? height : 1); }
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  /// Clears and draws one frame: `cmds` are sorted, world commands first. Does not present.
  virtual void DrawFrame(const RenderView& view, const std::vector<const DrawCmd*>& cmds) = 0;
  /// Readies the first frame of a scene just loaded (drawn, never shown): a backend may
  /// first let go of what `cmds` does not draw.
  virtual void Prepare(const RenderView& view, const std::vector<const DrawCmd*>& cmds) { DrawFrame(view, cmds); }
  /// Shows the drawn frame.
  virtual void Present() {}
  /// Size of the drawing area in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  /// Writes what is drawn now (after DrawFrame, before Present) as a PNG. False when the
  /// backend has no pixels or the file cannot be written.
  virtual bool SaveScreenshot(const std::string& path) { return false; }
  /// Width of `text` in pixels at `pixelSize` (an estimate where no font is loaded).
  virtual float MeasureText(const std::string& text, float pixelSize, bool bold) const;
};

}  // namespace engine
