// The score display fed by defeated bosses and bombs.
#pragma once
#include <cstdint>

#include "gameplay/GameplaySession.h"
#include "gameplay/pickups/CoinMath.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"

class ScoreManager : public engine::Component {
 public:
  TR_COMPONENT(ScoreManager)
  engine::Ref<engine::Text> text;
  /// The class-wide score (kept in the engine's session).
  static int32_t& score() { return GameplaySession::Current().score; }

  static void AddPoints(int pointsToAdd) { score() = gameplay::ClampedSum(score(), pointsToAdd); }
  static void Reset() { score() = 0; }

  void Visit(engine::FieldVisitor& v) override { v.Field("text", text); }
  void Start() override { score() = 0; }
  void Update() override {
    int32_t& s = score();
    if (s < 0) s = 0;
    if (engine::Text* t = text.get()) t->text = std::to_string(s);
  }
};
