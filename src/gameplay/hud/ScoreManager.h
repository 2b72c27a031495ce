// The score display fed by defeated bosses and bombs.
#pragma once
#include <cstdint>

#include "gameplay/pickups/CoinMath.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"

class ScoreManager : public engine::Component {
 public:
  TR_COMPONENT(ScoreManager)
  engine::Ref<engine::Text> text;
  static inline int32_t score = 0;

  static void AddPoints(int pointsToAdd) { score = gameplay::ClampedSum(score, pointsToAdd); }
  static void Reset() { score = 0; }

  void Visit(engine::FieldVisitor& v) override { v.Field("text", text); }
  void Start() override { score = 0; }
  void Update() override {
    if (score < 0) score = 0;
    if (engine::Text* t = text.get()) t->text = std::to_string(score);
  }
};
