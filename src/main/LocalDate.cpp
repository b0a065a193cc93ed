/*
 * Gives the current day from the device's clock, or the day an environment variable fixes in its
 * place.
 */
#include "main/LocalDate.h"

#include <cstdlib>
#include <ctime>

#include "engine/content/MessageText.h"

namespace Game {

GameData::CalendarDate LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<GameData::CalendarDate> FixedToday(std::string& why) {
    const char* value = std::getenv(kTodayVariable);
    if (!value || !*value)
        return std::nullopt;
    auto date = GameData::ParseCalendarDate(value);
    if (!date) {
        // Escaped, since a newline in the value would break the one-line message.
        why = std::string("stacksiege: ") + kTodayVariable + ": '" +
              Engine::EscapeForMessage(value, 80) + "' is not a date (YYYY-MM-DD)";
    }
    // Empty after a refusal as well as when unset, so only `why` tells the two apart.
    return date;
}

}  // namespace Game
