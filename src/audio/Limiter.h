#pragma once

#include <span>

namespace Audio {

// Keeps the mix below a ceiling: a gain that drops at once to whatever brings the next sample
// under the ceiling and recovers smoothly afterwards, so the output never clips however many
// effects sound together, while a mix that stays under the ceiling passes untouched.
class Limiter {
public:
    // The ceiling, −1 dBFS.
    static constexpr float kCeiling = 0.891F;

    // Limits the samples in place.
    void Process(std::span<float> samples);

    // The gain applied to the last sample (1 when nothing was limited).
    [[nodiscard]] float gain() const { return _gain; }

private:
    float _gain = 1;
};

}  // namespace Audio
