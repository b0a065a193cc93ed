#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/MainProcess.h"
#include "common/ScopedEnvironment.h"
#include "common/WavFile.h"

namespace {

namespace fs = std::filesystem;
using MainTest::ProcessResult;
using MainTest::RunProcess;
using TestSupport::ReadFile;
using TestSupport::ScopedEnvironment;
using TestSupport::TempFolder;
using TestSupport::WriteFile;

// Samples of one frame of the fixed 1/60 s step at 44.1 kHz.
constexpr std::size_t kSamplesPerFrame = 735;

// The shipped first level: the player's 7 beats the enemy's 5. The drag presses in frame 11
// and releases in frame 17, which resolves the fight; the pick-up sound has ended by then.
constexpr const char* kFightScript = "frames 10\ndrag player:1 enemy:0:1\n";
constexpr int kPressFrame = 11;
constexpr int kFightFrame = 17;

// Headless runs of the shipped game on a data folder of their own, recording the sound.
class SoundRun : public testing::Test {
protected:
    // An empty script runs none, for a run that --autoplay drives.
    ProcessResult Run(const std::string& script, std::vector<std::string> args = {}) {
        std::vector<std::string> all = {"--headless",
                                        "--content",
                                        STACKSIEGE_CONTENT_DIR,
                                        "--data-dir",
                                        (_folder / "data").string(),
                                        "--log",
                                        (_folder / "log.txt").string(),
                                        "--seed",
                                        "7",
                                        "--audio-out",
                                        wav().string()};
        if (!script.empty()) {
            const fs::path file = _folder / ("script-" + std::to_string(++_runs) + ".txt");
            WriteFile(file, script);
            all.insert(all.end(), {"--script", file.string()});
        }
        all.insert(all.end(), args.begin(), args.end());
        return RunProcess(STACKSIEGE_BINARY, all);
    }

    [[nodiscard]] fs::path wav() const { return _folder / "sound.wav"; }

    // The loudest sample of each frame of the recorded run, frame 1 first.
    [[nodiscard]] std::vector<int> FramePeaks() const {
        const MainTest::WavFile file = MainTest::ReadWav(wav());
        EXPECT_EQ(file.sampleRate, 44100U);
        EXPECT_EQ(file.bitsPerSample, 16);
        EXPECT_EQ(file.samples.size() % kSamplesPerFrame, 0U);
        std::vector<int> peaks;
        for (std::size_t at = 0; at + kSamplesPerFrame <= file.samples.size();
             at += kSamplesPerFrame) {
            int peak = 0;
            for (std::size_t i = at; i < at + kSamplesPerFrame; ++i)
                peak = std::max(peak, std::abs(static_cast<int>(file.samples[i])));
            peaks.push_back(peak);
        }
        return peaks;
    }

    // Whether frames first to last (counted from 1, both included) are all silent.
    static bool SilentFrom(const std::vector<int>& peaks, int first, int last) {
        return std::all_of(peaks.begin() + first - 1, peaks.begin() + last,
                           [](int peak) { return peak == 0; });
    }
    static bool HeardIn(const std::vector<int>& peaks, int first, int last) {
        return std::any_of(peaks.begin() + first - 1, peaks.begin() + last,
                           [](int peak) { return peak > 300; });
    }

