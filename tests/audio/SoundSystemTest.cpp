/*
 * Drives SoundSystem one frame at a time and looks at the 16-bit samples that reach its outputs.
 * Such a test adds a RecordingOutput, calls Play or a switch such as SetMuted, and advances; the
 * recorded vectors then show what was heard in which frame. The rest covers the WAV file as it
 * grows, the mute flag in the prefs store, and the peak when a floor sound and a move sound
 * overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "audio/EffectRecipe.h"
#include "audio/MuteSetting.h"
#include "audio/SoundSystem.h"
#include "audio/WavWriter.h"
#include "common/MainProcess.h"
#include "common/WavFile.h"
#include "engine/storage/Prefs.h"

namespace {

using Audio::SoundEffect;
using Audio::SoundSystem;

// Keeps every frame it is handed.
class RecordingOutput final : public Audio::SoundOutput {
public:
    // The sound system takes ownership of the output, so the frames live in a vector of the test's
    // own, held here by reference. Declare that vector before the SoundSystem, so that it is
    // destroyed after it.
    explicit RecordingOutput(std::vector<std::vector<std::int16_t>>& frames, bool live = false)
        : _frames(frames), _live(live) {}
    void Write(std::span<const std::int16_t> samples) override {
        // A span owns nothing, so the samples are copied to outlast the call.
        _frames.emplace_back(samples.begin(), samples.end());
    }
    [[nodiscard]] bool live() const override { return _live; }

private:
    std::vector<std::vector<std::int16_t>>& _frames;
    bool _live;
};

// Works in int because the magnitude of −32768 is 32768, one more than a 16-bit sample can hold.
int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

// At 44100 samples a second this frame takes 44100 / 60 = 735 samples, with no remainder.
constexpr double kFrame = 1.0 / 60.0;

TEST(SoundSystem, HandsEachFixedFrameExactly735Samples) {
    std::vector<std::vector<std::int16_t>> frames;
    SoundSystem sound(false);
    sound.AddOutput(std::make_unique<RecordingOutput>(frames));
    for (int i = 0; i < 600; ++i)
        sound.AdvanceFrame(kFrame);
    ASSERT_EQ(frames.size(), 600U);
    for (const auto& frame : frames)
        ASSERT_EQ(frame.size(), 735U);
}

// A frame of 1/144 s is worth 306.25 samples, so the fraction has to be carried from frame to
// frame. Dropping it would give 144 × 306 = 44064 samples in the second, 36 too few.
TEST(SoundSystem, UnevenFramesOweNoSampleAndLoseNone) {
    std::vector<std::vector<std::int16_t>> frames;
    SoundSystem sound(false);
    sound.AddOutput(std::make_unique<RecordingOutput>(frames));
    // Three frames of a 144 Hz display take a whole number of samples only together.
    std::size_t total = 0;
    for (int i = 0; i < 144; ++i)
        sound.AdvanceFrame(1.0 / 144.0);
    for (const auto& frame : frames)
        total += frame.size();
    EXPECT_EQ(total, 44100U);
}

TEST(SoundSystem, PlaysAnEffectInTheFrameItWasAskedFor) {
    std::vector<std::vector<std::int16_t>> frames;
    SoundSystem sound(false);
    sound.AddOutput(std::make_unique<RecordingOutput>(frames));
    sound.AdvanceFrame(kFrame);
    sound.Play(SoundEffect::FightWon);
    sound.AdvanceFrame(kFrame);
    sound.AdvanceFrame(kFrame);
    EXPECT_EQ(Peak(frames[0]), 0);
    // The two frames are added up, so the effect may swell in either of them.
    EXPECT_GT(Peak(frames[1]) + Peak(frames[2]), 1000);
    // At or below −6 dBFS in 16 bits.
    EXPECT_LE(Peak(frames[1]), 16422);
    EXPECT_LE(Peak(frames[2]), 16422);
}

TEST(SoundSystem, MutedOrCoveredByAnAdvertisementItIsSilentFromTheNextFrame) {
    for (bool advertisement : {false, true}) {
        std::vector<std::vector<std::int16_t>> frames;
        SoundSystem sound(false);
        sound.AddOutput(std::make_unique<RecordingOutput>(frames));
        sound.Play(SoundEffect::LevelWon);
        sound.AdvanceFrame(kFrame);
        if (advertisement) {
            sound.SetAdvertisementPlaying(true);
        } else {
            sound.SetMuted(true);
        }
        sound.AdvanceFrame(kFrame);
        // Asked for while silent, this effect must not be heard in the ten frames that follow.
        sound.Play(SoundEffect::Button);
        for (int i = 0; i < 10; ++i)
            sound.AdvanceFrame(kFrame);
        EXPECT_GT(Peak(frames[0]), 1000) << advertisement;
        // Frame 0 was played before the switch and frame 1 is left unchecked, as the sound may
        // still be fading there; silence is required from frame 2 on.
        for (std::size_t i = 2; i < frames.size(); ++i)
            EXPECT_EQ(Peak(frames[i]), 0) << advertisement << " frame " << i;
    }
}

TEST(SoundSystem, StartedMutedPlaysNothing) {
    std::vector<std::vector<std::int16_t>> frames;
    SoundSystem sound(true);
    sound.AddOutput(std::make_unique<RecordingOutput>(frames));
    sound.Play(SoundEffect::LevelWon);
    for (int i = 0; i < 30; ++i)
        sound.AdvanceFrame(kFrame);
    for (const auto& frame : frames)
        EXPECT_EQ(Peak(frame), 0);
}

TEST(SoundSystem, TheLoopStoppingFadesOnlyTheLiveOutputs) {
    std::vector<std::vector<std::int16_t>> recorded;
    std::vector<std::vector<std::int16_t>> heard;
    SoundSystem sound(false);
    sound.AddOutput(std::make_unique<RecordingOutput>(recorded));
    sound.AddOutput(std::make_unique<RecordingOutput>(heard, true));
    sound.Play(SoundEffect::LevelWon);
    sound.AdvanceFrame(kFrame);
    sound.FadeOutLive();
    // The recording gets no extra block, so its length still matches the one frame advanced; only
    // the live output receives the fade, which ends at zero.
    EXPECT_EQ(recorded.size(), 1U);
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_EQ(heard[1].back(), 0);
}

TEST(WavWriter, IsAValidFileAfterEveryFrame) {
    const TestSupport::TempFolder folder;
    const auto file = folder / "run.wav";
    {
        Audio::WavWriter writer(file);
        const std::vector<std::int16_t> first = {0, 1, -1, 32767, -32768};
        writer.Write(first);
        // Read while the writer is still open: the sizes in the header and the samples must
        // already be in the file after each Write, not just once it is closed.
        MainTest::WavFile wav = MainTest::ReadWav(file);
        EXPECT_EQ(wav.riff, "RIFF");
        EXPECT_EQ(wav.wave, "WAVE");
        EXPECT_EQ(wav.format, "fmt ");
        EXPECT_EQ(wav.pcm, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, 44100U);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_EQ(wav.dataSize, 10U);
        // The RIFF size leaves out the first 8 bytes of the file: 4 for \"WAVE\", 24 for the
        // format chunk and 8 for the data chunk's header make 36, plus 5 samples of 2 bytes.
        EXPECT_EQ(wav.riffSize, 36U + 10U);
        EXPECT_EQ(wav.samples, first);

        writer.Write(std::vector<std::int16_t>(735, 7));
        wav = MainTest::ReadWav(file);
        EXPECT_EQ(wav.dataSize, 2U * 740U);
        EXPECT_EQ(wav.samples.size(), 740U);
        EXPECT_EQ(wav.samples.back(), 7);
    }
}

TEST(MuteSetting, IsStoredUnderItsOwnKeyAndReadBack) {
    Engine::PlayerPrefs prefs;
    // With nothing stored yet, the sound counts as on.
    EXPECT_FALSE(Audio::ReadMuteSetting(prefs));
    Audio::SaveMuteSetting(prefs, true);
    EXPECT_EQ(prefs.GetString("SoundMuted"), "true");
    EXPECT_TRUE(Audio::ReadMuteSetting(prefs));
    Audio::SaveMuteSetting(prefs, false);
    EXPECT_FALSE(Audio::ReadMuteSetting(prefs));
    // A value that is neither is read as sound on and left in the store.
    prefs.SetString("SoundMuted", "loud");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Audio::ReadMuteSetting(prefs));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prefs.json: SoundMuted: 'loud' is not true or false; the sound stays on\n");
    EXPECT_EQ(prefs.GetString("SoundMuted"), "loud");
}

}  // namespace

namespace {

// A move's sound and the floor it wins or loses, started in the same frame or a frame apart,
// in either order, mixed as the game mixes them.
struct Coincidence {
    SoundEffect floorChange;
    SoundEffect move;
    // Passed to Play as the playback rate: 1 for a drop or a won fight, and the MergePitch of the
    // merged health for a merge.
    float moveRate;
};

class SoundCoincidence : public testing::TestWithParam<std::tuple<Coincidence, bool, int>> {};

TEST_P(SoundCoincidence, PeaksAtOrBelowMinus6Dbfs) {
    const auto& [pair, floorFirst, framesApart] = GetParam();
    std::vector<std::vector<std::int16_t>> frames;
    SoundSystem sound(false);
    sound.AddOutput(std::make_unique<RecordingOutput>(frames));
    const auto playFirst = [&, floorFirst = floorFirst] {
        floorFirst ? sound.Play(pair.floorChange) : sound.Play(pair.move, pair.moveRate);
    };
    const auto playSecond = [&, floorFirst = floorFirst] {
        floorFirst ? sound.Play(pair.move, pair.moveRate) : sound.Play(pair.floorChange);
    };
    playFirst();
    // With 0 frames apart the loop does nothing and both sounds start in the same frame; with 3,
    // the second starts 3 × 735 = 2205 samples after the first.
    for (int i = 0; i < framesApart; ++i)
        sound.AdvanceFrame(kFrame);
    playSecond();
    // One second, longer than the 0.7 s that the synthesis tests allow the longest of these
    // effects.
    for (int i = 0; i < 60; ++i)
        sound.AdvanceFrame(kFrame);
    int peak = 0;
    for (const auto& frame : frames)
        peak = std::max(peak, Peak(frame));
    // −6 dBFS of full scale; and still a full-voiced sound, not one silenced under the other.
    EXPECT_LE(peak, 16422);
    EXPECT_GT(peak, 12000);
}

// Pairs both floor sounds with six moves, 12 pairs in all. Health 2 and 64 are the ends of the
// merge pitch range, rates 1 and 4.
std::vector<Coincidence> Coincidences() {
    std::vector<Coincidence> all;
    for (SoundEffect floorChange : {SoundEffect::FloorLost, SoundEffect::FloorGained}) {
        all.push_back({floorChange, SoundEffect::Drop, 1});
        all.push_back({floorChange, SoundEffect::FightWon, 1});
        for (int health : {2, 6, 16, 64})
            all.push_back({floorChange, SoundEffect::Merge, Audio::MergePitch(health)});
    }
    return all;
}

// 12 pairs × 2 orders × 3 distances make 72 cases.
INSTANTIATE_TEST_SUITE_P(FloorChangeAgainstMove, SoundCoincidence,
                         testing::Combine(testing::ValuesIn(Coincidences()), testing::Bool(),
                                          testing::Values(0, 1, 3)));

}  // namespace
