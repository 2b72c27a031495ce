// Camera shake: named one-off presets ("LargeExplosion", "SmallExplosion", ...) that die
// away to nothing, and constant shakes that last until stopped. The shake offsets only
// the final camera position; following is not disturbed.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"

namespace engine {

struct ShakePreset {
  std::string name;
  Vec2 strength{0.3f, 0.3f};  // largest offset in world units per axis
  float duration = 0.5f;      // seconds until it has died away
  float vibrato = 20;         // direction changes per second
  void Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("strength", strength);
    v.Field("duration", duration);
    v.Field("vibrato", vibrato);
  }
};

struct ConstantShakePreset {
  std::string name;
  Vec2 intensity{0.1f, 0.1f};  // offset in world units per axis
  float frequency = 12;        // direction changes per second
  void Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("intensity", intensity);
    v.Field("frequency", frequency);
  }
};

class CameraShake : public Component {
 public:
  TR_COMPONENT(CameraShake)
  CameraShake();
  std::vector<ShakePreset> ShakePresets;
  std::vector<ConstantShakePreset> ConstantShakePresets;

  void Visit(FieldVisitor& v) override;
  void OnEnable() override;

  /// Shakes with a named preset; false (and a log line) when there is none.
  bool Shake(const std::string& presetName);
  /// Shakes with preset `index` of ShakePresets; false when out of range.
  bool Shake(int index);
  void Shake(const ShakePreset& preset);
  /// Starts constant shake preset `index`, for `duration` seconds (0 = until stopped).
  bool StartConstantShake(int index, float duration = 0);
  /// Stops the constant shake, fading out over `fadeOut` seconds.
  void StopConstantShake(float fadeOut = 0);
  /// Ends every shake at once.
  void StopShaking();
  bool isShaking() const { return !shakes_.empty() || constant_.active; }
  bool isConstantShaking() const { return constant_.active; }
  /// The offset applied this frame.
  Vec2 offset() const { return offset_; }

  // Used by CameraModule.
  Vec2 Step(float dt);

 private:
  struct Wobble {
    Vec2 from{}, to{};
    float t = 0, period = 0.05f;
  };
  struct Active {
    Vec2 strength;
    float duration, t = 0;
    Wobble w;
  };
  struct Constant {
    bool active = false;
    Vec2 intensity;
    float remaining = 0;  // <= 0: until stopped
    float fade = 1, fadeRate = 0;
    Wobble w;
  };
  Vec2 Advance(Wobble& w, float dt);
  std::vector<Active> shakes_;
  Constant constant_;
  Vec2 offset_{};
  Rng rng_{0x5EED5EEDull};
};

}  // namespace engine
