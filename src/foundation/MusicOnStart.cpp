/*
 * Asks the audio manager to play this component's track at start, unless a current track is
 * already set.
 */
#include "foundation/MusicOnStart.h"

#include "foundation/AudioManager.h"
#include "platform/data/ComponentRegistry.h"

void MusicOnStart::Start() {
  auto* am = engine().FindObjectOfType<GameTool::AudioManager>();
  if (am && am->currentTrack.empty()) am->PlayMusic(track);
}

TWINROLL_COMPONENT(MusicOnStart);
