/*
 * Checks the text form of the two saved progress records, stars by level number and moves by date,
 * and the rules for updating and loading them. Rendering and reading are tested as plain string
 * conversions, while recording and loading go through a PlayerPrefs store made fresh in the test.
 * The table of bad texts pairs a stored string with the reason the loader must print, so a change
 * to the loader's wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Prefs.h"
#include "ui/ProgressRecords.h"

namespace {

using Game::UI::DailyResults;
using Game::UI::LevelStars;

TEST(ProgressRecords, RenderInNumberAndDateOrderAndReadBack) {
    // Levels must come out in numeric order: sorted as text, "10" would stand before "2".
    const LevelStars stars = {{10, 1}, {2, 3}, {1, 2}};
    EXPECT_EQ(Game::UI::RenderLevelStars(stars), R"({"1":2,"2":3,"10":1})");
    EXPECT_EQ(Game::UI::ReadLevelStars(R"({"1":2,"2":3,"10":1})").values, stars);
    EXPECT_EQ(Game::UI::RenderLevelStars({}), "{}");

    // The later date is given first. In this form text order is also date order, even across the
    // end of a year.
    const DailyResults results = {{"2027-01-04", 9}, {"2026-12-31", 4}};
    EXPECT_EQ(Game::UI::RenderDailyResults(results), R"({"2026-12-31":4,"2027-01-04":9})");
    EXPECT_EQ(Game::UI::ReadDailyResults(R"({"2026-12-31":4,"2027-01-04":9})").values, results);
}

TEST(ProgressRecords, KeepOnlyABetterResult) {
    Engine::PlayerPrefs prefs;
    // More stars are better: 2 then 1 leaves 2, and 3 later replaces it. Zero stars for level 1
    // still make an entry, as there is no earlier result to beat.
    Game::UI::RecordLevelStars(prefs, 4, 2);
    Game::UI::RecordLevelStars(prefs, 4, 1);
    Game::UI::RecordLevelStars(prefs, 1, 0);
    EXPECT_EQ(prefs.GetString(Game::UI::kLevelStarsKey), R"({"1":0,"4":2})");
    Game::UI::RecordLevelStars(prefs, 4, 3);
    EXPECT_EQ(prefs.GetString(Game::UI::kLevelStarsKey), R"({"1":0,"4":3})");

    // Fewer moves are better, the opposite of stars: 8 then 11 leaves 8, and 6 replaces it.
    Game::UI::RecordDailyResult(prefs, "2027-01-03", 8);
    Game::UI::RecordDailyResult(prefs, "2027-01-03", 11);
    EXPECT_EQ(prefs.GetString(Game::UI::kDailyResultsKey), R"({"2027-01-03":8})");
    Game::UI::RecordDailyResult(prefs, "2027-01-03", 6);
    EXPECT_EQ(prefs.GetString(Game::UI::kDailyResultsKey), R"({"2027-01-03":6})");
}

struct BadRecord {
    const char* name;
    const char* key;
    std::string text;
    std::string problem;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name for a failed case
// in place of its default dump.
void PrintTo(const BadRecord& bad, std::ostream* out) {
    *out << bad.name;
}

class UnreadableRecord : public testing::TestWithParam<BadRecord> {};

TEST_P(UnreadableRecord, IsKeptAsideReportedAndNotLostByTheNextSave) {
    const BadRecord& row = GetParam();
    Engine::PlayerPrefs prefs;
    prefs.SetString(row.key, row.text);

    // Capturing has to start before the load, which is when the diagnostic is written.
    testing::internal::CaptureStderr();
    const bool stars = std::string(row.key) == Game::UI::kLevelStarsKey;
    const bool empty =
        stars ? Game::UI::LoadLevelStars(prefs).empty() : Game::UI::LoadDailyResults(prefs).empty();
    const std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(empty);
    EXPECT_EQ(diagnostic, "saved \"" + std::string(row.key) + "\" is unreadable (" + row.problem +
                              "); starting without it, the text is kept under \"" + row.key +
                              ".unreadable\"\n");
    // The raw text must survive under a second key, since the next save writes over the first.
    EXPECT_EQ(prefs.GetString(std::string(row.key) + ".unreadable"), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    StoredTexts, UnreadableRecord,
    testing::Values(BadRecord{"StarsNotJson", "LevelStars", R"({"1":3)", "not valid JSON"},
                    BadRecord{"StarsArray", "LevelStars", "[3]", "not a JSON object"},
                    BadRecord{"StarsOfLevelZero", "LevelStars", R"({"0":3})",
                              "\"0\" is not a level number"},
                    BadRecord{"StarsOfANamedLevel", "LevelStars", R"({"one":3})",
                              "\"one\" is not a level number"},
                    BadRecord{"FourStars", "LevelStars", R"({"2":4})",
                              "the stars of level 2 are not a whole number from 0 to 3"},
                    BadRecord{"StarsAsText", "LevelStars", R"({"2":"3"})",
                              "the stars of level 2 are not a whole number from 0 to 3"},
                    BadRecord{"DailyNotJson", "DailyResults", "{", "not valid JSON"},
                    BadRecord{"DailyNoDate", "DailyResults", R"({"today":3})",
                              "\"today\" is not a date (YYYY-MM-DD)"},
                    BadRecord{"DailyNegativeMoves", "DailyResults", R"({"2027-01-03":-1})",
                              "the moves of 2027-01-03 are not a whole number from 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
