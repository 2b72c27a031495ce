// The outcome layer's part of the engine's session (foundation/GameSession.h): the values the
// result screens keep class-wide, because they outlive one enable of a panel or are read by
// the other reward panels of the home scene. A fresh engine starts them from these defaults.
#pragma once
#include "foundation/GameSession.h"

struct OutcomeSession {
  static OutcomeSession& Current() { return GameSession::Current().Part<OutcomeSession>(); }

  /// VictoryPanel.isNextClick: the play button was pressed in this home visit.
  bool isNextClick = false;
  /// VictoryPanel.isShowOtherPanel: another reward panel is in front of the result.
  bool isShowOtherPanel = false;
  /// Store review prompts asked for (the rating service answers them; tests read the count).
  int reviewRequests = 0;
};
