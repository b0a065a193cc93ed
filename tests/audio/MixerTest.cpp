#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "audio/SoundBank.h"

namespace {

using Audio::Mixer;
using Audio::SampleBuffer;
using Audio::SoundEffect;

std::shared_ptr<const SampleBuffer> Constant(float level, std::size_t count) {
    return std::make_shared<const SampleBuffer>(count, level);
}

std::vector<float> Render(Mixer& mixer, std::size_t count) {
    // The block is filled with a value no test expects, so a sample the mixer fails to overwrite
    // shows up in the comparisons.
    std::vector<float> out(count, 123.0F);
    mixer.Render(out);
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// The largest change between neighbours is what a click would raise. Blocks of fewer than two
// samples give 0.
float SteepestStep(const std::vector<float>& samples) {
    float steepest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        steepest = std::max(steepest, std::abs(samples[i] - samples[i - 1]));
    return steepest;
}

TEST(Mixer, PlaysOneEffectExactlyAsSynthesised) {
    const Audio::SoundBank bank;
    Mixer mixer;
    const auto& merge = bank.Samples(SoundEffect::Merge);
    mixer.Play(merge);
    const auto out = Render(mixer, merge->size() + 100);
    for (std::size_t i = 0; i < merge->size(); ++i)
        ASSERT_FLOAT_EQ(out[i], (*merge)[i]) << i;
    // The 100 samples rendered past the effect's end must be exactly zero, and the finished voice
    // must have been released.
    EXPECT_EQ(std::count(out.begin() + static_cast<long>(merge->size()), out.end(), 0.0F), 100);
    EXPECT_EQ(mixer.activeVoices(), 0U);
}

TEST(Mixer, EveryEffectAtOnceStaysUnderTheLimiterCeiling) {
    const Audio::SoundBank bank;
    Mixer mixer;
    // Each effect is started twice in the same instant, so the plain sum is well above what one
    // effect reaches and the limiter has work to do.
    for (int round = 0; round < 2; ++round) {
        for (SoundEffect effect : Audio::kAllSoundEffects)
            mixer.Play(bank.Samples(effect));
    }
    const auto out = Render(mixer, Audio::kSampleRate);
    EXPECT_LE(Peak(out), Audio::Limiter::kCeiling);
    // Limited, not cut off: the loud start is still loud.
    EXPECT_GT(Peak(out), 0.7F);
}

TEST(Mixer, PlaysFasterForAHigherPitch) {
    Mixer mixer;
    // At pitch 2 the source is read two samples at a time, so 1000 samples last 500 output samples
    // and sample 500 is already silent.
    mixer.Play(Constant(0.25F, 1000), 1, 2);
    const auto out = Render(mixer, 1000);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0.25F), 500);
    EXPECT_EQ(out[500], 0.0F);
}

TEST(Mixer, ClosingFadesToSilenceAndEndsWhatWasSounding) {
    Mixer mixer;
    // Ten seconds of sound outlast the test, so the voice count of 0 below comes from closing the
    // mixer and not from the buffer running out.
    mixer.Play(Constant(0.4F, 10 * Audio::kSampleRate));
    const auto before = Render(mixer, 100);
    mixer.SetOpen(false);
    const auto closing = Render(mixer, 1000);
    EXPECT_FLOAT_EQ(before.back(), 0.4F);
    // A ramp, no step: each sample falls by at most the ramp's slope.
    EXPECT_LE(SteepestStep(closing), 0.4F / Mixer::kMasterRampSamples + 1e-6F);
    EXPECT_EQ(closing[Mixer::kMasterRampSamples], 0.0F);
    EXPECT_EQ(mixer.activeVoices(), 0U);
    // Nothing starts while closed, nor resumes when it opens again.
    mixer.Play(Constant(0.4F, 1000));
    mixer.SetOpen(true);
    EXPECT_EQ(Peak(Render(mixer, 1000)), 0.0F);
}

