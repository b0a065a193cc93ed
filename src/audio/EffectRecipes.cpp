#include <algorithm>
#include <array>
#include <cmath>

#include "audio/EffectRecipe.h"

namespace Audio {

namespace {

// Pitches of the notes the jingles use, in Hz.
constexpr float kC4 = 261.63F;
constexpr float kEb4 = 311.13F;
constexpr float kG4 = 392.00F;
constexpr float kA4 = 440.00F;
constexpr float kCs5 = 554.37F;
constexpr float kC5 = 523.25F;
constexpr float kE5 = 659.25F;
constexpr float kG5 = 783.99F;
constexpr float kB5 = 987.77F;
constexpr float kC6 = 1046.50F;
constexpr float kE6 = 1318.51F;

// One entry per effect, in the order of SoundEffect. Short, soft-edged sounds: the
// interaction sounds (pick-up, drop, button) stay under a fifth of a second so that fast play
// never piles them up; only the level jingles run near a second.
const std::vector<EffectRecipe>& Table() {
    static const std::vector<EffectRecipe> table = {
        // A light upward blip: the unit leaves its floor.
        {SoundEffect::PickUp,
         {{Wave::Sine, 0, 0.09F, 520, 780, 1, {0.006F, 0.06F, 0.025F}},
          {Wave::Triangle, 0, 0.07F, 1040, 1560, 0.25F, {0.006F, 0.04F, 0.02F}}},
         0.8F},
        // A soft wooden knock, pitch falling: the unit settles on an empty floor.
        {SoundEffect::Drop,
         {{Wave::Sine, 0, 0.13F, 330, 210, 1, {0.003F, 0.05F, 0.03F}},
          {Wave::Noise, 0, 0.05F, 1400, 900, 0.35F, {0.002F, 0.015F, 0.02F}}},
         0.8F},
        // Two low, muted notes going down: "not there".
        {SoundEffect::RefusedDrop,
         {{Wave::SoftSquare, 0, 0.09F, 233, 233, 0.7F, {0.008F, 0.0F, 0.03F}},
          {Wave::SoftSquare, 0.1F, 0.14F, 185, 175, 0.7F, {0.008F, 0.08F, 0.05F}}},
         0.55F},
        // A bright chime with a fifth above it; played faster for bigger merges.
        {SoundEffect::Merge,
         {{Wave::Sine, 0, 0.38F, 660, 672, 1, {0.004F, 0.14F, 0.08F}},
          {Wave::Sine, 0.035F, 0.34F, 990, 1000, 0.6F, {0.004F, 0.12F, 0.08F}},
          {Wave::Triangle, 0, 0.2F, 1320, 1330, 0.18F, {0.004F, 0.06F, 0.05F}}}},
        // A swish and a quick rising major arpeggio: the fight is won.
        {SoundEffect::FightWon,
         {{Wave::Noise, 0, 0.14F, 900, 4000, 0.5F, {0.03F, 0.0F, 0.08F}},
          {Wave::Triangle, 0.06F, 0.12F, kA4, kA4, 0.8F, {0.005F, 0.08F, 0.04F}},
          {Wave::Triangle, 0.13F, 0.12F, kCs5, kCs5, 0.8F, {0.005F, 0.08F, 0.04F}},
          {Wave::Triangle, 0.2F, 0.26F, kE5, kE5, 0.9F, {0.005F, 0.12F, 0.1F}},
          {Wave::Sine, 0.2F, 0.26F, 2 * kE5, 2 * kE5, 0.2F, {0.005F, 0.08F, 0.1F}}}},
        // A thud and a slow slide down: the player's unit falls.
        {SoundEffect::FightLost,
         {{Wave::Noise, 0, 0.12F, 500, 200, 0.6F, {0.004F, 0.05F, 0.05F}},
          {Wave::Triangle, 0.02F, 0.48F, kG4, kG4 / 2, 0.9F, {0.01F, 0.3F, 0.15F}},
          {Wave::Sine, 0.02F, 0.48F, kG4 / 2, kG4 / 4, 0.5F, {0.01F, 0.3F, 0.15F}}}},
        // A low rumble with a falling body: an enemy floor crumbles.
        {SoundEffect::FloorLost,
         {{Wave::Noise, 0, 0.36F, 420, 160, 1, {0.01F, 0.14F, 0.12F}},
          {Wave::Sine, 0, 0.3F, 120, 70, 0.7F, {0.006F, 0.12F, 0.1F}}}},
        // A rising sweep and a sparkle on top: the player's tower grows.
        {SoundEffect::FloorGained,
         {{Wave::Sine, 0, 0.2F, 440, 880, 0.9F, {0.01F, 0.0F, 0.08F}},
          {Wave::Triangle, 0, 0.2F, 660, 1320, 0.25F, {0.01F, 0.0F, 0.08F}},
          {Wave::Sine, 0.13F, 0.16F, 1760, 1760, 0.35F, {0.004F, 0.06F, 0.06F}}},
         0.85F},
        // C-E-G-C up, the last note held with its octave: the level is won.
        {SoundEffect::LevelWon,
         {{Wave::Triangle, 0, 0.13F, kC5, kC5, 0.8F, {0.006F, 0.1F, 0.04F}},
          {Wave::Triangle, 0.12F, 0.13F, kE5, kE5, 0.8F, {0.006F, 0.1F, 0.04F}},
          {Wave::Triangle, 0.24F, 0.13F, kG5, kG5, 0.8F, {0.006F, 0.1F, 0.04F}},
          {Wave::Triangle, 0.36F, 0.55F, kC6, kC6, 0.9F, {0.006F, 0.3F, 0.2F}},
          {Wave::Sine, 0.36F, 0.55F, kC5, kC5, 0.5F, {0.01F, 0.35F, 0.2F}}}},
        // G-Eb-C down, slower, the last note sagging: the level is lost.
        {SoundEffect::LevelLost,
         {{Wave::Triangle, 0, 0.22F, kG4, kG4, 0.8F, {0.01F, 0.16F, 0.06F}},
          {Wave::Triangle, 0.22F, 0.22F, kEb4, kEb4, 0.8F, {0.01F, 0.16F, 0.06F}},
          {Wave::Triangle, 0.44F, 0.6F, kC4, kC4 * 0.94F, 0.9F, {0.01F, 0.35F, 0.25F}},
          {Wave::Sine, 0.44F, 0.6F, kC4 / 2, kC4 / 2 * 0.94F, 0.4F, {0.01F, 0.35F, 0.25F}}}},
        // A short, round tick.
        {SoundEffect::Button,
         {{Wave::Sine, 0, 0.055F, 880, 820, 1, {0.002F, 0.025F, 0.02F}},
          {Wave::Triangle, 0, 0.035F, 1760, 1700, 0.25F, {0.002F, 0.015F, 0.015F}}},
         0.7F},
        // The two-note coin: the rewarded advertisement has paid out.
        {SoundEffect::AdReward,
         {{Wave::SoftSquare, 0, 0.085F, kB5, kB5, 0.6F, {0.004F, 0.0F, 0.02F}},
          {Wave::SoftSquare, 0.08F, 0.34F, kE6, kE6, 0.6F, {0.004F, 0.16F, 0.12F}},
          {Wave::Sine, 0.08F, 0.34F, kE6 / 2, kE6 / 2, 0.3F, {0.004F, 0.16F, 0.12F}}},
         0.85F},
    };
    return table;
}

// Semitones above the written pitch of the merge ladder's rungs: a major pentatonic scale over
// two octaves.
constexpr std::array<int, 11> kMergeLadder = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};

}  // namespace

