// Draws one sprite (assets/sprites/<name>.svg or .png) centred on its object's pivot.
#pragma once
#include "platform/render/Renderable.h"

namespace engine {

class SpriteRenderer : public Renderable {
 public:
  TR_COMPONENT(SpriteRenderer)
  /// Sprite name without extension ("coin", "ui/button"); empty draws nothing.
  std::string sprite;
  /// Tint; alpha fades the sprite.
  Color color = Color::White();
  bool flipX = false, flipY = false;
  /// Size in world units (before the object's scale). (0, 0) = the sprite's aspect
  /// ratio fitted into one unit (the longer side is 1).
  Vec2 size{0, 0};
  /// Point of the sprite on the object's position, 0..1 from the bottom-left.
  Vec2 pivot{0.5f, 0.5f};
  /// Part of the sprite to draw (0..1, from the bottom-left); filled bars shrink it.
  Rect uvRect{0, 0, 1, 1};

  void Visit(FieldVisitor& v) override;
  void Draw(DrawList& out) override;
  Rect WorldBounds() const override;

  /// Changes the sprite at run time.
  void SetSprite(const std::string& name) { sprite = name; }
  /// The size drawn, in world units before the object's scale.
  Vec2 drawSize() const;
};

}  // namespace engine