    TempFolder _folder;
    int _runs = 0;
};

TEST_F(SoundRun, ADragIsSilentBeforeItsPressAndHeardAsItsReleaseResolvesTheFight) {
    auto result = Run(std::string(kFightScript) + "frames 20\n");
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto peaks = FramePeaks();
    // In step with the frames: exactly one frame of sound per frame run.
    ASSERT_EQ(peaks.size(), 10U + 8U + 20U);
    EXPECT_TRUE(SilentFrom(peaks, 1, kPressFrame - 1));
    EXPECT_TRUE(HeardIn(peaks, kPressFrame, kPressFrame));
    EXPECT_TRUE(HeardIn(peaks, kFightFrame, kFightFrame + 2));
    // Every frame stays at or below −6 dBFS with one effect sounding at a time.
    EXPECT_LE(*std::max_element(peaks.begin(), peaks.end()), 16422);
}

// A whole run of play, as a player or autoplay plays it: fights won and lost, floors gained
// and lost with them, the win jingle and its stars, a Continue and a pick-up while the jingle
// still rings. Together the effects stay at or below −6 dBFS and nothing reaches the limiter.
struct WholeRun {
    const char* name;
    // The level index the run starts at.
    int levelIndex;
    std::vector<std::string> args;
    std::string script;
};

void PrintTo(const WholeRun& row, std::ostream* out) {
    *out << row.name;
}

class SoundWholeRun : public SoundRun, public testing::WithParamInterface<WholeRun> {};

TEST_P(SoundWholeRun, StaysAtOrBelowMinus6DbfsAndNeverClips) {
    const WholeRun& row = GetParam();
    fs::create_directories(_folder / "data");
    WriteFile(_folder / "data" / "prefs.json", R"({"GameProfile":"{\"levelIndex\":)" +
                                                   std::to_string(row.levelIndex) +
                                                   R"(,\"userLevelAttempts\":0}"})");
    auto result = Run(row.script, row.args);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto peaks = FramePeaks();
    const int loudest = *std::max_element(peaks.begin(), peaks.end());
    EXPECT_LE(loudest, 16422) << "frame "
                              << (std::max_element(peaks.begin(), peaks.end()) - peaks.begin() + 1);
    EXPECT_GT(loudest, 12000) << "the effects are heard at their own level";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SoundWholeRun,
    testing::Values(
        // Level 2 won by chaining through the enemy's floors, Continue on the jingle, level 3
        // lost at its first fight, tried again and won.
        WholeRun{"PlayersPace",
                 1,
                 {},
                 "wait 0.5\ndrag player:1 enemy:0:2\nwait 0.5\ndrag enemy:0:2 enemy:0:1\n"
                 "wait 1\nexpect-state WIN\ntap continue\nwait 0.5\nexpect-state ACTION\n"
                 "drag player:1 enemy:0:1\nwait 1\nexpect-state GAMEOVER\ntap restart\n"
                 "wait 0.5\ndrag player:1 enemy:0:2\nwait 0.5\ndrag enemy:0:2 enemy:0:1\n"
                 "wait 1.5\nexpect-state WIN\n"},
        // Autoplay continues at once and picks the next unit up under the jingle.
        WholeRun{"Autoplay", 0, {"--autoplay", "--frames", "1800"}, ""},
        // The music rides under every effect and is counted with them.
        WholeRun{"AutoplayWithMusic", 0, {"--autoplay", "--frames", "1800", "--music"}, ""}),
    [](const testing::TestParamInfo<WholeRun>& info) { return std::string(info.param.name); });

TEST_F(SoundRun, StartedWithMuteWritesSilence) {
    auto result = Run(std::string(kFightScript) + "frames 20\n", {"--mute"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto peaks = FramePeaks();
    ASSERT_EQ(peaks.size(), 38U);
    EXPECT_TRUE(SilentFrom(peaks, 1, 38));
}

TEST_F(SoundRun, TheMuteButtonSilencesFromTheNextFrameAndIsRememberedOnTheNextStart) {
    // The fight still rings when "mute" is tapped: pressed in frame 19, clicked in frame 20.
    auto muting = Run(std::string(kFightScript) + "tap mute\nframes 20\n");
    ASSERT_EQ(muting.exitStatus, 0) << muting.standardError;
    auto peaks = FramePeaks();
    ASSERT_EQ(peaks.size(), 40U);
    EXPECT_TRUE(HeardIn(peaks, 20, 20));
    EXPECT_TRUE(SilentFrom(peaks, 21, 40));
    auto prefs = nlohmann::json::parse(ReadFile(_folder / "data" / "prefs.json"));
    EXPECT_EQ(prefs.value("SoundMuted", ""), "true");

    auto restarted = Run(std::string(kFightScript) + "frames 20\n");
    ASSERT_EQ(restarted.exitStatus, 0) << restarted.standardError;
    EXPECT_TRUE(SilentFrom(FramePeaks(), 1, 38));

    // Tapped again, the sound is back (with the button's own sound) and that is saved too.
    auto unmuting = Run("frames 5\ntap mute\nframes 10\n");
    ASSERT_EQ(unmuting.exitStatus, 0) << unmuting.standardError;
    EXPECT_TRUE(HeardIn(FramePeaks(), 7, 10));
    prefs = nlohmann::json::parse(ReadFile(_folder / "data" / "prefs.json"));
    EXPECT_EQ(prefs.value("SoundMuted", ""), "false");
}

TEST_F(SoundRun, PausingSilencesTheGameUntilItResumes) {
    // Paused in frame 19 while the fight rings, resumed in frame 30.
    auto result = Run(std::string(kFightScript) + "pause\nframes 10\nresume\nframes 5\n");
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto peaks = FramePeaks();
    ASSERT_EQ(peaks.size(), 35U);
    EXPECT_TRUE(HeardIn(peaks, 18, 18));
    EXPECT_TRUE(SilentFrom(peaks, 20, 29));
}

TEST_F(SoundRun, AnAdvertisementSilencesTheGameAndItsRewardIsHeardWhenItCloses) {
    // "skip" is clicked in frame 12 and the rewarded advertisement opens in frame 13; it pays
    // out after a second and "ad-close" is clicked in frame 91.
    auto result = Run("frames 10\ntap skip\nframes 5\nwait 1.2\ntap ad-close\nframes 10\n",
                      {"--ads", "load-seconds=0,ad-seconds=1"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto peaks = FramePeaks();
    ASSERT_EQ(peaks.size(), 101U);
    EXPECT_TRUE(HeardIn(peaks, 12, 12));
    EXPECT_TRUE(SilentFrom(peaks, 14, 90));
    EXPECT_TRUE(HeardIn(peaks, 91, 93));
}

TEST_F(SoundRun, TheSoundFileMayNotBeAnotherOutput) {
    auto result = Run("frames 1\n", {"--analytics-out", wav().string()});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardError, "stacksiege: --audio-out: '" + wav().string() +
                                        "' is also the --analytics-out file\n");
}

TEST_F(SoundRun, AWindowlessRunWithoutAudioOutPlaysNothingAndSaysNothing) {
    const fs::path file = _folder / "quiet.txt";
    WriteFile(file, kFightScript);
    auto result =
        RunProcess(STACKSIEGE_BINARY, {"--headless", "--content", STACKSIEGE_CONTENT_DIR,
                                       "--data-dir", (_folder / "data").string(), "--log",
                                       (_folder / "log.txt").string(), "--script", file.string()});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    EXPECT_FALSE(fs::exists(wav()));
}

// The game at a window (the script keeps the fixed step). OpenAL Soft is told which device
// kinds it may use: none at all, or its null device, which plays into nothing.
class WindowRun : public SoundRun {
protected:
    ProcessResult RunAtWindow(const char* audioDrivers) {
        const ScopedEnvironment drivers("ALSOFT_DRIVERS", audioDrivers);
        const ScopedEnvironment video("SDL_VIDEODRIVER", "");
        const fs::path file = _folder / "window.txt";
        WriteFile(file, std::string(kFightScript) + "frames 5\n");
        return RunProcess(STACKSIEGE_BINARY,
                          {"--content", STACKSIEGE_CONTENT_DIR, "--data-dir",
                           (_folder / "data").string(), "--log", (_folder / "log.txt").string(),
                           "--script", file.string(), "--audio-out", wav().string()});
    }
};

constexpr const char* kNoDisplay = "No display found; running headless.\n";

TEST_F(WindowRun, WithoutAnAudioDeviceItPlaysSilentlyAndSaysSoOnce) {
    auto result = RunAtWindow("none");
    if (result.standardError.starts_with(kNoDisplay))
        GTEST_SKIP() << "no display to open a window on";
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError,
              "No audio device (no audio device could be opened); the game plays silently.\n");
    // The recording does not depend on a device.
    const auto peaks = FramePeaks();
    ASSERT_EQ(peaks.size(), 23U);
    EXPECT_TRUE(HeardIn(peaks, kFightFrame, kFightFrame + 2));
}

TEST_F(WindowRun, OnAnAudioDeviceItPlaysAndSaysNothing) {
    auto result = RunAtWindow("null");
    if (result.standardError.starts_with(kNoDisplay))
        GTEST_SKIP() << "no display to open a window on";
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(FramePeaks().size(), 23U);
}

}  // namespace

namespace {

// The music under the game, heard where the run allows it and the player has it on.
class MusicRun : public SoundRun {
protected:
    // The loudest sample of frames first to last (from 1, both included).
    static int PeakOf(const std::vector<int>& peaks, int first, int last) {
        return *std::max_element(peaks.begin() + first - 1, peaks.begin() + last);
    }
};

TEST_F(MusicRun, PlaysQuietlyUnderTheEffectsOnlyWhenAskedFor) {
    auto result = Run(std::string(kFightScript) + "frames 20\n", {"--music"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto peaks = FramePeaks();
    ASSERT_EQ(peaks.size(), 38U);
    // Before the first press only the music sounds: there, and far below an effect's peak.
    const int music = PeakOf(peaks, 5, kPressFrame - 1);
    EXPECT_GT(music, 300);
    EXPECT_LT(music, 16422 / 2);
    EXPECT_GT(PeakOf(peaks, kFightFrame, 38), 3 * music) << "the fight rises above it";
    // Never past −6 dBFS with the music under an effect.
    EXPECT_LE(*std::max_element(peaks.begin(), peaks.end()), 16422);
}

struct SilentMusicRow {
    const char* name;
    std::string script;
    std::vector<std::string> args;
    std::string savedMusic;
};

class SilentMusic : public MusicRun, public testing::WithParamInterface<SilentMusicRow> {};

TEST_P(SilentMusic, LeavesTheRecordingToTheEffects) {
    const SilentMusicRow& row = GetParam();
    if (!row.savedMusic.empty()) {
        WriteFile(_folder / "data" / "prefs.json", "{\"MusicOn\":\"" + row.savedMusic + "\"}");
    }
    auto result = Run(row.script, row.args);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto peaks = FramePeaks();
    // The last frames hold no effect: only music could sound there.
    EXPECT_TRUE(
        SilentFrom(peaks, static_cast<int>(peaks.size()) - 9, static_cast<int>(peaks.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SilentMusic,
    testing::Values(SilentMusicRow{"Headless", "frames 30\n", {}, ""},
                    SilentMusicRow{"SavedOff", "frames 30\n", {"--music"}, "false"},
                    SilentMusicRow{"Muted", "frames 30\n", {"--music", "--mute"}, ""},
                    // The settings panel's switch: off at once, and the button's sound is over
                    // within a third of a second.
                    SilentMusicRow{"SwitchedOff",
                                   "frames 5\ntap settings\ntap music\nwait 0.5\n",
                                   {"--music"},
                                   ""},
                    SilentMusicRow{"Paused", "frames 5\npause\nframes 20\n", {"--music"}, ""}),
    [](const testing::TestParamInfo<SilentMusicRow>& info) { return info.param.name; });

TEST_F(MusicRun, TheSwitchIsSavedAndHonouredOnTheNextStart) {
    auto off = Run("frames 5\ntap settings\ntap music\ntap settings\nframes 5\n", {"--music"});
    ASSERT_EQ(off.exitStatus, 0) << off.standardError;
    auto prefs = nlohmann::json::parse(ReadFile(_folder / "data" / "prefs.json"));
    EXPECT_EQ(prefs.value("MusicOn", ""), "false");
    auto next = Run("frames 30\n", {"--music"});
    ASSERT_EQ(next.exitStatus, 0) << next.standardError;
    EXPECT_TRUE(SilentFrom(FramePeaks(), 1, 30));

    auto on = Run("frames 5\ntap settings\ntap music\nframes 30\n", {"--music"});
    ASSERT_EQ(on.exitStatus, 0) << on.standardError;
    EXPECT_GT(PeakOf(FramePeaks(), 30, 39), 300);
    prefs = nlohmann::json::parse(ReadFile(_folder / "data" / "prefs.json"));
    EXPECT_EQ(prefs.value("MusicOn", ""), "true");
}

}  // namespace
