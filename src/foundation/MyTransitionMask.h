// The iris transition: a screen-covering mask with a circular hole that opens on a level
// start ("FadeOut") and closes on its end ("FadeIn"). The frame animator's states drive
// the hole; their end events call DisableBlock ("FadeOut") and LoadScene ("FadeIn").
#pragma once
#include <functional>
#include <string>

#include "foundation/SceneSingleton.h"
#include "platform/render/Renderable.h"

namespace engine {
class FrameAnimator;
}

/// Draws the mask: the whole screen in `color` except a hole centred on its object's
/// world position (seen through the main camera). The hole's size follows the animator:
/// "FadeOut" opens it, "FadeIn" closes it, "None" leaves the screen clear.
class IrisMask : public engine::Renderable {
 public:
  TR_COMPONENT(IrisMask)
  engine::Color color = engine::Color::Black();
  engine::Ref<engine::FrameAnimator> animator;
  /// Segments of the hole's outline.
  int segments = 64;

  IrisMask() {
    sortingLayerName = "UI";
    sortingOrder = 30000;
  }
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Draw(engine::DrawList& out) override;

  /// 0 = closed (screen covered), 1 = open; -1 when the mask is not drawn ("None").
  float Openness() const;
  /// The hole's centre in screen pixels.
  engine::Vec2 ScreenCenter() const;
};

class MyTransitionMask : public AFramework::SceneSingleton<MyTransitionMask> {
 public:
  TR_COMPONENT(MyTransitionMask)

  /// Blocks touches while shown.
  engine::Ref<engine::Object> blockRaycast;
  /// The mask (carries the IrisMask).
  engine::Ref<engine::Object> imagesParent;
  engine::Ref<engine::FrameAnimator> anim;
  engine::Ref<engine::Object> center;
  engine::Ref<engine::Object> Player;
  /// The mask follows the game (the level in progress).
  bool isZoomInGame = true;
  /// Runs at the end of "FadeIn".
  std::function<void()> FadeInCompleted;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  /// Level opening: blocks movement; after 0.1 s blocks touches, centres on (x, y) and opens.
  void ZoomAnimOut(float x, float y);
  /// Level end: closes on (x, y) and runs `action` when closed.
  void ZoomInInGame(float x, float y, std::function<void()> action);
  /// Closes on (x, y - 50), or on local (0, 10, 300) with isZeroPos.
  void ZoomIn(float x, float y, bool isZeroPos, std::function<void()> action);
  /// Stops following and opens at `center`.
  void ZoomOutInCenter();
  /// Clears the mask at once.
  void UseNoneAnim();
  // Animation events.
  void DisableBlock();
  void LoadScene();
  void TargetZoomOut();

 private:
  engine::Sequence OpenAfterDelay(float x, float y);
  void Block(bool touches);
  void AllowMovement();
  void PlaceMask(engine::Vec3 p, bool local = false);
  void PlayState(const std::string& s);
  int eventHook_ = 0;
};
