#pragma once

#include <vector>

#include "audio/EffectRecipe.h"

namespace Audio {

// Samples per second of everything the game synthesises and mixes.
inline constexpr int kSampleRate = 44100;

// The loudest sample of every synthesised effect: −6.5 dBFS, so that each effect stays at or
// below −6 dBFS even after rounding to 16 bits.
inline constexpr float kEffectPeak = 0.473F;

// One mono effect at kSampleRate, samples in [−1, 1].
using SampleBuffer = std::vector<float>;

// Renders a recipe: each tone's oscillator shaped by its envelope, summed, then scaled so that
// the loudest sample is exactly kEffectPeak times the recipe's loudness (at most 1). The noise is
// seeded from the effect, so the same recipe always gives the same samples.
[[nodiscard]] SampleBuffer Synthesize(const EffectRecipe& recipe);

}  // namespace Audio
