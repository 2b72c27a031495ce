// A rope, vine or gate leaf that rises and falls between two marks, either following the
// tilt of the lever it sits on or running up and down on its own, turning a wheel as it
// goes and playing its run sound.
#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

class gatCan : public engine::Component {
 public:
  TR_COMPONENT(gatCan)
  /// Seconds between a run's sound and its repeat.
  static constexpr float kRepeat = 1.1f;

  /// The moving part; moves vertically.
  engine::Ref<engine::Object> Rope;
  /// Lower and upper stop.
  engine::Ref<engine::Object> pos1, pos2;
  /// Wheel or drum turned while the gate moves.
  engine::Ref<engine::Object> target;
  /// Speed magnitude: units per second for the rope, degrees per physics step for the wheel.
  int32_t time = 2;
  /// Current signed speed.
  int32_t speed = 0;
  /// Runs up and down on its own (else follows the lever).
  bool swichAutoMove = false;
  /// Auto mode: the first run goes with the upper stop.
  bool isFirstMoveUp = true;
  bool moved = false;
  bool moveUp = false;
  bool audioPlaying = false;
  /// Suppresses the run sound.
  bool vinesMove = false;
  std::string audioName;
  /// The run sound is repeated by the follow-up timer.
  bool doubleTime = false;
  bool twoTime = false;
  bool useAudioSource = false;
  engine::Ref<engine::AudioSource> audioSource;
  bool isVisible = false;
  /// Not used by the behaviour.
  bool isCollision = false;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnBecameVisible() override { isVisible = true; }
  void OnBecameInvisible() override { isVisible = false; }

  /// The lever is tilted counter-clockwise (z of the rotation quaternion above 0).
  bool LeverTiltedUp() const;

 private:
  void MoveUpRoutine();
  void MoveDownRoutine();
  void Step();
  void ArmFollowUp();
  engine::Sequence FollowUp();
  float RopeY() const;
  engine::SequenceHandle followUp_{};
};
