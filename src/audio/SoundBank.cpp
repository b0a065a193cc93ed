/*
 * Fills one mutable slot per effect on first request, indexed by enum value, and returns a
 * reference to that slot.
 */
#include "audio/SoundBank.h"

namespace Audio {

const std::shared_ptr<const SampleBuffer>& SoundBank::Samples(SoundEffect effect) const {
    const auto index = static_cast<std::size_t>(effect);
    auto& samples = _samples[index];
    if (!samples)
        samples = std::make_shared<const SampleBuffer>(Synthesize(EffectRecipes()[index]));
    return samples;
}

}  // namespace Audio
