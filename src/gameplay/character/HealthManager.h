// The health pool shared by both characters. Hazards hurt through HurtPlayer; at 0 the
// level controller's death road starts.
#pragma once
#include "foundation/SceneSingleton.h"
#include "gameplay/character/TypePlayer.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"

class HealthManager : public AFramework::SceneSingleton<HealthManager> {
 public:
  TR_COMPONENT(HealthManager)

  /// Health of the pool (starts at GameData::HeathPlayer(), 3).
  float currentHealth = 3;
  /// The full value.
  float startHeath = 3;
  /// Kept for the level data; the bar is always drawn at its exact value.
  float healthBarSpeed = 1;
  /// The health bar (a filled image).
  engine::Ref<engine::Image> visualHealth;
  /// The in-level control interface.
  engine::Ref<engine::Object> controllerUI;
  /// True while the level is being played (false under pause and victory screens).
  bool isPlaying = true;
  /// When true, lasers stop after a hit.
  bool isDead = false;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  /// The health pool of the loaded scenes, or null (never creates one).
  static HealthManager* Find();

  /// Takes `damageToGive` from the pool for a hit on `typePlayer`. `source` is the object
  /// whose component asked (named in the journal's hurts; may be null).
  void HurtPlayer(float damageToGive, TypePlayer typePlayer, const engine::Object* source = nullptr);
  /// Redraws the bar: fill = currentHealth / startHeath.
  void HandleHealthBar();
  /// Refills the pool to the full value and redraws the bar.
  void ResetHealth();
  /// Shows or hides the control interface.
  void SetActiveControllerUI(bool value);
  static float MapValues(float x, float inMin, float inMax, float outMin, float outMax) {
    return (x - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
  }
};
