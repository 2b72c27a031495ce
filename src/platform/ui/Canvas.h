// Canvas: the root of a UI tree drawn over the screen (screen-space overlay), with the
// screen-size scaling of a 1920x1080 reference layout, and CanvasGroup, which fades and
// locks a whole subtree.
//
// Scaling: scale = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight),
// so match 0 follows the width, 1 the height. The canvas then measures screen / scale
// canvas units, and one canvas unit is `scale` pixels.
//
// Order: overlay canvases draw by sortingOrder (higher on top); a nested canvas draws with
// its parent canvas unless overrideSorting is set, in which case its own sortingOrder
// counts. Like overlay canvases everywhere, the sorting layer name is kept but the whole UI
// sits on the "UI" layer above the world.
#pragma once
#include <string>

#include "platform/core/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0 };
TWINROLL_ENUM_NAMES(RenderMode, ScreenSpaceOverlay)

class Canvas : public Component {
 public:
  TR_COMPONENT(Canvas)
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// Layout size the UI was designed for.
  Vec2 referenceResolution{1920, 1080};
  /// 0 = scale with the screen width, 1 = with the height, between = geometric blend.
  float matchWidthOrHeight = 0.f;
  int sortingOrder = 0;
  /// A nested canvas with this set sorts on its own (sortingOrder, sortingLayerName).
  bool overrideSorting = false;
  std::string sortingLayerName = "UI";

  void Visit(FieldVisitor& v) override;
  void Awake() override;

  /// The outermost canvas above (or at) this one.
  Canvas* rootCanvas() const;
  bool isRootCanvas() const { return rootCanvas() == this; }
  /// Pixels per canvas unit, from the root canvas and the current screen.
  float scaleFactor() const;
  /// Size of the root canvas in canvas units.
  Vec2 canvasSize() const;
  /// The order this canvas's graphics draw with.
  int effectiveSortingOrder() const;
  /// The canvas whose order applies to `o`: the nearest canvas that is a root or overrides.
  static Canvas* SortingCanvasOf(const Object* o);
  /// The nearest canvas at or above `o` (null when none).
  static Canvas* NearestOf(const Object* o);

  static float ScaleFor(Vec2 screen, Vec2 reference, float match);
};

/// Alpha, interactivity and raycast blocking for an object and all its children.
class CanvasGroup : public Component {
 public:
  TR_COMPONENT(CanvasGroup)
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Stops the effect of groups further up.
  bool ignoreParentGroups = false;
  void Visit(FieldVisitor& v) override;

  /// Product of the alphas of the enabled groups at and above `o`.
  static float AlphaOf(const Object* o);
  static bool InteractableAt(const Object* o);
  static bool BlocksRaycastsAt(const Object* o);
};

}  // namespace engine
