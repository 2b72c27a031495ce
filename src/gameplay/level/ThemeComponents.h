// Theme and clock components of a level scene.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

/// Takes the sprite of its list for the level's theme (Jungle, Factory, Magma, Ice).
class ChangeSpriteByTheme : public engine::Component {
 public:
  TR_COMPONENT(ChangeSpriteByTheme)
  /// One sprite per theme, in theme order.
  std::vector<std::string> sprites;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override { InitSprite(); }
  void InitSprite();
};

/// A direction sign: jungle look on Jungle levels, factory look on every other theme.
class SetSpriteArrowDirection : public engine::Component {
 public:
  TR_COMPONENT(SetSpriteArrowDirection)
  engine::Ref<engine::SpriteRenderer> baseRenderer, arrowRenderer;
  std::string jungleBase, jungleArrow, factoryBase, factoryArrow;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

/// A text counting the level's time as "hh:mm:ss".
class TimeLevel : public engine::Component {
 public:
  TR_COMPONENT(TimeLevel)
  engine::Ref<engine::Text> text;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  /// "{0:D2}:{1:D2}:{2:D2}" of whole seconds.
  static std::string Format(double seconds);

 private:
  double start_ = 0;
};
