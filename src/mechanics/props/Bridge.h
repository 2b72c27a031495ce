// The collapsing bridge: a character or a rock walking onto it starts the planks falling
// one by one; each plank thumps (sound, dust, a small camera shake) when it lands.
#pragma once
#include <string>
#include <vector>

#include "mechanics/MechanicsCommon.h"
#include "platform/camera/CameraShake.h"
#include "platform/render/ParticleSystem.h"

class Bridge : public engine::Component {
 public:
  TR_COMPONENT(Bridge)
  /// Seconds between a plank's release and the "a plank has fallen" mark.
  static constexpr float kFallMark = 0.2f;
  std::vector<engine::Ref<engine::Object>> bridgeObject;
  /// Seconds before each plank lets go.
  float time = 1;
  bool isExampt = false;
  bool isVisible = false;
  /// At least one plank has been released.
  bool isStoneFall = false;

  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnBecameVisible() override { isVisible = true; }
  void OnBecameInvisible() override { isVisible = false; }

 private:
  engine::Sequence Collapse();
};

class FallWithEffect : public engine::Component {
 public:
  TR_COMPONENT(FallWithEffect)
  engine::Ref<Bridge> bridge;
  engine::Ref<engine::ParticleSystem> effect;
  std::string audioName = "MetalHammer";
  engine::Ref<engine::CameraShake> shakePro;
  void Visit(engine::FieldVisitor& v) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};
