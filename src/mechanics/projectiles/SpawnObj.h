// The falling-spike zone: while a character is inside, pooled spikes drop at random points
// between pos1 and pos2 every `time` seconds and the camera shakes. Each character that
// enters starts a spawn sequence; when one leaves, spawning stops for all.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision2D.h"

class SpawnObj : public engine::Component {
 public:
  TR_COMPONENT(SpawnObj)
  /// Index of the constant-shake preset of the camera package (the third).
  static constexpr int kShakePreset = 2;
  static constexpr float kShakeFadeOut = 0.3f;

  /// The span: x between the two, y and z of pos1.
  engine::Ref<engine::Object> pos1, pos2;
  /// Seconds between spikes.
  float time = 1.f;
  int constantShaking = 0;
  bool isSpawn = false;
  // Kept for the level data; no behaviour.
  engine::Ref<engine::Object> arrow;
  int max = 0;

  void Visit(engine::FieldVisitor& v) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  /// Spawn sequences running now.
  int runningSequences() const { return running_; }

 private:
  engine::Sequence Spawn();
  int running_ = 0;
};

/// On a pooled falling spike: 2 s after it hits anything but a character, it is set
/// upright again and goes back to the pool.
class HideObj : public engine::Component {
 public:
  TR_COMPONENT(HideObj)
  static constexpr float kHideDelay = 2.f;
  void OnEnable() override { hiding_ = false; }
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  engine::Sequence Hide();
  bool hiding_ = false;
};
