/*
 * Plays whole games through the real binary and judges them from outside: by exit status, standard
 * error, and the files the run leaves in its folders. A typical test picks fixture levels,
 * optionally saves a level index, runs a script or plain frames, and then compares the state
 * names, level events and saved index. Parameterised suites cover progress across two runs, the
 * largest level indices, and runs that must end with one error line. Saved indices count from 0
 * while analytics levels count from 1, so index 1 is reported as level 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/MainProcess.h"
#include "e2e/GameRunFixture.h"

namespace {

using E2eTest::Describe;
using E2eTest::GameRun;
using E2eTest::kFixtures;
using E2eTest::Lines;
using MainTest::ProcessResult;
using MainTest::RunProcess;
using TestSupport::ReadFile;
using TestSupport::ReadLines;
namespace fs = std::filesystem;

// With no saved profile the run starts at index 0, reported as level 1. The script stops on the
// win screen, so no second START follows, yet the saved index is already 1.
TEST_F(GameRun, WinsTheFirstLevelWithOneDrag) {
    UseLevels({"win", "lose"});
    auto result = RunScript(kFixtures / "win.script");
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(States(), (Lines{"START", "ACTION", "WIN"}));
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 1", "level_complete 1"}));
    EXPECT_EQ(SavedLevelIndex(), 1) << "the win is kept before the next level is built";
}

TEST_F(GameRun, MergesBeforeAFight) {
    UseLevels({"merge"});
    auto result = RunScript(kFixtures / "merge.script");
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(States(), (Lines{"START", "ACTION", "WIN"}));
}

// Starting the second level adds START, ACTION and level_start 2 but does not move the saved
// index: it stays at 1 until that level is won.
TEST_F(GameRun, ContinuesIntoTheNextLevel) {
    UseLevels({"win", "merge"});
    auto result = RunScript(kFixtures / "win-continue.script");
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(States(), (Lines{"START", "ACTION", "WIN", "START", "ACTION"}));
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 1", "level_complete 1", "level_start 2"}));
    EXPECT_EQ(SavedLevelIndex(), 1);
}

TEST_F(GameRun, LosesAndRestartsTheSameLevel) {
    UseLevels({"win", "lose"});
    // Index 1 selects the second entry of the list, "lose", which the events call level 2.
    SaveLevelIndex(1);
    auto result = RunScript(kFixtures / "lose-restart.script");
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(States(), (Lines{"START", "ACTION", "GAMEOVER", "START", "ACTION"}));
    // The restart reports level_start 2 a second time, and the loss leaves the saved index where
    // it was.
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 2", "level_fail 2", "level_start 2"}));
    EXPECT_EQ(SavedLevelIndex(), 1);
}

// A first run ends on the win screen or goes on into the next level; either way the second
// run starts on the level after the one won.
struct ProgressRow {
    // Becomes the test's name suffix, so it must be unique among the rows and hold only characters
    // GoogleTest accepts there.
    std::string name;
    std::string firstScript;
    // What the first run alone must leave in the analytics file; the test appends the second run's
    // events to it.
    Lines firstEvents;
};

// GoogleTest builds a new fixture object for each row, so the rows do not share a content or data
// folder.
class GameRunProgress : public GameRun, public testing::WithParamInterface<ProgressRow> {};

// Both runs use the same data folder, and nothing is cleared between them; the saved index is the
// link that makes the second run open on "lose".
TEST_P(GameRunProgress, KeepsTheWinAcrossRuns) {
    UseLevels({"win", "lose"});
    auto first = RunScript(kFixtures / GetParam().firstScript);
    ASSERT_EQ(first.exitStatus, 0) << Describe(first);

    // The second run starts on the losing level: the same drag now loses.
    auto second =
        RunScript(WriteScript("wait 0.5\n"
                              "drag player:1 enemy:0:1\n"
                              "wait 1\n"
                              "expect-state GAMEOVER\n"));
    ASSERT_EQ(second.exitStatus, 0) << Describe(second);
    // The analytics file gathers both runs, so the first run's events come before the second's.
    // After win-continue.script level_start 2 is expected twice in a row: once from going on, once
    // from the new start.
    Lines expected = GetParam().firstEvents;
    expected.insert(expected.end(), {"level_start 2", "level_fail 2"});
    EXPECT_EQ(LevelEvents(), expected);
    EXPECT_EQ(SavedLevelIndex(), 1);
}

// The rows differ in whether the first run had already entered level 2 when it ended. Both must
// leave index 1 behind.
INSTANTIATE_TEST_SUITE_P(Rows, GameRunProgress,
                         testing::Values(ProgressRow{"ContinuedIntoTheNextLevel",
                                                     "win-continue.script",
                                                     {"level_start 1", "level_complete 1",
                                                      "level_start 2"}},
                                         ProgressRow{"ClosedOnTheWinScreen",
                                                     "win.script",
                                                     {"level_start 1", "level_complete 1"}}),
                         [](const auto& info) { return info.param.name; });

// A win at the last level numbers is kept as Continue goes on: the largest 32-bit index is
// followed by the smallest index of the same next level, never by a negative one that the next
// start would refuse (and start again at the first level). The level numbers players and
// analytics see pass 32 bits without wrapping.
struct LastNumbersRow {
    std::string name;
    // Counts from 0; the level number in the events is one higher.
    int savedIndex;
    Lines events;
    // The index in prefs.json after the first run's win.
    int savedAfterTheWin;
    // The index after a second run that starts from savedAfterTheWin and wins too.
    int savedAfterTheNextWin;
};

class GameRunLastNumbers : public GameRun, public testing::WithParamInterface<LastNumbersRow> {};

TEST_P(GameRunLastNumbers, KeepsTheWinWithTheWrapOfContinue) {
    // The same winning level fills both places, so win.script can win whether the index falls on
    // the first or the second entry.
    UseLevels({"win", "win"});
    SaveLevelIndex(GetParam().savedIndex);
    auto first = RunScript(kFixtures / "win.script");
    ASSERT_EQ(first.exitStatus, 0) << Describe(first);
    // Checked before the second run, which would add its own events to the same file.
    EXPECT_EQ(LevelEvents(), GetParam().events);
    EXPECT_EQ(SavedLevelIndex(), GetParam().savedAfterTheWin);

    // The next start goes on from the saved index as it is.
    auto second = RunScript(kFixtures / "win.script");
    ASSERT_EQ(second.exitStatus, 0) << Describe(second);
    EXPECT_EQ(SavedLevelIndex(), GetParam().savedAfterTheNextWin);
}

// The first row wins at 2147483646, is reported as level 2147483647 and saves 2147483647; its
// second win goes over the limit and saves 0. The second row starts on that limit: the level is
// reported as 2147483648, the win saves 0, and the next win saves 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, GameRunLastNumbers,
    testing::Values(LastNumbersRow{"LastIndexButOne",
                                   2147483646,
                                   {"level_start 2147483647", "level_complete 2147483647"},
                                   2147483647,
                                   0},
                    LastNumbersRow{"LastIndex",
                                   2147483647,
                                   {"level_start 2147483648", "level_complete 2147483648"},
                                   0,
                                   1}),
    [](const auto& info) { return info.param.name; });

// No script and no autoplay: 30 frames alone must bring the level from START to ACTION, with
// nothing at all on standard error.
TEST_F(GameRun, RunsFramesWithoutInputAndTearsDown) {
    UseLevels({"win"});
    auto result = Run({"--frames", "30"});
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(States(), (Lines{"START", "ACTION"}));
    // The attribution and social start-up calls are on disk, whole lines each.
    auto calls = ReadLines(data() / "sdk-calls.jsonl");
    ASSERT_FALSE(calls.empty());
    // accept returns false on a broken line instead of throwing, so the loop goes on and each bad
    // line is shown.
    for (const auto& call : calls)
        EXPECT_TRUE(nlohmann::json::accept(call)) << call;
}

TEST_F(GameRun, PauseAndResumeReachTheGame) {
    UseLevels({"win"});
    auto result = RunScript(WriteScript("wait 0.5\npause\nframes 10\nresume\n"));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    // The attribution service is told of the start and of the return to the foreground.
    auto calls = ReadLines(data() / "sdk-calls.jsonl");
    // Whole lines are compared, so the key order and the lack of spaces in the record matter here.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), R"({"sdk":"attribution","call":"connect"})"),
              2);
}

// Screenshot names count from 0 and events from 1: level-000.png belongs to level 1 and
// level-001.png to level 2.
TEST_F(GameRun, AutoplayWinsLevelsAndShootsEachOne) {
    UseLevels({"win", "merge"});
    const fs::path shots = data() / "shots";
    auto result = Run({"--autoplay", "--frames", "480", "--screenshot-dir", shots.string()});
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    // A lower bound, since autoplay may win further levels within the 480 frames. Index 2 means
    // that both listed levels were won.
    EXPECT_GE(SavedLevelIndex(), 2);
    EXPECT_TRUE(fs::is_regular_file(shots / "level-000.png"));
    EXPECT_TRUE(fs::is_regular_file(shots / "level-001.png"));
    auto events = LevelEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_fail 1"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_fail 2"), 0);
}

// Calls the binary directly, without the content, data, log and seed arguments that Run adds.
TEST_F(GameRun, HelpPrintsTheUsage) {
    auto result = RunProcess(STACKSIEGE_BINARY, {"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.standardOutput.starts_with("Usage: stacksiege")) << result.standardOutput;
}

// A screenshot name far past what the file system takes fails the step in one readable line.
TEST_F(GameRun, ScreenshotWithAnOverlongNameFailsInOneLine) {
    UseLevels({"win"});
    // The whole path is 5 + 5000 + 4 = 5009 characters long.
    const std::string name = "/tmp/" + std::string(5000, 'n') + ".png";
    const fs::path script = WriteScript("frames 1\nscreenshot " + name + "\n");
    auto result = Run({"--script", script.string()});
    // Status 3 marks a step that failed while the script was running; 2 would mean a refusal
    // before the start.
    EXPECT_EQ(result.exitStatus, 3) << Describe(result);
    const std::string& errors = result.standardError;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(errors.starts_with(script.string() + ":2: screenshot \"/tmp/nnn")) << errors;
    // The message may be at most 399 characters longer than the script's path, so it cannot hold
    // the full name and has to shorten it.
    EXPECT_LT(errors.size(), script.string().size() + 400) << errors;
}

// One refused or failed run: the arguments, or a script (its path replaces {script} in the
// expected message), and the one line the game must end with on standard error.
struct FailedRun {
    const char* name;
    std::vector<std::string> levels;
    std::vector<std::string> args;
    // Text for a script file written for this run; empty means that no --script is added, and args
    // may name one itself.
    std::string script;
    // 2 for a run refused before it starts, 3 for a step that fails while running. The test
    // chooses its checks by this value.
    int exitStatus;
    // The expected line without its newline.
    std::string message;
};

class GameRunFailure : public GameRun, public testing::WithParamInterface<FailedRun> {};

TEST_P(GameRunFailure, ExitsWithItsStatusAndOneLine) {
    const FailedRun& row = GetParam();
    UseLevels(row.levels);
    std::vector<std::string> args = row.args;
    std::string message = row.message;
    if (!row.script.empty()) {
        fs::path script = WriteScript(row.script);
        args.insert(args.begin(), {"--script", script.string()});
        // The script's path is known only once the file is written, so it goes into the message
        // here. The 8 is the length of "{script}"; a message without that mark stays as it is.
        if (auto at = message.find("{script}"); at != std::string::npos) {
            message.replace(at, 8, script.string());
        }
    }
    auto result = Run(args);
    EXPECT_EQ(result.exitStatus, row.exitStatus) << Describe(result);
    // A refusal must be the entire error output and leave neither saved preferences nor log text.
    // A failure during play may already have written both, so there the check is limited to
    // standard error.
    if (row.exitStatus == 2) {
        // Refused before anything ran: the one line is all, and nothing was saved.
        EXPECT_EQ(result.standardError, message + "\n");
        EXPECT_FALSE(fs::exists(data() / "prefs.json"));
        EXPECT_EQ(ReadFile(log()), "");
    } else {
        // A step that failed while running says so in exactly one line too.
        EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1)
            << result.standardError;
        ASSERT_FALSE(result.standardError.empty());
        // The closing newline goes first; otherwise rfind would find it and the last line would
        // come out empty.
        std::string last = result.standardError.substr(0, result.standardError.size() - 1);
        // With no other newline left rfind returns npos, and npos + 1 wraps to 0, which keeps the
        // whole text.
        last = last.substr(last.rfind('\n') + 1);
        EXPECT_EQ(last, message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, GameRunFailure,
    testing::Values(
        FailedRun{"BadFlag",
                  {"win"},
                  {"--fast"},
                  "",
                  2,
                  "stacksiege: unknown flag '--fast' (see --help)"},
        FailedRun{"BadNumber",
                  {"win"},
                  {"--frames", "many"},
                  "",
                  2,
                  "stacksiege: --frames: 'many' is not a non-negative whole number"},
        FailedRun{"ScriptWithAutoplay",
                  {"win"},
                  {"--autoplay"},
                  "quit\n",
                  2,
                  "stacksiege: --script and --autoplay cannot be used together"},
        FailedRun{"BadScriptLine",
                  {"win"},
                  {},
                  "wait 1\nfly 3\n",
                  2,
                  "{script}:2: unknown command 'fly'"},
        FailedRun{"MissingScript",
                  {"win"},
                  {"--script", "/nonexistent/s.txt"},
                  "",
                  2,
                  "stacksiege: --script: cannot read '/nonexistent/s.txt'"},
        FailedRun{"UnknownFlagIsQuotedEscaped",
                  {"win"},
                  {"--x\x1b[2J\n" + std::string(200, 'y')},
                  "",
                  2,
                  "stacksiege: unknown flag '--x\\x1b[2J\\n" + std::string(72, 'y') +
                      "\u2026' (see --help)"},
        FailedRun{"ScriptIsADevice",
                  {"win"},
                  {"--script", "/dev/zero"},
                  "",
                  2,
                  "stacksiege: --script: '/dev/zero' is not a regular file"},
        FailedRun{"BinaryScriptIsQuotedEscaped",
                  {"win"},
                  {},
                  "\x1b[31m\xff\x01 1\n",
                  2,
                  "{script}:1: unknown command '\\x1b[31m\\xff\\x01'"},
        FailedRun{"ScriptLinePastOneMegabyte",
                  {"win"},
                  {},
                  "wait 1\nframes " + std::string(2 * 1024 * 1024, '1') + "\n",
                  2,
                  "{script}:2: the line is longer than 1 MB"},
        FailedRun{"ScriptIsAFolder",
                  {"win"},
                  {"--script", "/"},
                  "",
                  2,
                  "stacksiege: --script: cannot read '/'"},
        FailedRun{"AudioOutIsAFolder",
                  {"win"},
                  {"--audio-out", "/"},
                  "",
                  2,
                  "stacksiege: --audio-out: '/' is a folder"},
        FailedRun{"AudioOutUnwritable",
                  {"win"},
                  {"--audio-out", "/nonexistent/sound.wav"},
                  "",
                  2,
                  "stacksiege: --audio-out: cannot write '/nonexistent/sound.wav'"},
        FailedRun{"AudioOutWithoutFile",
                  {"win"},
                  {"--audio-out"},
                  "",
                  2,
                  "stacksiege: --audio-out needs a value (FILE)"},
        FailedRun{"BrokenContent",
                  {"win", "broken"},
                  {},
                  "",
                  2,
                  "levels/e2e_broken.json: "
                  "$.playerTower.towerBlocks[0].initialUnitInfo.unitType: unknown UnitType "
                  "\"ARCHER\""},
        FailedRun{"FailedExpectation",
                  {"win"},
                  {},
                  "wait 0.5\nexpect-state WIN\n",
                  3,
                  "{script}:2: expected WIN, but the game is in ACTION"},
        // A screenshot is a picture file: a device is refused rather than "written".
        FailedRun{"ScreenshotOntoADevice",
                  {"win"},
                  {},
                  "frames 1\nscreenshot /dev/full\n",
                  3,
                  "{script}:2: screenshot \"/dev/full\": not a regular file"},
        FailedRun{"MissingButton",
                  {"win"},
                  {},
                  "wait 0.5\ntap continue\n",
                  3,
                  "{script}:2: tap continue: no button 'continue' is active"},
        // The card of a playing advertisement holds the pointer: the skip button under it
        // cannot be reached.
        FailedRun{"ButtonUnderAnAdCard",
                  {"win"},
                  {"--ads", "load-seconds=0,ad-seconds=5"},
                  "frames 5\ntap skip\nframes 2\ntap skip\n",
                  3,
                  "{script}:4: tap skip: no button 'skip' is active"},
        FailedRun{"MissingFloor",
                  {"win"},
                  {},
                  "wait 0.5\ndrag player:1 enemy:0:2\n",
                  3,
                  "{script}:2: enemy:0:2: the tower has no floor 2 (it has built 1)"},
        FailedRun{"MissingTower",
                  {"win"},
                  {},
                  "wait 0.5\npress enemy:1:1\n",
                  3,
                  "{script}:2: enemy:1:1: there is no enemy tower 1 (the level has 1)"}),
    [](const testing::TestParamInfo<FailedRun>& info) { return info.param.name; });

}  // namespace
