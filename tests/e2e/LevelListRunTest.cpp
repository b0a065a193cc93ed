/*
 * Plays scripted runs of the whole game and checks what opening, tapping and dragging the level
 * list does to the stored progress. A test lays out its levels, may save a starting index, runs a
 * script, and then compares the level events, the saved index or the stored stars. Saved indices
 * count from 0 while events and cell names count from 1, so index 2 starts level 3. Runs within
 * one test share the data folder, so a later run carries on from what an earlier one saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/MainProcess.h"
#include "e2e/GameRunFixture.h"

namespace {

using E2eTest::Describe;
using E2eTest::GameRun;
using E2eTest::Lines;
using TestSupport::ReadFile;

// The stored value of a prefs key, or "" when it is not stored.
std::string Stored(const GameRun& run, const std::string& key) {
    // Read afresh at each call, so it shows the state after the latest run. Text that is not valid
    // JSON throws and fails the test.
    const auto prefs = nlohmann::json::parse(ReadFile(run.data() / "prefs.json"));
    return prefs.contains(key) ? prefs[key].get<std::string>() : std::string();
}

// Winning the level of par 1 straight away, or after a merge first.
constexpr const char* kWinAtPar =
    "wait 0.5\n"
    "drag player:1 enemy:0:1\n"
    "wait 1\n"
    "expect-state WIN\n";
// The merge costs one move more than par, which brings two stars instead of three.
constexpr const char* kWinWithAMergeFirst =
    "wait 0.5\n"
    "drag player:2 player:1\n"
    "wait 0.5\n"
    "drag player:1 enemy:0:1\n"
    "wait 1\n"
    "expect-state WIN\n";

// Star records are compared as exact text, because the prefs value is itself a string holding JSON
// keyed by level number.
TEST_F(GameRun, KeepsTheBestStarsOfEachLevel) {
    UseLevels({"merge-or-fight", "merge-or-fight"});
    auto first = RunScript(WriteScript(kWinWithAMergeFirst));
    ASSERT_EQ(first.exitStatus, 0) << Describe(first);
    EXPECT_EQ(Stored(*this, "LevelStars"), R"({"1":2})");

    // Level 2 of the list at par, then level 1 again from the list, at par, then worse.
    auto second = RunScript(WriteScript(std::string(kWinAtPar) +
                                        "tap levels\n"
                                        "tap level:1\n" +
                                        kWinAtPar));
    ASSERT_EQ(second.exitStatus, 0) << Describe(second);
    EXPECT_EQ(Stored(*this, "LevelStars"), R"({"1":3,"2":3})");

    // Two stars are earned here against the three already stored for level 1.
    auto third = RunScript(
        WriteScript(std::string("wait 0.5\ntap levels\ntap level:1\n") + kWinWithAMergeFirst));
    ASSERT_EQ(third.exitStatus, 0) << Describe(third);
    EXPECT_EQ(Stored(*this, "LevelStars"), R"({"1":3,"2":3})") << "a worse win keeps the best";
}

// An absent key and an empty value both read as "", so either one passes.
TEST_F(GameRun, LevelWithoutParKeepsNoStars) {
    UseLevels({"win"});
    auto result = RunScript(WriteScript(kWinAtPar));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(Stored(*this, "LevelStars"), "");
}

TEST_F(GameRun, ReplayingAnEarlierLevelKeepsTheFurthestReached) {
    UseLevels({"merge-or-fight", "win", "lose"});
    SaveLevelIndex(2);
    auto result =
        RunScript(WriteScript(std::string("wait 0.5\ntap levels\ntap level:1\n") + kWinAtPar +
                              "tap continue\n"
                              "wait 0.5\n"
                              "expect-state ACTION\n"));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(LevelEvents(),
              (Lines{"level_start 3", "level_start 1", "level_complete 1", "level_start 2"}))
        << "Continue after a replayed level plays the one after it";
    // The replay went on to level 2, index 1, yet the higher stored index stays.
    EXPECT_EQ(SavedLevelIndex(), 2);
}

// Index 7 lies past the end of three levels: the game starts as level 8, and the list still offers
// cells 1 to 3.
TEST_F(GameRun, OpensEveryLevelOnceTheListHasBeenPlayedThrough) {
    UseLevels({"win", "lose", "merge"});
    SaveLevelIndex(7);
    auto result = RunScript(
        WriteScript("wait 0.5\ntap levels\ntap level:2\nwait 0.5\nexpect-state ACTION\n"));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 8", "level_start 2"}));
    EXPECT_EQ(SavedLevelIndex(), 7);
}

TEST_F(GameRun, TapsACellScrolledOutOfTheWindow) {
    // Forty levels: the list opens on the furthest, with the first rows scrolled away.
    UseLevels(std::vector<std::string>(40, "win"));
    SaveLevelIndex(39);
    auto result = RunScript(
        WriteScript("wait 0.5\ntap levels\ntap level:1\nwait 0.5\nexpect-state ACTION\n"));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 40", "level_start 1"}));
}

TEST_F(GameRun, ADragScrollsTheRowsAndPlaysNothing) {
    UseLevels(std::vector<std::string>(40, "win"));
    SaveLevelIndex(39);
    // A short drag on level 25's cell: the rows follow the finger, so the release is still over
    // that cell, and it is no tap.
    auto result =
        RunScript(WriteScript("wait 0.5\ntap levels\n"
                              "drag 92,452 92,467\n"
                              "wait 0.5\n"
                              "tap level:2\n"
                              "wait 0.5\n"
                              "expect-state ACTION\n"));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    // A release taken as a tap would put "level_start 25" between these two.
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 40", "level_start 2"}));
}

// A cell of a locked or missing level takes no tap; the name itself must be a level number.
struct RefusedTap {
    const char* name;
    // Decides what is unlocked: index 1 opens levels 1 and 2, so level 3 is refused.
    int savedIndex;
    std::string script;
    // 3 for a well-formed name with no active button, 2 for a name that is no level number, such
    // as 0 or 01.
    int exitStatus;
    // Matched anywhere in the standard error, not only at its end.
    std::string lastError;
};

class LevelListRefusal : public GameRun, public testing::WithParamInterface<RefusedTap> {};

TEST_P(LevelListRefusal, ExitsWithItsStatus) {
    const RefusedTap& row = GetParam();
    UseLevels({"win", "lose", "merge"});
    SaveLevelIndex(row.savedIndex);
    auto result = RunScript(WriteScript("wait 0.5\n" + row.script));
    // Both checks are non-fatal, so a wrong status still lets the message be compared.
    EXPECT_EQ(result.exitStatus, row.exitStatus) << Describe(result);
    EXPECT_NE(result.standardError.find(row.lastError), std::string::npos) << Describe(result);
}

// Each refusal has its own cause: index 9 unlocks all three levels, so level 4 fails only because
// it does not exist, and the ListClosed row names an unlocked level but never opens the list.
INSTANTIATE_TEST_SUITE_P(
    Rows, LevelListRefusal,
    testing::Values(
        RefusedTap{"LockedLevel", 1, "tap levels\ntap level:3\n", 3,
                   "no button 'level:3' is active"},
        RefusedTap{"MissingLevel", 9, "tap levels\ntap level:4\n", 3,
                   "no button 'level:4' is active"},
        RefusedTap{"ListClosed", 2, "tap level:1\n", 3, "no button 'level:1' is active"},
        RefusedTap{"DailyWithTheListClosed", 2, "tap daily\n", 3, "no button 'daily' is active"},
        RefusedTap{"LevelZero", 0, "tap level:0\n", 2, "no button named 'level:0'"},
        RefusedTap{"LeadingZero", 0, "tap level:01\n", 2, "no button named 'level:01'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
