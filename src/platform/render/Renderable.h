// Base of every component that draws: sprites, shapes, lines, text, particles, skeletons,
// UI graphics. The render module asks each active, enabled renderable to Draw every frame.
// Before drawing it runs the visibility pass: a renderable whose WorldBounds overlap the
// main camera's view is visible; on each change every component of its object gets
// OnBecameVisible / OnBecameInvisible. A renderable whose object is deactivated becomes
// invisible silently; one that is disabled on a live object hears OnBecameInvisible.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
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
  /// The object's world pose as an affine transform (position, rotation, lossy scale).
  Affine WorldMatrix() const;
  /// Lists sortingLayerName and sortingOrder (call from a subclass's Visit).
  void VisitSorting(FieldVisitor& v) {
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingOrder", sortingOrder);
  }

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
