#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "common/MainProcess.h"
#include "e2e/GameRunFixture.h"

namespace {

using E2eTest::Describe;
using E2eTest::GameRun;
using E2eTest::Lines;
using TestSupport::ReadFile;

const auto kDaily = std::filesystem::path(STACKSIEGE_FIXTURES_DIR) / "daily";

// The day's winning line as a script's text, to be played from the moment the level is built.
std::string WinningLine() {
    return ReadFile(kDaily / "2027-01-03.script");
}

// The stored value of a prefs key, or "" when it is not stored.
std::string Stored(const GameRun& run, const std::string& key) {
    const auto prefs = nlohmann::json::parse(ReadFile(run.data() / "prefs.json"));
    return prefs.contains(key) ? prefs[key].get<std::string>() : std::string();
}

// The day's winning line wins the day's level: its moves are kept under the date and reported,
// and nothing of the level list's progress is read or written.
TEST_F(GameRun, TheDailyLevelKeepsItsResultAndNoProgress) {
    UseShippedContent();
    SaveLevelIndex(4);
    auto result = RunScript(kDaily / "2027-01-03.script", {"--daily", "2027-01-03"});
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    const auto prefs = nlohmann::json::parse(ReadFile(data() / "prefs.json"));
    EXPECT_EQ(prefs.value("DailyResults", ""), R"({"2027-01-03":11})");
    EXPECT_EQ(prefs.value("GameProfile", ""), R"({"levelIndex":4,"userLevelAttempts":0})");
    EXPECT_FALSE(prefs.contains("LevelStars"));
    const Lines events = AnalyticsEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "daily_complete"), 1);
    EXPECT_NE(ReadFile(data() / "analytics.jsonl")
                  .find(R"({"event":"daily_complete","params":{"date":"2027-01-03","moves":11}})"),
              std::string::npos);
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 1", "level_complete 1"}));
}

// Another day is another level: the same line does not win it.
TEST_F(GameRun, TheNextDayIsAnotherLevel) {
    UseShippedContent();
    auto result = RunScript(kDaily / "2027-01-03.script", {"--daily", "2027-01-04"});
    EXPECT_EQ(result.exitStatus, 3) << Describe(result);
    EXPECT_FALSE(std::filesystem::exists(data() / "prefs.json") &&
                 ReadFile(data() / "prefs.json").find("DailyResults") != std::string::npos);
}

// The list's "Daily" entry plays the day's level in the running game, in place of an earlier
// level being replayed: its win keeps only the day's result, and Continue goes back to the
// furthest level reached, not to the level after the replayed one.
TEST_F(GameRun, TheListsDailyEntryPlaysTheDayThenTheOwnLevel) {
    UseShippedContent();
    SaveLevelIndex(4);
    SetToday("2027-01-03");
    auto result =
        RunScript(WriteScript("wait 0.5\ntap levels\ntap level:2\nwait 0.5\n"
                              "tap levels\ntap daily\n" +
                              WinningLine() + "tap continue\nwait 0.5\nexpect-state ACTION\n"));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(Stored(*this, "DailyResults"), R"({"2027-01-03":11})");
    EXPECT_EQ(Stored(*this, "GameProfile"), R"({"levelIndex":4,"userLevelAttempts":0})");
    EXPECT_EQ(Stored(*this, "LevelStars"), "") << "the day's win is no win of level 2";
    const Lines events = AnalyticsEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "daily_complete"), 1);
    EXPECT_NE(ReadFile(data() / "analytics.jsonl")
                  .find(R"({"event":"daily_complete","params":{"date":"2027-01-03","moves":11}})"),
              std::string::npos);
    // Leaving level 2 for the day's level is no loss; the day's level counts under the level
    // the list was left at, as the road map shows it.
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 5", "level_start 2", "level_start 2",
                                    "level_complete 2", "level_start 5"}));
}

// Try again after losing the day's level plays the day again; its replays keep the best
// result, and no interstitial stands between the list and the day's level.
TEST_F(GameRun, TheDailyEntryPlaysTheDayAgainAfterALoss) {
    UseShippedContent();
    SetInterstitialCooldown(0);
    SaveLevelIndex(4);
    SetToday("2027-01-03");
    nlohmann::json prefs = nlohmann::json::parse(ReadFile(data() / "prefs.json"));
    prefs["DailyResults"] = R"({"2027-01-03":9})";
    TestSupport::WriteFile(data() / "prefs.json", prefs.dump());
    // Floor 2's soldier of health 1 against the enemy's first soldier of health 12.
    auto result = RunScript(
        WriteScript("wait 0.5\ntap levels\ntap daily\nwait 1.5\ndrag player:2 enemy:0:1\nwait 1\n"
                    "expect-state GAMEOVER\ntap restart\n" +
                    WinningLine()));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(Stored(*this, "DailyResults"), R"({"2027-01-03":9})");
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 5", "level_start 5", "level_fail 5",
                                    "level_start 5", "level_complete 5"}));
    for (const std::string& call : AdsCalls())
        EXPECT_EQ(call.find("showInterstitial"), std::string::npos) << call;
}

// A day fixed for the run that is no date is refused before anything runs.
TEST_F(GameRun, RefusesAFixedDayThatIsNoDate) {
    UseShippedContent();
    SetToday("2027-02-30");
    auto result = Run({"--frames", "1"});
    EXPECT_EQ(result.exitStatus, 2) << Describe(result);
    EXPECT_EQ(result.standardError,
              "stacksiege: STACKSIEGE_TODAY: '2027-02-30' is not a date (YYYY-MM-DD)\n");
    EXPECT_FALSE(std::filesystem::exists(data() / "prefs.json"));
}

}  // namespace
