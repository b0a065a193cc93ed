#pragma once

#include <optional>
#include <string>

#include "data/CalendarDate.h"

namespace Game {

// Fixes the day the game takes for today (YYYY-MM-DD), so that a run which plays the level
// list's daily repeats on any day; unset, the device's own date counts.
inline constexpr const char* kTodayVariable = "STACKSIEGE_TODAY";

// Today on the device's clock, in its own time zone (in the page, the browser's), as the
// page's ?daily takes it.
[[nodiscard]] GameData::CalendarDate LocalDate();

// The day kTodayVariable fixes: empty when it is unset or empty; a value that is no date
// leaves `why` set to a one-line refusal.
[[nodiscard]] std::optional<GameData::CalendarDate> FixedToday(std::string& why);

}  // namespace Game
