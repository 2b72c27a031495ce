// Renders sound recipes into clips.
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace engine {

/// Renders one recipe at `sampleRate`. Deterministic: the same recipe gives the same samples.
AudioClip RenderRecipe(const SoundRecipe& recipe, int sampleRate = kAudioSampleRate);

}  // namespace engine
