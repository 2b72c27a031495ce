// Renders sound recipes into clips.
#pragma once
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace engine {

/// Bumped whenever the synthesiser changes what it renders, so cached clips are made again.
inline constexpr uint32_t kSynthVersion = 2;

/// A clip's channels and length, known from its recipe without rendering a sample.
struct ClipShape {
  int channels = 1;
  size_t frames = 0;
  bool loopable = false;
};
/// The shape RenderRecipe gives for this recipe (the same channels and frames).
ClipShape ShapeOf(const SoundRecipe& recipe, int sampleRate = kAudioSampleRate);

/// Renders one recipe at `sampleRate`. Deterministic: the same recipe gives the same samples.
AudioClip RenderRecipe(const SoundRecipe& recipe, int sampleRate = kAudioSampleRate);

/// Changes whenever anything that decides the recipe's samples changes (its fields, its
/// name, the sample rate, the synthesiser's version): the key of a cached clip.
uint64_t RecipeFingerprint(const SoundRecipe& recipe, int sampleRate = kAudioSampleRate);

}  // namespace engine
