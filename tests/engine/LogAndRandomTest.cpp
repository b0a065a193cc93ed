/*
 * Checks where debug log lines go and how the engine's random numbers follow their seed. The log
 * tests install a sink for a scope, write through the global log or straight to the sink, and
 * compare what arrived. The random tests create a runtime first, then compare sequences of 20
 * draws, most of them taken through a helper that reseeds before drawing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/core/Log.h"
#include "engine/objects/Random.h"
#include "framework/DebugLog.h"

namespace {

using EngineTests::TestOptions;
using EngineTests::TestRegistry;

TEST(DebugLog, ScopedSinkTakesTheLinesAndRestoresThePreviousRouting) {
    auto outer = std::make_shared<Engine::DebugLogCapture>();
    Engine::ScopedDebugLog outerScope(outer);
    {
        auto inner = std::make_shared<Engine::DebugLogCapture>();
        Engine::ScopedDebugLog innerScope(inner);
        Orbant::Framework::DebugLog::Log("START");
        // Exact equality on both captures also shows that a line goes to the innermost sink alone:
        // "START" must not turn up in the outer one.
        EXPECT_EQ(inner->lines, (std::vector<std::string>{"START"}));
    }
    Orbant::Framework::DebugLog::Log("ACTION");
    EXPECT_EQ(outer->lines, (std::vector<std::string>{"ACTION"}));
}

TEST(DebugLog, FileSinkAppendsWholeLinesAsTheyAreWritten) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("stacksiege-log-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so its text is on disk before the
    // sink opens the file.
    std::ofstream(file) << "earlier run\n";
    auto sink = Engine::DebugLogSink::ToFile(file);
    Engine::ScopedDebugLog scope(sink);
    Orbant::Framework::DebugLog::Log("Starting Preview");

    // Read while the sink is still open: the line is already on disk.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "earlier run\nStarting Preview\n");
    std::filesystem::remove(file);
}

TEST(DebugLog, FileSinkThatCannotOpenSaysWhichFile) {
    const std::filesystem::path file = "/nonexistent-folder/log.txt";
    try {
        (void)Engine::DebugLogSink::ToFile(file);
        FAIL() << "opened " << file;
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
    }
}

// Reseeding on each call makes the result depend on the seed alone, not on earlier draws.
std::vector<int> Draw(std::uint64_t seed) {
    Engine::Random::InitState(seed);
    std::vector<int> drawn;
    for (int i = 0; i < 20; ++i)
        drawn.push_back(Engine::Random::Range(0, 3));
    return drawn;
}

// A full disk loses the log's lines, but the player is told once, not once a line.
TEST(DebugLog, FileSinkOnAFullDiskSaysSoOnce) {
    // On Linux this device opens normally and fails each write with "no space left", so the error
    // appears only on writing.
    auto sink = Engine::DebugLogSink::ToFile("/dev/full");
    ::testing::internal::CaptureStderr();
    sink->Write("START");
    sink->Write("ACTION");
    sink->Write("WIN");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "/dev/full: write failed\n");
}

TEST(Random, SameSeedSameSequenceWithinTheRange) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    const auto first = Draw(42);
    EXPECT_EQ(Draw(42), first);
    EXPECT_NE(Draw(43), first);
    for (int value : first) {
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 3);
    }
    // The upper bound is exclusive; an empty or reversed range yields its lower bound, so (5, 2)
    // gives 5.
    EXPECT_EQ(Engine::Random::Range(5, 5), 5);
    EXPECT_EQ(Engine::Random::Range(5, 2), 5);
    EXPECT_EQ(Engine::Random::Range(-2, -1), -2);
}

TEST(Random, RuntimeSeedsTheGeneratorFromItsOptions) {
    auto options = TestOptions();
    options.seed = 99;
    std::vector<int> fromOptions;
    {
        Engine::Runtime runtime(options, TestRegistry());
        // The count and range must match those in Draw, or the sequences could not be equal.
        for (int i = 0; i < 20; ++i)
            fromOptions.push_back(Engine::Random::Range(0, 3));
    }
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    EXPECT_EQ(Draw(99), fromOptions);
}

}  // namespace
