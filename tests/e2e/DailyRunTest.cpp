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

}  // namespace
