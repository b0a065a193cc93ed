#include "solver/DailyLevel.h"

namespace Game {

LevelPlan DailyLevelPlan(const GameData::CalendarDate& date) {
    GeneratorOptions options;
    options.count = 1;
    // The day's number, spread over the seed's bits so that neighbouring days start far apart.
    options.seed = 0xDA11'7000'0000'0000ULL ^
                   (static_cast<std::uint64_t>(date.DaysSinceEpoch()) * 0x9E37'79B9'7F4A'7C15ULL);
    options.difficultyFrom = kDailyDifficulty;
    options.difficultyTo = kDailyDifficulty;
    // The shipped layout, whatever the content says, so the level is the same everywhere.
    options.limits = SolverLimits{};
    return GenerateLevels(options).front().plan;
}

std::string DailyLevelText(const GameData::CalendarDate& date) {
    return RenderLevelFile(DailyLevelPlan(date));
}

std::string DailyLevelName(const GameData::CalendarDate& date) {
    return "daily/" + date.ToString() + ".json";
}

}  // namespace Game
