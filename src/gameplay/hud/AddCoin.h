// The level's coin figure with the double-coins advert button.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"

class AddCoin : public engine::Component {
 public:
  TR_COMPONENT(AddCoin)
  /// The coin figure.
  engine::Ref<engine::Text> text;
  /// The double-coins button.
  engine::Ref<engine::Object> btn;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  /// Offers the double-coins advert; on success the level's coins are paid once more.
  void DoubleCoin();

  /// The level's score (0 without a level controller).
  static int LevelScore();
};
