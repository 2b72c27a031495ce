// Base of every component that draws: sprites, shapes, lines, text, particles, skeletons,
// UI graphics. The render module asks each active, enabled renderable to Draw every frame.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

namespace engine {

class Renderable : public Component {
 public:
  /// Sorting layer by name (see SortingLayers); "Default" when unknown.
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  /// Adds this frame's commands.
  virtual void Draw(DrawList& out) = 0;
  /// World-space bounds for visibility (empty = always visible, no callbacks).
  virtual Rect WorldBounds() const { return {}; }
  bool isVisible() const { return visible_; }
  int sortingLayerIndex() const;

  // Set by the render module after each frame's visibility pass.
  void SetVisibleState(bool v) { visible_ = v; }

 private:
  bool visible_ = false;
};

/// The table of sorting layers, back to front.
struct SortingLayers {
  static int IndexOf(const std::string& name);
  static const char* const kNames[];
  static int Count();
};

}  // namespace engine
