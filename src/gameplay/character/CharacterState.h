// Animation names of the two characters' skeletons.
#pragma once
#include <string>
#include <vector>

// Shared names of skeleton clips: single names go straight to a play call, while Hurt and Emotions
// are indexed by number, so Hurt must not be empty and Emotions must cover the drawn range.
struct CharacterState {
  static inline const std::string Idle = "idle";
  static inline const std::string Idle_Home = "idle_home";
  static inline const std::string Laugh = "laugh";
  static inline const std::string Revive = "revive";
  static inline const std::vector<std::string> Hurt = {"scary_start"};
  static inline const std::vector<std::string> Emotions = {"laugh2", "laugh", "cool", "cool2", "like"};
  static inline const std::vector<std::string> Wins = {"win1", "win2"};
};
