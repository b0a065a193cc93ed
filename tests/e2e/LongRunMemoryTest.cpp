#include <gtest/gtest.h>

#include <string>

#include "common/MainProcess.h"

namespace {

using MainTest::ProcessResult;
using MainTest::RunProcess;
using MainTest::TempFolder;

// Autoplay over the shipped levels for a number of frames, on a data folder of its own (unused
// in sanitizer builds, where the memory test skips).
[[maybe_unused]] ProcessResult Autoplay(int frames) {
    TempFolder data;
    return RunProcess(STACKSIEGE_BINARY,
                      {"--headless", "--autoplay", "--frames", std::to_string(frames), "--data-dir",
                       data.path().string(), "--log", (data / "log.txt").string(), "--seed", "1"});
}

// Every level played is released when the next one is built: six times as many frames (about
// a hundred more levels) leave the peak resident memory where it was. When replaced levels
// stayed with the game, each one kept about 22 KB and this run grew by about 2 MB.
TEST(LongRun, PeakMemoryDoesNotGrowWithTheLevelsPlayed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's quarantine holds freed memory on purpose";
#else
    const ProcessResult shorter = Autoplay(6000);
    const ProcessResult longer = Autoplay(36000);
    ASSERT_EQ(shorter.exitStatus, 0) << shorter.standardError;
    ASSERT_EQ(longer.exitStatus, 0) << longer.standardError;
    EXPECT_LT(longer.peakResidentKilobytes - shorter.peakResidentKilobytes, 1024)
        << "6,000 frames: " << shorter.peakResidentKilobytes
        << " KB, 36,000 frames: " << longer.peakResidentKilobytes << " KB";
#endif
}

}  // namespace
