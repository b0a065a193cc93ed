#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/MainProcess.h"

namespace {

using MainTest::ProcessResult;
using MainTest::RunProcess;
using MainTest::TempFolder;

// Autoplay over the shipped levels for a number of frames, on a data folder of its own (unused
// in sanitizer builds, where the memory test skips). The content is read on several threads at
// start-up, and each thread's malloc arena keeps what it freed: how much depends on how the
// threads happened to overlap, which on a loaded machine moved one run's peak by megabytes. With
// one arena the start-up's freed memory is reused by the levels that follow, so the peak is the
// game's own.
[[maybe_unused]] ProcessResult Autoplay(int frames) {
    TempFolder data;
    return RunProcess(STACKSIEGE_BINARY,
                      {"--headless", "--autoplay", "--frames", std::to_string(frames), "--data-dir",
                       data.path().string(), "--log", (data / "log.txt").string(), "--seed", "1"},
                      {"MALLOC_ARENA_MAX=1"});
}

// Every level played is released when the next one is built: three times as many frames
// (about 460 more levels) leave the peak of the game's own memory where it was. When replaced
// levels stayed with the game, each one kept about 22 KB, which would come to about 10 MB here.
// The shorter run already plays every shipped level once (120,000 frames reach about the 230th
// level, past the end of the list of 200), so the larger late levels are in both peaks; a
// shorter run that stops among the small early levels peaks lower for that alone. Anonymous
// memory is compared, not the whole resident set: the share of the resident set that maps the
// shared libraries moved by up to 1.5 MB between identical runs on a busy machine, while the
// anonymous peak moves by a few kilobytes.
TEST(LongRun, PeakMemoryDoesNotGrowWithTheLevelsPlayed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's quarantine holds freed memory on purpose";
#else
    const ProcessResult shorter = Autoplay(120000);
    const ProcessResult longer = Autoplay(360000);
    ASSERT_EQ(shorter.exitStatus, 0) << shorter.standardError;
    ASSERT_EQ(longer.exitStatus, 0) << longer.standardError;
    ASSERT_GT(shorter.peakAnonymousKilobytes, 0) << "no memory figure was read for the run";
    EXPECT_LT(longer.peakAnonymousKilobytes - shorter.peakAnonymousKilobytes, 1024)
        << "120,000 frames: " << shorter.peakAnonymousKilobytes
        << " KB, 360,000 frames: " << longer.peakAnonymousKilobytes << " KB";
#endif
}

// Five million frames (about 16,000 levels won, some 20 hours of play) end within a megabyte
// of the anonymous memory of 100,000: nothing the game keeps grows with the levels played.
// When the game flow kept the delay of every win, the long run ended about 3 MB higher. Under
// the label "longrun", run only when STACKSIEGE_LONG_RUN is set (some six minutes here):
// STACKSIEGE_LONG_RUN=1 scripts/run-tests release -L longrun
TEST(LongRunSoak, FiveMillionFramesStayWithinAMegabyteOfOneHundredThousand) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's quarantine holds freed memory on purpose";
#else
    if (std::getenv("STACKSIEGE_LONG_RUN") == nullptr)
        GTEST_SKIP() << "a long run: set STACKSIEGE_LONG_RUN to run it";
    const ProcessResult shorter = Autoplay(100000);
    const ProcessResult longer = Autoplay(5000000);
    ASSERT_EQ(shorter.exitStatus, 0) << shorter.standardError;
    ASSERT_EQ(longer.exitStatus, 0) << longer.standardError;
    ASSERT_GT(shorter.peakAnonymousKilobytes, 0) << "no memory figure was read for the run";
    EXPECT_LE(longer.peakAnonymousKilobytes, shorter.peakAnonymousKilobytes + 1024)
        << "100,000 frames: " << shorter.peakAnonymousKilobytes
        << " KB, 5,000,000 frames: " << longer.peakAnonymousKilobytes << " KB";
    EXPECT_GE(longer.peakAnonymousKilobytes, shorter.peakAnonymousKilobytes - 1024);
#endif
}

}  // namespace
