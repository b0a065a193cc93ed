#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace GameData {

// A day of the (proleptic Gregorian) calendar, as the daily level names it.
struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;

    // YYYY-MM-DD.
    [[nodiscard]] std::string ToString() const;
    // Days since 1970-01-01 (negative before it), in integer arithmetic only, so that every
    // device counts the same day.
    [[nodiscard]] std::int64_t DaysSinceEpoch() const;
};

// Reads YYYY-MM-DD (four-digit year from 1 on, two-digit month and day) naming a day the
// calendar has; empty for anything else, 2027-02-29 included.
[[nodiscard]] std::optional<CalendarDate> ParseCalendarDate(const std::string& text);

}  // namespace GameData
