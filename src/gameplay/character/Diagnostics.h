// Developer aids: a logger of a character's body values and a scene stepper.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

/// Writes the body values of the character it sits on every 0.5 s of real time.
class DebugPlayer : public engine::Component {
 public:
  TR_COMPONENT(DebugPlayer)
  void Start() override;
  void Update() override;

 private:
  double start_ = 0, last_ = 0;
  int ticks_ = 0;
};

/// While space is held, loads the scene with the next build index (0 after scene 9).
class PlayerControl : public engine::Component {
 public:
  TR_COMPONENT(PlayerControl)
  void Update() override;
};

/// When R goes down, reloads the current scene.
class ReloadSceneKey : public engine::Component {
 public:
  TR_COMPONENT(ReloadSceneKey)
  void Update() override;
};
