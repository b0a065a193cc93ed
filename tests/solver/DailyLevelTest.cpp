#include <gtest/gtest.h>

#include <string>

#include "common/TestFiles.h"
#include "data/CalendarDate.h"
#include "solver/DailyLevel.h"

namespace {

GameData::CalendarDate Day(const char* text) {
    return *GameData::ParseCalendarDate(text);
}

// The level of a day is fixed by the date alone: the file kept for one day is the one made now,
// which is what every other device makes too (the browser test plays it there).
TEST(DailyLevel, IsTheSameFileForADayAndAnotherForTheNext) {
    const std::string kept =
        TestSupport::ReadFile(std::string(STACKSIEGE_FIXTURES_DIR) + "/daily/2027-01-03.json");
    EXPECT_EQ(Game::DailyLevelText(Day("2027-01-03")), kept);
    EXPECT_EQ(Game::DailyLevelText(Day("2027-01-03")), kept);
    EXPECT_NE(Game::DailyLevelText(Day("2027-01-04")), kept);
    EXPECT_EQ(Game::DailyLevelName(Day("2027-01-03")), "daily/2027-01-03.json");
}

class DailyLevelOfADay : public testing::TestWithParam<const char*> {};

// Each day's level is proven winnable at its par, near the middle of the difficulty scale.
TEST_P(DailyLevelOfADay, IsWinnableAtItsParAtAMiddlingDifficulty) {
    const Game::LevelPlan plan = Game::DailyLevelPlan(Day(GetParam()));
    const auto level = Game::LevelOfPlan(plan);
    const Game::DifficultyFigures figures = Game::MeasureDifficulty(*level);
    ASSERT_TRUE(figures.winnable);
    EXPECT_EQ(plan.par, figures.par);
    EXPECT_LE(std::abs(figures.score - Game::kDailyDifficulty), 3) << figures.score;
}

INSTANTIATE_TEST_SUITE_P(Days, DailyLevelOfADay,
                         testing::Values("1970-01-01", "2000-02-29", "2027-01-03", "2027-12-31",
                                         "2100-06-15"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return "D" + name;
                         });

}  // namespace
