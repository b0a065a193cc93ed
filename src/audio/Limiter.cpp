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
    for (float& sample : samples) {
        const float level = std::abs(sample);
        const float needed = level > kCeiling ? kCeiling / level : 1.0F;
        _gain = std::min(needed, _gain + (1.0F - _gain) * kRecovery);
        sample = std::clamp(sample * _gain, -kCeiling, kCeiling);
    }
}

}  // namespace Audio
