#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/EffectRecipe.h"
#include "audio/SoundBank.h"
#include "audio/Synthesizer.h"

namespace {

using Audio::SoundEffect;

// −6 dBFS as a sample value.
const float kMinus6Dbfs = std::pow(10.0F, -6.0F / 20.0F);

const Audio::SoundBank& Bank() {
    static const Audio::SoundBank bank;
    return bank;
}

float Peak(const Audio::SampleBuffer& samples) {
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// How long each effect should last, in seconds: the interaction sounds short, the jingles
// under a second and a half.
struct LengthRange {
    SoundEffect effect;
    float shortest;
    float longest;
};

class EffectSynthesis : public testing::TestWithParam<LengthRange> {};

TEST_P(EffectSynthesis, IsShortSoftEdgedAndPeaksAtTheEffectLevel) {
    const LengthRange& range = GetParam();
    const Audio::SampleBuffer& samples = *Bank().Samples(range.effect);
    const float seconds = static_cast<float>(samples.size()) / Audio::kSampleRate;

    EXPECT_GE(seconds, range.shortest);
    EXPECT_LE(seconds, range.longest);
    const float peak = Peak(samples);
    EXPECT_LE(peak, kMinus6Dbfs);
    // Scaled to its recipe's level, and never so quiet that it is lost in the mix: at most
    // 6 dB under the loudest effects.
    const auto& recipe = Audio::EffectRecipes()[static_cast<std::size_t>(range.effect)];
    EXPECT_NEAR(peak, Audio::kEffectPeak * recipe.loudness, 1e-4F);
    EXPECT_GE(peak, Audio::kEffectPeak / 2);
    // Starts and ends at silence, so playing it never clicks.
    EXPECT_LT(std::abs(samples.front()), 0.01F);
    EXPECT_LT(std::abs(samples.back()), 0.01F);
    // No jump between neighbouring samples is a step (a click): the steepest is what a tone
    // of a few kHz at the effect level gives.
    float steepest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        steepest = std::max(steepest, std::abs(samples[i] - samples[i - 1]));
    EXPECT_LT(steepest, 0.35F);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectSynthesis,
                         testing::Values(LengthRange{SoundEffect::PickUp, 0.05F, 0.2F},
                                         LengthRange{SoundEffect::Drop, 0.05F, 0.2F},
                                         LengthRange{SoundEffect::RefusedDrop, 0.1F, 0.35F},
                                         LengthRange{SoundEffect::Merge, 0.2F, 0.6F},
                                         LengthRange{SoundEffect::FightWon, 0.2F, 0.7F},
                                         LengthRange{SoundEffect::FightLost, 0.2F, 0.7F},
                                         LengthRange{SoundEffect::FloorLost, 0.15F, 0.6F},
                                         LengthRange{SoundEffect::FloorGained, 0.15F, 0.6F},
                                         LengthRange{SoundEffect::LevelWon, 0.5F, 1.5F},
                                         LengthRange{SoundEffect::LevelLost, 0.5F, 1.5F},
                                         LengthRange{SoundEffect::Button, 0.03F, 0.12F},
                                         LengthRange{SoundEffect::AdReward, 0.2F, 0.7F}),
                         [](const testing::TestParamInfo<LengthRange>& info) {
                             std::string name(Audio::SoundEffectName(info.param.effect));
                             std::erase(name, '-');
                             return name;
                         });

TEST(EffectTable, HasOneRecipePerEffectInOrder) {
    const auto recipes = Audio::EffectRecipes();
    ASSERT_EQ(recipes.size(), Audio::kSoundEffectCount);
    for (std::size_t i = 0; i < recipes.size(); ++i)
        EXPECT_EQ(recipes[i].effect, Audio::kAllSoundEffects[i]) << i;
}

TEST(EffectTable, EveryEffectLastsAsItsRecipeSays) {
    for (const auto& recipe : Audio::EffectRecipes()) {
        const auto expected = static_cast<long>(std::lround(recipe.Seconds() * Audio::kSampleRate));
        EXPECT_EQ(static_cast<long>(Bank().Samples(recipe.effect)->size()), expected)
            << Audio::SoundEffectName(recipe.effect);
    }
}

// Two effects count as the same sound when they line up sample for sample: a normalised
// correlation near 1 over the length they share.
TEST(EffectTable, NoTwoEffectsSoundAlike) {
    for (SoundEffect a : Audio::kAllSoundEffects) {
        for (SoundEffect b : Audio::kAllSoundEffects) {
            if (a >= b)
                continue;
            const auto& x = *Bank().Samples(a);
            const auto& y = *Bank().Samples(b);
            const std::size_t n = std::min(x.size(), y.size());
            double xy = 0, xx = 0, yy = 0;
            for (std::size_t i = 0; i < n; ++i) {
                xy += x[i] * y[i];
                xx += x[i] * x[i];
                yy += y[i] * y[i];
            }
            const double correlation = xy / std::sqrt(xx * yy);
            EXPECT_LT(correlation, 0.9)
                << Audio::SoundEffectName(a) << " and " << Audio::SoundEffectName(b);
        }
    }
}

TEST(EffectSynthesis, TheSameRecipeGivesTheSameSamples) {
    const auto& recipe = Audio::EffectRecipes()[static_cast<std::size_t>(SoundEffect::FloorLost)];
    EXPECT_EQ(Audio::Synthesize(recipe), *Bank().Samples(SoundEffect::FloorLost));
}

// Effects are synthesised when first asked for; every later ask shares those samples.
TEST(EffectSynthesis, EachEffectIsSynthesisedOnceAndShared) {
    const Audio::SoundBank bank;
    for (SoundEffect effect : Audio::kAllSoundEffects) {
        const auto first = bank.Samples(effect);
        ASSERT_NE(first, nullptr) << Audio::SoundEffectName(effect);
        EXPECT_EQ(bank.Samples(effect), first) << Audio::SoundEffectName(effect);
    }
}

TEST(MergePitch, RisesWithTheMergedHealthOverTwoOctaves) {
    EXPECT_FLOAT_EQ(Audio::MergePitch(-5), 1.0F);
    EXPECT_FLOAT_EQ(Audio::MergePitch(2), 1.0F);
    EXPECT_FLOAT_EQ(Audio::MergePitch(64), 4.0F);
    EXPECT_FLOAT_EQ(Audio::MergePitch(100000), 4.0F);
    float previous = Audio::MergePitch(1);
    int rises = 0;
    for (int health = 2; health <= 80; ++health) {
        const float pitch = Audio::MergePitch(health);
        EXPECT_GE(pitch, previous) << health;
        rises += pitch > previous ? 1 : 0;
        previous = pitch;
    }
    EXPECT_EQ(rises, 10);
}

// The loudest 50 ms of an effect, as RMS: how loud it sounds where it is loudest.
float LoudestRms(const Audio::SampleBuffer& samples) {
    const std::size_t window = Audio::kSampleRate / 20;
    double best = 0;
    double sum = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window)
            sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        best = std::max(best, sum / static_cast<double>(std::min(i + 1, window)));
    }
    return static_cast<float>(std::sqrt(best));
}

// No effect stands out of the mix: at its loudest, each is within 3 dB (RMS) of every other.
TEST(EffectBalance, EveryEffectIsWithinThreeDecibelsOfTheOthers) {
    float quietest = 1;
    float loudest = 0;
    std::string report;
    for (const auto& recipe : Audio::EffectRecipes()) {
        const float rms = LoudestRms(*Bank().Samples(recipe.effect));
        report += std::string(Audio::SoundEffectName(recipe.effect)) + " " +
                  std::to_string(20 * std::log10(rms)) + " dB; ";
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
    }
    EXPECT_LE(20 * std::log10(loudest / quietest), 3.0F) << report;
}

}  // namespace