TEST(Mixer, MasterVolumeMovesOnARamp) {
    Mixer mixer;
    mixer.Play(Constant(0.5F, Audio::kSampleRate));
    (void)Render(mixer, 10);
    mixer.SetMasterVolume(0.5F);
    const auto out = Render(mixer, 1000);
    // The bound is the slope of a gain going from 1 to 0 over the whole ramp at level 0.5. The end
    // value is 0.5 × 0.5 = 0.25.
    EXPECT_LE(SteepestStep(out), 0.5F / Mixer::kMasterRampSamples + 1e-6F);
    EXPECT_FLOAT_EQ(out.back(), 0.25F);
}

TEST(Mixer, AFullHouseFadesTheOldestVoiceOutForANewOne) {
    // With room for two voices the third play has to displace one. The level goes from 0.2 + 0.2 =
    // 0.4 to 0.2 + 0.1 = 0.3 once the oldest has faded, and the fading voice is no longer counted
    // by then.
    Mixer mixer(2);
    mixer.Play(Constant(0.2F, 10000));
    mixer.Play(Constant(0.2F, 10000));
    const auto before = Render(mixer, 10);
    mixer.Play(Constant(0.1F, 10000));
    const auto after = Render(mixer, 200);
    EXPECT_FLOAT_EQ(before.back(), 0.4F);
    // The newcomer is there at once and the oldest fades over kFadeSamples: 0.2 + 0.1 + 0.2.
    EXPECT_NEAR(after.front(), 0.5F, 1e-6F);
    EXPECT_LE(SteepestStep(after), 0.2F / Mixer::kFadeSamples + 1e-6F);
    EXPECT_NEAR(after.back(), 0.3F, 1e-6F);
    EXPECT_EQ(mixer.activeVoices(), 2U);
}

}  // namespace

namespace {

// The music alone: a constant loop shows its level sample by sample.
TEST(MixerMusic, FadesInToItsLevelDucksUnderAnEffectAndFadesOutHoldingItsPlace) {
    Mixer mixer;
    mixer.SetMusic(Constant(1.0F, 1000));
    EXPECT_EQ(Peak(Render(mixer, 100)), 0.0F) << "silent until it is turned on";
    mixer.SetMusicOn(true);
    const auto fadingIn = Render(mixer, Mixer::kMusicRampSamples + 10);
    EXPECT_LE(SteepestStep(fadingIn), Mixer::kMusicGain / Mixer::kMusicRampSamples + 1e-6F);
    EXPECT_FLOAT_EQ(fadingIn.back(), Mixer::kMusicGain);

    // An effect of silence makes the ducking plain: what sounds is the music alone.
    mixer.Play(Constant(0.0F, 20000));
    (void)Render(mixer, 735);
    const auto ducked = Render(mixer, 5000);
    EXPECT_FLOAT_EQ(ducked.back(), Mixer::kMusicDuckedGain);
    EXPECT_LE(SteepestStep(ducked), Mixer::kMusicGain / Mixer::kMusicRampSamples + 1e-6F);
    (void)Render(mixer, 20000);
    EXPECT_FLOAT_EQ(Render(mixer, 5000).back(), Mixer::kMusicGain) << "back once it ends";

    mixer.SetMusicOn(false);
    const auto fadingOut = Render(mixer, 5000);
    EXPECT_EQ(fadingOut.back(), 0.0F);
    EXPECT_LE(SteepestStep(fadingOut), Mixer::kMusicGain / Mixer::kMusicRampSamples + 1e-6F);
}

// An effect started over the music fits under the ceiling with the music counted, the music
// ducking under it.
TEST(MixerMusic, CountsUnderAnEffectFittedUnderTheCeiling) {
    Mixer mixer;
    mixer.SetMusic(Constant(1.0F, 1000));
    mixer.SetMusicOn(true);
    (void)Render(mixer, Mixer::kMusicRampSamples + 10);
    mixer.PlayUnder(0.5F, Constant(0.5F, 4000));
    const auto out = Render(mixer, 4000);
    EXPECT_LE(Peak(out), 0.5F + 1e-5F);
    // Waiting for the music to duck, it needs lowering only by what the ducked music takes.
    EXPECT_GT(out.back(), 0.45F);
}

TEST(MixerMusic, LoopsWithoutASeamAndGoesQuietWithTheMaster) {
    Mixer mixer;
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.5F + static_cast<float>(i % 10) / 100.0F;
    mixer.SetMusic(std::make_shared<const SampleBuffer>(ramp));
    mixer.SetMusicOn(true);
    (void)Render(mixer, Mixer::kMusicRampSamples + 5);
    // Past the end of the loop it starts over: the pattern repeats with no gap.
    const auto looped = Render(mixer, 2500);
    for (std::size_t i = 10; i < looped.size(); ++i)
        ASSERT_FLOAT_EQ(looped[i], looped[i - 10]) << "at " << i;
    mixer.SetOpen(false);
    (void)Render(mixer, Mixer::kMasterRampSamples);
    EXPECT_EQ(Peak(Render(mixer, 1000)), 0.0F) << "muted, paused or under an advertisement";
}

}  // namespace

