// Small pieces of the level's own interface that belong with the outcome screens: the pause
// button, the coins of the attempt and the hint of what wins the level.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace engine {
class Text;
}

/// Opens the pause menu when its Button is clicked (while the level is played).
class PauseButton : public engine::Component {
 public:
  TR_COMPONENT(PauseButton)
  void Awake() override;
};

/// Shows the coins taken in this attempt (the level controller's score).
class ScoreCounter : public engine::Component {
 public:
  TR_COMPONENT(ScoreCounter)
  engine::Ref<engine::Text> text;
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
};

/// Tells the player what is left to do: take both keys, then both balls into the door.
class GoalHint : public engine::Component {
 public:
  TR_COMPONENT(GoalHint)
  engine::Ref<engine::Text> text;
  std::string keysText = "Take the red and the blue key";
  std::string doorText = "Now BOTH balls into the door!";
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
  /// The text for the keys taken.
  std::string Compose(bool red, bool blue) const;

 private:
  int state_ = -1;
};
