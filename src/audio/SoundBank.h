#pragma once

#include <array>
#include <memory>

#include "audio/SoundEffect.h"
#include "audio/Synthesizer.h"

namespace Audio {

// The samples of every effect, synthesised once from the recipes and shared read-only with the
// voices that play them.
class SoundBank {
public:
    // Synthesises every effect of EffectRecipes().
    SoundBank();

    [[nodiscard]] const std::shared_ptr<const SampleBuffer>& Samples(SoundEffect effect) const {
        return _samples[static_cast<std::size_t>(effect)];
    }

private:
    std::array<std::shared_ptr<const SampleBuffer>, kSoundEffectCount> _samples;
};

}  // namespace Audio
