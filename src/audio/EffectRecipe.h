#pragma once

#include <span>
#include <vector>

#include "audio/SoundEffect.h"

namespace Audio {

// The shape of one tone's oscillator. None of them is a hard square: the brightest is a
// square's first three odd harmonics, which stays soft at any level.
enum class Wave {
    Sine,
    Triangle,
    // Fundamental plus the third and fifth harmonics, gently rolled off.
    SoftSquare,
    // White noise through a one-pole low-pass whose corner follows the tone's pitch.
    Noise,
};

// The loudness of a tone over its life, in seconds. The attack rises on a half cosine from
// silence, the decay then falls exponentially (0: the tone holds its level), and the release
// closes the last stretch on a half cosine to exact silence, so no tone starts or ends with a
// step.
struct Envelope {
    float attack = 0.005F;
    float decay = 0.0F;
    float release = 0.02F;
};

// One tone of an effect: when it starts within the effect, how long it lasts, its pitch
// sweeping exponentially from `fromHz` to `toHz`, its level relative to the effect's other
// tones, and its envelope.
struct Tone {
    Wave wave = Wave::Sine;
    float startSeconds = 0;
    float seconds = 0.1F;
    float fromHz = 440;
    float toHz = 440;
    float level = 1;
    Envelope envelope;
};

// An effect described as data: its tones, mixed and then scaled so that the loudest sample
// sits at `loudness` times the game's effect peak (1 for the loudest effects; less for the
// frequent small ones, so that a held, low note does not sound louder than a jingle).
struct EffectRecipe {
    SoundEffect effect = SoundEffect::Button;
    std::vector<Tone> tones;
    float loudness = 1;

    // Seconds from the start of the first tone to the end of the last.
    [[nodiscard]] float Seconds() const;
};

// The recipes of every effect, one per SoundEffect in declaration order.
[[nodiscard]] std::span<const EffectRecipe> EffectRecipes();

// The playback rate of the merge effect for the health the surviving unit has after the merge:
// higher health climbs a major pentatonic ladder, from the written pitch at health 2 or less
// up to two octaves above it from health 64 on, so bigger merges sound like progress.
[[nodiscard]] float MergePitch(int mergedHealth);

}  // namespace Audio
