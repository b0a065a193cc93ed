#pragma once

#include <array>
#include <memory>

#include "audio/SoundEffect.h"
#include "audio/Synthesizer.h"

namespace Audio {

// The samples of every effect, synthesised from the recipes and shared read-only with the
// voices that play them. Each effect is synthesised the first time it is asked for, and kept:
// a run with nowhere to play sound never synthesises any, and start-up does not wait for all
// of them. Used from the thread that plays the game.
class SoundBank {
public:
    SoundBank() = default;

    // The effect's samples, the same every time they are asked for.
    [[nodiscard]] const std::shared_ptr<const SampleBuffer>& Samples(SoundEffect effect) const;

private:
    mutable std::array<std::shared_ptr<const SampleBuffer>, kSoundEffectCount> _samples;
};

}  // namespace Audio
