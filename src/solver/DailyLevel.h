#pragma once

#include <string>

#include "data/CalendarDate.h"
#include "solver/LevelGenerator.h"

namespace Game {

// The difficulty of the daily level: the middle of the scale, about where the hand-made list
// ends.
inline constexpr int kDailyDifficulty = 50;

// The level of a day, made by the generator from the date alone (its seed is the day's number)
// at the daily difficulty, with the shipped layout: every device makes the same level.
[[nodiscard]] LevelPlan DailyLevelPlan(const GameData::CalendarDate& date);

// The daily level's file text, and the name it goes by in messages: "daily/YYYY-MM-DD.json".
[[nodiscard]] std::string DailyLevelText(const GameData::CalendarDate& date);
[[nodiscard]] std::string DailyLevelName(const GameData::CalendarDate& date);

}  // namespace Game