std::string_view SoundEffectName(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::PickUp:
            return "pick-up";
        case SoundEffect::Drop:
            return "drop";
        case SoundEffect::RefusedDrop:
            return "refused-drop";
        case SoundEffect::Merge:
            return "merge";
        case SoundEffect::FightWon:
            return "fight-won";
        case SoundEffect::FightLost:
            return "fight-lost";
        case SoundEffect::FloorLost:
            return "floor-lost";
        case SoundEffect::FloorGained:
            return "floor-gained";
        case SoundEffect::LevelWon:
            return "level-won";
        case SoundEffect::LevelLost:
            return "level-lost";
        case SoundEffect::Button:
            return "button";
        case SoundEffect::AdReward:
            return "ad-reward";
    }
    return "unknown";
}

float EffectRecipe::Seconds() const {
    float end = 0;
    for (const Tone& tone : tones)
        end = std::max(end, tone.startSeconds + tone.seconds);
    return end;
}

std::span<const EffectRecipe> EffectRecipes() {
    return Table();
}

float MergePitch(int mergedHealth) {
    // Two rungs per doubling of health, starting at health 2.
    const double health = std::max(mergedHealth, 2);
    const auto rung = static_cast<int>(std::lround(2.0 * std::log2(health))) - 2;
    const int clamped = std::clamp(rung, 0, static_cast<int>(kMergeLadder.size()) - 1);
    return static_cast<float>(std::exp2(kMergeLadder[static_cast<std::size_t>(clamped)] / 12.0));
}

}  // namespace Audio
