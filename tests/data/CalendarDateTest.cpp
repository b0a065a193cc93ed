/*
 * Checks ParseCalendarDate in both directions: valid dates must give the right day count from
 * 1970-01-01 and print back unchanged, and malformed or impossible dates must give no result.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/CalendarDate.h"

namespace {

using GameData::ParseCalendarDate;

struct DateRow {
    const char* text;
    long long daysSinceEpoch;
};

class CalendarDays : public testing::TestWithParam<DateRow> {};

TEST_P(CalendarDays, CountFromTheEpochAndReadBack) {
    const auto date = ParseCalendarDate(GetParam().text);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->DaysSinceEpoch(), GetParam().daysSinceEpoch);
    EXPECT_EQ(date->ToString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Dates, CalendarDays,
                         testing::Values(DateRow{"1970-01-01", 0}, DateRow{"1969-12-31", -1},
                                         DateRow{"2000-02-29", 11016}, DateRow{"2000-03-01", 11017},
                                         DateRow{"2027-01-03", 20821},
                                         DateRow{"0001-01-01", -719162},
                                         DateRow{"9999-12-31", 2932896}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so 1970-01-01 becomes D19700101.
                             std::string name = info.param.text;
                             std::erase(name, '-');
                             return "D" + name;
                         });

class NotADate : public testing::TestWithParam<const char*> {};

TEST_P(NotADate, IsRefused) {
    EXPECT_FALSE(ParseCalendarDate(GetParam()));
}

// 1900 is no leap year, since a century must divide by 400; 2000-02-29 is accepted above. The
// signed year has the right length, so a check of length alone would let it through.
INSTANTIATE_TEST_SUITE_P(Texts, NotADate,
                         testing::Values("2027-02-29", "1900-02-29", "2027-13-01", "2027-00-10",
                                         "2027-04-31", "2027-1-03", "27-01-03", "2027/01/03",
                                         "2027-01-03x", "0000-01-01", "", "+027-01-03"));

}  // namespace
