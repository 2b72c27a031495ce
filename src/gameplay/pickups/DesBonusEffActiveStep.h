// The bonus coins effect: pays 8 coins once, then shows its coin figures one by one.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

class DesBonusEffActiveStep : public engine::Component {
 public:
  TR_COMPONENT(DesBonusEffActiveStep)
  /// Coins paid by one bonus effect.
  static constexpr int kBonusCoins = 8;
  /// Seconds between two coin figures.
  static constexpr float kStep = 0.1f;
  std::vector<engine::Ref<engine::Object>> coinTexts;

  void Visit(engine::FieldVisitor& v) override { v.Field("coinTexts", coinTexts); }
  void Start() override;

 private:
  engine::Sequence ShowSteps();
};
