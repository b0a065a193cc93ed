#pragma once

#include <string>

namespace Game {

// Sends analytics "daily_complete" {"date":"YYYY-MM-DD","moves":N} for a won daily level.
void SendDailyComplete(const std::string& date, int moves);

}  // namespace Game
