// A button on a level's pages that hands the player's choice to the level controller:
// "Respawn" brings back every character lying dead (closing the revive screen), "GameOver"
// gives the level up and returns home.
#pragma once
#include <string>

#include "platform/core/Component.h"

class LevelPageButton : public engine::Component {
 public:
  TR_COMPONENT(LevelPageButton)
  /// "Respawn" or "GameOver".
  std::string action = "Respawn";

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  /// What a click does (also callable from tests).
  void Run();
};
