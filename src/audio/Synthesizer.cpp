/*
 * Renders a recipe into one mono buffer. Each tone, an oscillator or low-passed noise, is added at
 * its own start time, so overlapping tones sum. Scaling runs only after the last tone, which makes
 * tone levels matter relative to one another while the recipe's loudness sets the final peak.
 */
#include "audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Audio {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small deterministic noise source (xorshift), so effects repeat exactly from run to run.
class NoiseSource {
public:
    // Xorshift can never leave a zero state, so the lowest bit is forced on; seeds 6 and 7
    // therefore give the same noise.
    explicit NoiseSource(std::uint32_t seed) : _state(seed | 1U) {}
    // A sample in [−1, 1].
    double Next() {
        _state ^= _state << 13U;
        _state ^= _state >> 17U;
        _state ^= _state << 5U;
        return static_cast<double>(_state) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t _state;
};

// Expects a phase in [0, 2π), which AddTone maintains; the triangle, for example, reaches −1 at
// three quarters of a turn.
double Oscillator(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle: {
            // The triangle of the same phase as the sine: 0 at 0, 1 at a quarter turn.
            const double turn = phase / kTwoPi;
            if (turn < 0.25)
                return 4 * turn;
            if (turn < 0.75)
                return 2 - 4 * turn;
            return 4 * turn - 4;
        }
        case Wave::SoftSquare:
            return (std::sin(phase) + std::sin(3 * phase) / 5.0 + std::sin(5 * phase) / 14.0) / 1.1;
        // Noise has no phase: AddTone generates it itself and does not call this for it.
        case Wave::Noise:
            return 0;
    }
    return 0;
}

// The envelope's level `t` seconds into a tone of `length` seconds.
double EnvelopeAt(const Envelope& envelope, double t, double length) {
    double level = 1.0;
    if (envelope.attack > 0 && t < envelope.attack) {
        level = 0.5 - 0.5 * std::cos(std::numbers::pi * t / envelope.attack);
    } else if (envelope.decay > 0) {
        // Decay counts from the end of the attack, so the level carries on from 1 without a step.
        // With an attack of 0.01 s and a decay of 0.1 s, it is down to about 0.37 at 0.11 s.
        level = std::exp(-(t - envelope.attack) / envelope.decay);
    }
    const double releaseStart = length - envelope.release;
    if (envelope.release > 0 && t > releaseStart) {
        const double x = std::min(1.0, (t - releaseStart) / envelope.release);
        // The release multiplies whatever level the decay has reached, so the two join without a
        // jump; halfway through the release the factor is 0.5.
        level *= 0.5 + 0.5 * std::cos(std::numbers::pi * x);
    }
    return level;
}

void AddTone(const Tone& tone, std::uint32_t seed, SampleBuffer& out) {
    const auto first = static_cast<std::size_t>(std::lround(tone.startSeconds * kSampleRate));
    const auto count = static_cast<std::size_t>(std::lround(tone.seconds * kSampleRate));
    // The exponential sweep, one constant factor a sample.
    const double sweep = std::pow(static_cast<double>(tone.toHz) / tone.fromHz,
                                  1.0 / (static_cast<double>(tone.seconds) * kSampleRate));
    NoiseSource noise(seed);
    double hz = tone.fromHz;
    double phase = 0;
    double lowPassed = 0;
    // Multiplying by a constant makes the pitch move by equal ratios: a tone from 220 to 880 Hz
    // passes 440 Hz at its midpoint. Samples past the end of the buffer are dropped.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i, hz *= sweep) {
        const double t = static_cast<double>(i) / kSampleRate;
        double sample = 0;
        if (tone.wave == Wave::Noise) {
            // The corner frequency of the low-pass follows the tone's pitch.
            const double alpha = 1.0 - std::exp(-kTwoPi * hz / kSampleRate);
            lowPassed += alpha * (noise.Next() - lowPassed);
            sample = lowPassed;
        } else {
            sample = Oscillator(tone.wave, phase);
            // The phase is accumulated rather than computed from t, so a changing pitch causes no
            // jump. One subtraction is enough to wrap it while hz stays below kSampleRate.
            phase += kTwoPi * hz / kSampleRate;
            if (phase >= kTwoPi)
                phase -= kTwoPi;
        }
        out[first + i] +=
            static_cast<float>(sample * tone.level * EnvelopeAt(tone.envelope, t, tone.seconds));
    }
}

}  // namespace

SampleBuffer Synthesize(const EffectRecipe& recipe) {
    SampleBuffer samples(static_cast<std::size_t>(std::lround(recipe.Seconds() * kSampleRate)),
                         0.0F);
    std::uint32_t seed = 0x9E3779B9U ^ (static_cast<std::uint32_t>(recipe.effect) * 2654435761U);
    for (const Tone& tone : recipe.tones) {
        AddTone(tone, seed, samples);
        // The seed moves on after each tone, noise or not, so two noise tones in a recipe differ,
        // and inserting a tone changes the noise of those after it.
        seed = seed * 1664525U + 1013904223U;
    }
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    // A silent mix has no peak to divide by and stays at zero. Otherwise a peak of 1.4 at loudness
    // 0.5 is scaled by about 0.169, to 0.2365.
    if (peak > 0) {
        const float scale = kEffectPeak * std::clamp(recipe.loudness, 0.0F, 1.0F) / peak;
        for (float& sample : samples)
            sample *= scale;
    }
    return samples;
}

}  // namespace Audio
