// The flying coin: from where it appears it flies to the coin counter, then goes back
// to the object pool.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

class CoinEffect : public engine::Component {
 public:
  TR_COMPONENT(CoinEffect)
  /// Where the coin counter sits in the layout; a coin there is recycled at once.
  static constexpr float kCounterX = 690, kCounterY = 1029;
  /// Flight duration, seconds.
  float time = 0.5f;
  /// Object to fly to.
  engine::Ref<engine::Object> target;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;

 private:
  void Launch();
  bool pending_ = false;
};
