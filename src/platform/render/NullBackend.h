// A backend that draws nothing. It keeps a virtual screen size (which it writes into
// Screen) and records what each frame asked for, for tests and the simulator.
#pragma once
#include <map>

#include "platform/render/RenderBackend.h"

namespace engine {

struct FrameRecord {
  int64_t frame = 0;      // number of DrawFrame calls so far, this one included
  int commands = 0;
  int sprites = 0, triangles = 0, lines = 0, texts = 0;
  int world = 0, screen = 0;         // commands per pass
  std::vector<std::string> textsDrawn;    // in drawing order
  std::vector<std::string> spritesDrawn;  // sprite names of sprite commands, in drawing order
  bool hasCamera = false;
  Vec2 cameraCenter;
  float orthographicSize = 0;
  bool HasText(const std::string& t) const;
};

class NullBackend : public RenderBackend {
 public:
  explicit NullBackend(int width = 1280, int height = 720);
  const char* name() const override { return "null"; }
  void DrawFrame(const RenderView& view, const std::vector<const DrawCmd*>& cmds) override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  /// Changes the virtual screen (and Screen::width/height).
  void SetSize(int width, int height);

  const FrameRecord& lastFrame() const { return last_; }
  int64_t framesDrawn() const { return last_.frame; }

 private:
  int width_, height_;
  FrameRecord last_;
};

}  // namespace engine