namespace {

// A sound fitted under another is measured at the gain it asks for: it is lowered only as far
// as its own level needs, never silenced for the level it would have at full gain.
struct FitRow {
    const char* name;
    float newcomerLevel;
    float newcomerGain;
    // The newcomer's level in the mix once fitted.
    float fitted;
};

class MixerPlayUnder : public testing::TestWithParam<FitRow> {};

TEST_P(MixerPlayUnder, FitsTheNewcomerUnderTheCeilingAtItsOwnGain) {
    const FitRow& row = GetParam();
    Mixer mixer;
    // Steady under the newcomer's whole length and every wait it may try.
    mixer.Play(Constant(0.4F, 20000));
    mixer.PlayUnder(0.5F, Constant(row.newcomerLevel, 1000), row.newcomerGain);
    const auto out = Render(mixer, 1000);
    EXPECT_NEAR(out.front(), 0.4F + row.fitted, 1e-5F);
    EXPECT_LE(Peak(out), 0.5F + 1e-5F);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MixerPlayUnder,
    testing::Values(
        // 0.25 × 0.4 leaves 0.1 of room: the quiet accent fits at the gain it asked for.
        FitRow{"QuietAccentFitsWhole", 0.4F, 0.25F, 0.1F},
        FitRow{"QuieterThanTheRoom", 0.4F, 0.1F, 0.04F},
        // At full gain it is lowered to the room left.
        FitRow{"LoudSoundIsLowered", 0.4F, 1, 0.1F}),
    [](const testing::TestParamInfo<FitRow>& info) { return std::string(info.param.name); });

// The music under the master's ramps and the limiter, mixed once in frames of the fixed step
// and once a sample at a time: with no effect sounding nothing depends on where a frame ends,
// so both give the same samples, through fades, the loop's end and peaks the limiter takes.
TEST(MixerMusic, FramesOfAnyLengthMixTheSameSamples) {
    std::vector<float> loud(997);
    for (std::size_t i = 0; i < loud.size(); ++i)
        loud[i] = (i % 97 == 0 ? 6.0F : 0.3F) * (i % 2 == 0 ? 1.0F : -1.0F);
    const auto mix = [&loud](std::size_t frame) {
        Mixer mixer;
        mixer.SetMusic(std::make_shared<const SampleBuffer>(loud));
        std::vector<float> all;
        const auto run = [&](std::size_t count) {
            for (std::size_t done = 0; done < count; done += frame) {
                auto part = Render(mixer, std::min(frame, count - done));
                all.insert(all.end(), part.begin(), part.end());
            }
        };
        mixer.SetMusicOn(true);
        run(3000);
        mixer.SetMasterVolume(0.4F);
        run(2000);
        mixer.SetOpen(false);
        run(1000);
        mixer.SetOpen(true);
        mixer.SetMasterVolume(1.0F);
        run(3000);
        mixer.SetMusicOn(false);
        run(2000);
        return all;
    };
    const auto framed = mix(735);
    const auto sampled = mix(1);
    ASSERT_EQ(framed.size(), sampled.size());
    for (std::size_t i = 0; i < framed.size(); ++i)
        ASSERT_EQ(framed[i], sampled[i]) << "at sample " << i;
    EXPECT_GT(Peak(framed), 0.2F);
    EXPECT_LE(Peak(framed), Audio::Limiter::kCeiling);
}

}  // namespace
