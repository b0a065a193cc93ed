#include "audio/Limiter.h"

#include <algorithm>
#include <cmath>

#include "audio/Synthesizer.h"

namespace Audio {

namespace {

// How quickly the gain returns to 1 after a peak: a time constant of 80 ms.
const float kRecovery = 1.0F - std::exp(-1.0F / (0.08F * kSampleRate));

}  // namespace

void Limiter::Process(std::span<float> samples) {
    std::size_t i = 0;
    while (i < samples.size()) {
        // A gain that has recovered as far as a float goes (1 itself, nearly always) stays put
        // while the samples keep under the ceiling: those take the one gain, without the
        // recovery worked out sample by sample.
        if (_gain + (1.0F - _gain) * kRecovery == _gain) {
            std::size_t end = i;
            while (end < samples.size() && std::abs(samples[end]) <= kCeiling)
                ++end;
            // Under the ceiling a gain of at most 1 keeps them under it.
            if (const float gain = _gain; gain != 1.0F) {
                for (std::size_t k = i; k < end; ++k)
                    samples[k] *= gain;
            }
            i = end;
            if (i == samples.size())
                break;
        }
        float& sample = samples[i++];
        const float level = std::abs(sample);
        const float needed = level > kCeiling ? kCeiling / level : 1.0F;
        _gain = std::min(needed, _gain + (1.0F - _gain) * kRecovery);
        sample = std::clamp(sample * _gain, -kCeiling, kCeiling);
    }
}

}  // namespace Audio
